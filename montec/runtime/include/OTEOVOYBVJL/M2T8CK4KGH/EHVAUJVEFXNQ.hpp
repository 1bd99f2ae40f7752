// EHVAUJVEFXNQ: a integer parameter of the generated model.
#pragma once

#include "OTEOVOYBVJL/M2T8CK4KGH/NY4BUIFZ.hpp"

typedef NY4BUIFZ<int> EHVAUJVEFXNQ;
