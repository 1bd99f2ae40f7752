// QUILScratchDirectory: a fresh temporary working directory for tests that write the library's
// trace and dump files; the previous working directory is restored and the folder removed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class QUILScratchDirectory {
public:
  QUILScratchDirectory() : _previous(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quil-basics-XXXXXX").string();
    char* made = mkdtemp(&pattern[0]);
    _path = made != nullptr ? std::filesystem::path(made) : std::filesystem::path();
    if (!_path.empty()) std::filesystem::current_path(_path);
  }
  ~QUILScratchDirectory() {
    std::filesystem::current_path(_previous);
    std::error_code ignored;
    if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
  }
  QUILScratchDirectory(const QUILScratchDirectory&) = delete;
  QUILScratchDirectory& operator=(const QUILScratchDirectory&) = delete;

  bool IsReady() const { return !_path.empty(); }
  std::filesystem::path GetPath() const { return _path; }
  bool Exists(const char* name) const { return std::filesystem::exists(_path / name); }
  // The whole content of a file of the folder; empty when it does not exist.
  std::string Read(const char* name) const {
    std::ifstream in(_path / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

private:
  std::filesystem::path _previous;
  std::filesystem::path _path;
};
