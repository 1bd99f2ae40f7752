// QWMPJOTJL9Q8BMEWGHBWBL: has-value indicator of a real observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<0> QWMPJOTJL9Q8BMEWGHBWBL;
