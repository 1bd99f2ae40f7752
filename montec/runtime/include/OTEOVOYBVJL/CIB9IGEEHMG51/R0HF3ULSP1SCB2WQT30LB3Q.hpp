// R0HF3ULSP1SCB2WQT30LB3Q: trace or firing indicator of a integer observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<7> R0HF3ULSP1SCB2WQT30LB3Q;
