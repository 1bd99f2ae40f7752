// Support of the tool-chain runs: a temporary working folder in which command lines run, their
// standard output and error collected in out.txt.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/E2ETestSupport.h"

namespace chaintest {

namespace fs = std::filesystem;

using e2etest::ReadFile;

// A temporary working folder, removed afterwards.
class ScratchFolder : public e2etest::TempFolder {
public:
  explicit ScratchFolder(const char* prefix = "chain-run") : TempFolder(prefix) {}

  // Runs a command line inside the folder; its standard output and error go to out.txt.
  int Run(const std::string& command) const {
    int raw = std::system(("cd '" + GetPath().string() + "' && " + command + " > out.txt 2>&1").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::string Output() const { return Read("out.txt"); }
};

}  // namespace chaintest
