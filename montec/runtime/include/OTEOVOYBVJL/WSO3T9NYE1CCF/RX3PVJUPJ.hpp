// RX3PVJUPJ: a real state variable of the generated model.
#pragma once

#include "X16IF6C9PG/XNYMULL5J6.hpp"

typedef XNYMULL5J6<double> RX3PVJUPJ;
