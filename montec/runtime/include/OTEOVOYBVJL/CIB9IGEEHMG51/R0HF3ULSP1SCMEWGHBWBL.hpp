// R0HF3ULSP1SCMEWGHBWBL: has-value indicator of a integer observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<0> R0HF3ULSP1SCMEWGHBWBL;
