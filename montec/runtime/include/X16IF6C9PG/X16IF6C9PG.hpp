// X16IF6C9PG: the runtime object handed to the generated model: the schedule, the current date,
// the random engine, and the setting of parameter values.
#pragma once

#include <random>

#include "PZ9A1S5JZ1/ZTJRNFI0LMB.hpp"

class X16IF6C9PG
{
public:
  explicit X16IF6C9PG(unsigned long seed);
  X16IF6C9PG(const X16IF6C9PG&) = delete;
  X16IF6C9PG& operator=(const X16IF6C9PG&) = delete;

  ZTJRNFI0LMB* SFXGG5P7CBF;   // the schedule
  const double& E7XJH6UUEX;   // the current date (the schedule's)
  std::mt19937* GS71YZCJ2;    // the random engine

  // Gives a parameter object its value.
  template <class PARAMETER, class VALUE> void VSKTR7H9(PARAMETER* parameter, VALUE value)
  {
    if (parameter)
      parameter->I3Q0CEJ2 = value;
  }

private:
  ZTJRNFI0LMB m_Schedule;
  std::mt19937 m_Engine;
};
