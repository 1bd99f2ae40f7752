// R0HF3ULSP1SCMLJBBU6ACDHJJ: value indicator of a integer observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<8> R0HF3ULSP1SCMLJBBU6ACDHJJ;
