// Shared helpers of the XML parser and XML tree tests: fixture paths and reading back a
// temporary file.
#pragma once

#include <cstdio>
#include <string>

inline std::string XMLFixture(char const* name) {
  return std::string(OVT_TEST_DATA_DIR) + "/utility/xml/" + name;
}

// The whole content of an open file, read from its start.
inline std::string ReadAll(FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
    text.push_back(static_cast<char>(c));
  return text;
}
