// A7GFVWG4CJ: number-of-occurrences indicator of an event observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<2> A7GFVWG4CJ;
