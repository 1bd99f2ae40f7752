// U4VQ1T37DMQ3: the result object: it takes the generator's version, the observer of each
// indicator and the indicators' statistic lines, and holds them for the simulator to print.
#pragma once

#include <map>
#include <string>

#include "XSW6XBAAJQ/PFMG6IM97.hpp"

class L40B2A9Z2;

class U4VQ1T37DMQ3
{
public:
  const std::string& GetVersion() const { return m_Version; }
  // The statistic lines, one per line feed.
  const std::string& GetText() const { return m_Text; }

  void Y0CQ65ZT4WN(const char* version) { m_Version = version ? version : ""; }
  // The observer an indicator belongs to; a symbol observer also gives the value's text.
  void F0E2P26GMK(const L40B2A9Z2* indicator, const char* observer);
  void F0E2P26GMK(const L40B2A9Z2* indicator, const char* observer,
                  const OUY6DWYY9I::HGY0E9N7M& value);
  // Brackets of the indicators without bins, then of those with bins.
  void C1ZRQ1WUFTB() {}
  void AQMZY1YC3WI() {}
  void WRUBZ47ICFWX() {}
  void CMH84CUB() {}

  // Appends "observer TAB indicator TAB fields" and a line feed; fields are tab-separated.
  void AddLine(const L40B2A9Z2* indicator, const std::string& fields);
  // A number as the results print it ("%.10g").
  static std::string Number(double value);

private:
  std::string m_Version;
  std::map<const L40B2A9Z2*, std::string> m_Observers;
  std::string m_Text;
};
