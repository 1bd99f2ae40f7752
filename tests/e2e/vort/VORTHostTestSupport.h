// Support of the end-to-end runs of the engine: a temporary working folder in which vorthost
// runs scripts, its standard output and error collected apart.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/E2ETestSupport.h"

namespace vorttest {

namespace fs = std::filesystem;

using e2etest::ReadFile;

struct RunResult {
  std::string out;
  std::string err;
  int status = -1;
};

// A fresh temporary folder, removed afterwards, that the runs use as working directory.
class RunFolder : public e2etest::TempFolder {
public:
  explicit RunFolder(const char* prefix = "vort-run") : TempFolder(prefix) {}

  // Copies a file into the folder under its own name.
  void Copy(const fs::path& from) const {
    fs::copy_file(from, GetPath() / from.filename(), fs::copy_options::overwrite_existing);
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(GetPath() / name, std::ios::binary) << text;
  }

  // Runs a shell command inside the folder.
  RunResult Shell(const std::string& command) const {
    std::string line = "cd '" + GetPath().string() + "' && " + command + " > run.out 2> run.err";
    int raw = std::system(line.c_str());
    RunResult run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Read("run.out");
    run.err = Read("run.err");
    return run;
  }
  // vorthost with these words, each single-quoted.
  RunResult Host(const std::vector<std::string>& words) const {
    std::string command = "'" VORTHOST_EXE "'";
    for (const std::string& word : words) command += " '" + word + "'";
    return Shell(command);
  }
  // The script written as s.vs, run by vorthost.
  RunResult HostScript(const std::string& script) const {
    Write("s.vs", script);
    return Host({"s.vs"});
  }
};

}  // namespace vorttest
