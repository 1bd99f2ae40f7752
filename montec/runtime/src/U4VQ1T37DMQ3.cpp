// U4VQ1T37DMQ3: collects the results lines of the indicators under their observers' names.
#include "LUMG65JQUMHPW/U4VQ1T37DMQ3.hpp"

#include <cstdio>

#include "X16IF6C9PG/L40B2A9Z2.hpp"

// Gathers the statistics as tab-separated lines of observer, indicator name and fields, kept in
// m_Text until they are written. Indicators are known by address, and registering one again
// replaces its observer's name.
void U4VQ1T37DMQ3::F0E2P26GMK(const L40B2A9Z2* indicator, const char* observer)
{
  m_Observers[indicator] = observer ? observer : "";
}

void U4VQ1T37DMQ3::F0E2P26GMK(const L40B2A9Z2* indicator, const char* observer,
                              const OUY6DWYY9I::HGY0E9N7M&)
{
  F0E2P26GMK(indicator, observer);
}

void U4VQ1T37DMQ3::AddLine(const L40B2A9Z2* indicator, const std::string& fields)
{
  auto found = m_Observers.find(indicator);
  // An unregistered indicator still gets its line, with an empty first column, so the fields keep
  // their places.
  if (found != m_Observers.end())
    m_Text += found->second;
  m_Text += '\t';
  if (indicator)
    m_Text += indicator->GetName();
  m_Text += '\t';
  m_Text += fields;
  m_Text += '\n';
}

std::string U4VQ1T37DMQ3::Number(double value)
{
  char text[64];
  // Ten significant digits without trailing zeros: 1000 stays "1000" and a third becomes
  // "0.3333333333".
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}
