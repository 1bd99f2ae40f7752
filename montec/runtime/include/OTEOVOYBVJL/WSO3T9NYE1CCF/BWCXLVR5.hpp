// BWCXLVR5: a Boolean state variable of the generated model.
#pragma once

#include "X16IF6C9PG/XNYMULL5J6.hpp"

typedef XNYMULL5J6<bool> BWCXLVR5;
