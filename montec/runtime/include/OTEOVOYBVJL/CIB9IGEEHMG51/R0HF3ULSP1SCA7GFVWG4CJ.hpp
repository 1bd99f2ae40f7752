// R0HF3ULSP1SCA7GFVWG4CJ: number-of-occurrences indicator of a integer observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<2> R0HF3ULSP1SCA7GFVWG4CJ;
