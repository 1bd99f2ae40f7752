// I9AFUTUCFE0WG11P4: mean-time-between-occurrences indicator of a Boolean observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<4> I9AFUTUCFE0WG11P4;
