// Support of the end-to-end runs of the engine: a temporary working folder in which vorthost
// runs scripts, its standard output and error collected apart.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vorttest {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct RunResult {
  std::string out;
  std::string err;
  int status = -1;
};

// A fresh temporary folder, removed afterwards, that the runs use as working directory.
class RunFolder {
public:
  explicit RunFolder(const char* prefix = "vort-run") {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(&pattern[0]) != nullptr) _path = pattern;
  }
  ~RunFolder() {
    std::error_code ignored;
    if (!_path.empty()) fs::remove_all(_path, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const fs::path& GetPath() const { return _path; }
  // Copies a file into the folder under its own name.
  void Copy(const fs::path& from) const {
    fs::copy_file(from, _path / from.filename(), fs::copy_options::overwrite_existing);
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(_path / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const { return ReadFile(_path / name); }

  // Runs a shell command inside the folder.
  RunResult Shell(const std::string& command) const {
    std::string line = "cd '" + _path.string() + "' && " + command + " > run.out 2> run.err";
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

private:
  fs::path _path;
};

}  // namespace vorttest
