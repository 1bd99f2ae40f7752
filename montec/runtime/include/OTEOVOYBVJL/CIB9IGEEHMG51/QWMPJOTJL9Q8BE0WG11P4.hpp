// QWMPJOTJL9Q8BE0WG11P4: mean-time-between-occurrences indicator of a real observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<4> QWMPJOTJL9Q8BE0WG11P4;
