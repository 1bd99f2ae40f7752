// I9AFUTUCFMEWGHBWBL: has-value indicator of a Boolean observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<0> I9AFUTUCFMEWGHBWBL;
