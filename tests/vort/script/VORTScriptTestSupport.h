// Helpers of the script tests: texts read as open files, scripts written to a scratch folder
// and runs of the entry with their standard output and error captured.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "vort/script/VORTEntry.h"

namespace vorttest {

// An open FILE reading a copy of the text; closed with the object.
class TextFile {
public:
  explicit TextFile(const std::string& text) : _text(text) {
    _file = _text.empty() ? std::fopen("/dev/null", "r")
                          : fmemopen(const_cast<char*>(_text.data()), _text.size(), "r");
  }
  ~TextFile() {
    if (_file != nullptr) std::fclose(_file);
  }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  FILE* Get() const { return _file; }

private:
  std::string _text;
  FILE* _file;
};

// A scratch folder that is the working directory while it lives (the scripts name files
// relative to it), removed afterwards.
class ScratchFolder {
public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vort-test-XXXXXX").string();
    if (mkdtemp(&pattern[0]) != nullptr) _path = pattern;
    _previous = std::filesystem::current_path();
    if (!_path.empty()) std::filesystem::current_path(_path);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::current_path(_previous, ignored);
    if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& GetPath() const { return _path; }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(_path / name, std::ios::binary) << text;
  }

private:
  std::filesystem::path _path;
  std::filesystem::path _previous;
};

struct RunResult {
  int result = -1;
  std::string out;
  std::string err;
};

// Calls the entry on a path (null allowed) with both standard streams captured.
inline RunResult EvalScript(const char* path) {
  RunResult run;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  run.result = VORTEntry::EvalScript(path);
  run.err = testing::internal::GetCapturedStderr();
  run.out = testing::internal::GetCapturedStdout();
  return run;
}

// Writes the text as s.vs in the folder and runs it.
inline RunResult EvalText(const ScratchFolder& folder, const std::string& text,
                    const std::string& name = "s.vs") {
  folder.Write(name, text);
  return EvalScript(name.c_str());
}

}  // namespace vorttest
