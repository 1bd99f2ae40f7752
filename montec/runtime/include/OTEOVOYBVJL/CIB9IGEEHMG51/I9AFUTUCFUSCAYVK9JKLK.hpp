// I9AFUTUCFUSCAYVK9JKLK: first-occurrence-date indicator of a Boolean observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<3> I9AFUTUCFUSCAYVK9JKLK;
