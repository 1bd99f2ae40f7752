// UAI75TY88: a real flow variable of the generated model.
#pragma once

#include "X16IF6C9PG/XNYMULL5J6.hpp"

typedef XNYMULL5J6<double> UAI75TY88;
