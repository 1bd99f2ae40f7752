// Support of the tool-chain runs: a temporary working folder in which command lines run, their
// standard output and error collected in out.txt.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace chaintest {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A temporary working folder, removed afterwards.
class ScratchFolder {
public:
  explicit ScratchFolder(const char* prefix = "chain-run") {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(&pattern[0]) != nullptr) _path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!_path.empty()) fs::remove_all(_path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const fs::path& GetPath() const { return _path; }

  // Runs a command line inside the folder; its standard output and error go to out.txt.
  int Run(const std::string& command) const {
    int raw = std::system(("cd '" + _path.string() + "' && " + command + " > out.txt 2>&1").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::string Output() const { return ReadFile(_path / "out.txt"); }
  std::string Read(const std::string& name) const { return ReadFile(_path / name); }

private:
  fs::path _path;
};

}  // namespace chaintest
