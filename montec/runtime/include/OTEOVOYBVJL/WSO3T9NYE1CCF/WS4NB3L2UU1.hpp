// WS4NB3L2UU1: a integer state variable of the generated model.
#pragma once

#include "X16IF6C9PG/XNYMULL5J6.hpp"

typedef XNYMULL5J6<int> WS4NB3L2UU1;
