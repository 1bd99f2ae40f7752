// Standard library pieces that the generated model uses without including them itself
// (mathematics of delays and expressions, std::min and std::max, the random engine).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
