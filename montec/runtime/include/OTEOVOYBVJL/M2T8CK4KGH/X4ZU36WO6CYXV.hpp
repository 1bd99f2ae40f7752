// X4ZU36WO6CYXV: a symbol parameter of the generated model.
#pragma once

#include "OTEOVOYBVJL/M2T8CK4KGH/NY4BUIFZ.hpp"

typedef NY4BUIFZ<int> X4ZU36WO6CYXV;
