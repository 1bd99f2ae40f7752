// QWMPJOTJL9Q8BUSCAYVK9JKLK: first-occurrence-date indicator of a real observer.
#pragma once

#include "X16IF6C9PG/L40B2A9Z2.hpp"

typedef OUY6DWYY9I::IndicatorOf<3> QWMPJOTJL9Q8BUSCAYVK9JKLK;
