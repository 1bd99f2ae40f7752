// QWMPJOTJL9Q8BB2WQT30LB3Q: trace or firing indicator of a real observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<7> QWMPJOTJL9Q8BB2WQT30LB3Q;
