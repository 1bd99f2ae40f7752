// BDIP2OG7: a Boolean flow variable of the generated model.
#pragma once

#include "X16IF6C9PG/XNYMULL5J6.hpp"

typedef XNYMULL5J6<bool> BDIP2OG7;
