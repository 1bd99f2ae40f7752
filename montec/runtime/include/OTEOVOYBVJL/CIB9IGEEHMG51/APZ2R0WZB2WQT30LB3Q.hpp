// APZ2R0WZB2WQT30LB3Q: trace or firing indicator of a symbol observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<7> APZ2R0WZB2WQT30LB3Q;
