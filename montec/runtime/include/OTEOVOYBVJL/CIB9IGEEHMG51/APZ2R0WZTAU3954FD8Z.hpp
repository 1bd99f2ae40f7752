// APZ2R0WZTAU3954FD8Z: sojourn-time indicator of a symbol observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<1> APZ2R0WZTAU3954FD8Z;
