// MEWGHBWBL: has-value indicator of an event observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<0> MEWGHBWBL;
