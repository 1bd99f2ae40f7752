// ZF85NSYR6MW0U: a symbol state variable of the generated model (a symbol is its index).
#pragma once

#include "X16IF6C9PG/XNYMULL5J6.hpp"

typedef XNYMULL5J6<int> ZF85NSYR6MW0U;
