// VU3EJOHJZ38: a integer flow variable of the generated model.
#pragma once

#include "X16IF6C9PG/XNYMULL5J6.hpp"

typedef XNYMULL5J6<int> VU3EJOHJZ38;
