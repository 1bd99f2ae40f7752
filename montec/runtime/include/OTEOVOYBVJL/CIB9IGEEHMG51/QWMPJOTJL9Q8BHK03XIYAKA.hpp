// QWMPJOTJL9Q8BHK03XIYAKA: had-value indicator of a real observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<5> QWMPJOTJL9Q8BHK03XIYAKA;
