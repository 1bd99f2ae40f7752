// APZ2R0WZA7GFVWG4CJ: number-of-occurrences indicator of a symbol observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<2> APZ2R0WZA7GFVWG4CJ;
