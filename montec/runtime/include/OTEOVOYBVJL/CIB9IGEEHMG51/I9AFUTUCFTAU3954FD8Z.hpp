// I9AFUTUCFTAU3954FD8Z: sojourn-time indicator of a Boolean observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<1> I9AFUTUCFTAU3954FD8Z;
