// I9AFUTUCFHK03XIYAKA: had-value indicator of a Boolean observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<5> I9AFUTUCFHK03XIYAKA;
