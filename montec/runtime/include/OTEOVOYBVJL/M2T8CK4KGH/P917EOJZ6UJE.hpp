// P917EOJZ6UJE: a real parameter of the generated model.
#pragma once

#include "OTEOVOYBVJL/M2T8CK4KGH/NY4BUIFZ.hpp"

typedef NY4BUIFZ<double> P917EOJZ6UJE;
