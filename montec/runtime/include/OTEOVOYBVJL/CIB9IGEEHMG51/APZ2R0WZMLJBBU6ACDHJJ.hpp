// APZ2R0WZMLJBBU6ACDHJJ: value indicator of a symbol observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<8> APZ2R0WZMLJBBU6ACDHJJ;
