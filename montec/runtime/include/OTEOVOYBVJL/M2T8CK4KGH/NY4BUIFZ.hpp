// NY4BUIFZ: a parameter of the generated model, named after the model's parameter; the runtime
// object gives it its value at initialisation.
#pragma once

#include <string>

template <class VALUE> class NY4BUIFZ
{
public:
  explicit NY4BUIFZ(const char* name) : I3Q0CEJ2(), m_Name(name ? name : "") {}

  const std::string& GetName() const { return m_Name; }

  VALUE I3Q0CEJ2; // the value

private:
  std::string m_Name;
};
