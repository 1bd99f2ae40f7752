// HGY0E9N7M: the runtime's text, built from a string literal; the generated model returns it for
// its name, its file and the symbol and event mappings, and compares symbol texts with it.
#pragma once

#include <cstring>
#include <string>

namespace OUY6DWYY9I
{
class HGY0E9N7M
{
public:
  HGY0E9N7M(const char* text) : m_Text(text ? text : "") {}

  const std::string& GetText() const { return m_Text; }

  // True when the text equals the literal.
  bool VDI9MACZ9(const char* text) const { return text && m_Text == text; }

private:
  std::string m_Text;
};
} // namespace OUY6DWYY9I
