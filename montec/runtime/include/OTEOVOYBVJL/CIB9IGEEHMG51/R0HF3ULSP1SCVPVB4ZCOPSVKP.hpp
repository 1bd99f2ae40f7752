// R0HF3ULSP1SCVPVB4ZCOPSVKP: sequence indicator of a integer observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<6> R0HF3ULSP1SCVPVB4ZCOPSVKP;
