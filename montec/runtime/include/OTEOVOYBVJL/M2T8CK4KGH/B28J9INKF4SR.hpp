// B28J9INKF4SR: a Boolean parameter of the generated model.
#pragma once

#include "OTEOVOYBVJL/M2T8CK4KGH/NY4BUIFZ.hpp"

typedef NY4BUIFZ<bool> B28J9INKF4SR;
