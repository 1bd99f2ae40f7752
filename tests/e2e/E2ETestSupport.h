// Support shared by the end-to-end tests: reading a whole file and a temporary working folder
// that is removed with everything in it.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace e2etest {

namespace fs = std::filesystem;

// A GTS model of n independent two-state components, each with its own event and transition:
// large once loaded, for runs under a memory limit.
inline std::string IndependentComponentsModel(int n) {
  std::string text = "<?xml version=\"1.0\"?>\n<orvane>\n  <define-block name=\"Large\">\n";
  for (int i = 0; i < n; ++i) {
    std::string k = std::to_string(i);
    text += "    <define-variable name=\"v" + k + "\" type=\"Boolean\"><attribute name=\"init\">"
            "<Boolean value=\"false\"/></attribute></define-variable>\n"
            "    <define-event name=\"e" + k + "\"><attribute name=\"delay\"><exponential>"
            "<Real value=\"0.001\"/></exponential></attribute></define-event>\n"
            "    <transition><event name=\"e" + k + "\"/><not><variable name=\"v" + k +
            "\"/></not><assignment><variable name=\"v" + k + "\"/><Boolean value=\"true\"/>"
            "</assignment></transition>\n";
  }
  return text + "  </define-block>\n</orvane>\n";
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What every program prints on standard error when its standard output is a full device.
inline const char kFullStandardOutputError[] =
    "Error: unable to write the standard output: No space left on device.\n";

struct FullOutputRun {
  int status;       // -1 when the program did not exit by itself
  std::string err;  // its standard error
};

// Runs a command line inside the folder with no standard input and its standard output on
// /dev/full.
inline FullOutputRun RunOnFullStandardOutput(const std::string& folder,
                                             const std::string& command) {
  int raw = std::system(("cd '" + folder + "' && " + command +
                         " < /dev/null > /dev/full 2> full-output-err.txt").c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(fs::path(folder) / "full-output-err.txt")};
}

// A fresh temporary folder named after the prefix, removed afterwards.
class TempFolder {
public:
  explicit TempFolder(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(&pattern[0]) != nullptr) _path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!_path.empty()) fs::remove_all(_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& GetPath() const { return _path; }
  std::string Read(const std::string& name) const { return ReadFile(_path / name); }

private:
  fs::path _path;
};

}  // namespace e2etest
