// APB6XJ3QH2ROY: a symbol flow variable of the generated model (a symbol is its index).
#pragma once

#include "X16IF6C9PG/XNYMULL5J6.hpp"

typedef XNYMULL5J6<int> APB6XJ3QH2ROY;
