// QWMPJOTJL9Q8BTAU3954FD8Z: sojourn-time indicator of a real observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<1> QWMPJOTJL9Q8BTAU3954FD8Z;
