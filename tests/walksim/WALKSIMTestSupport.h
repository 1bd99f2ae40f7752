// Shared helpers of the walksim unit tests: a shell over in-memory writers, loaded from a
// fixture, with the class-wide switches reset for each test.
#pragma once

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "utility/UTFileStream.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"
#include "walksim/WALKSIMShell.h"
#include "walksim/WALKSIMShellMessenger.h"

namespace walksimtest {

class StringWriter : public UTTextWriter {
public:
  void Write(char const& c) override { text.push_back(c); }
  void Write(UTString const& s) override { text.append(s.ToCString(), s.GetLength()); }
  // The text written since the last call.
  std::string Take() {
    std::string taken;
    taken.swap(text);
    return taken;
  }
  std::string text;
};

inline std::string DataPath(char const* name) {
  return std::string(OVT_TEST_DATA_DIR) + "/walksim/" + name;
}

inline std::string EngineDataPath(char const* name) {
  return std::string(OVT_TEST_DATA_DIR) + "/gtsengine/" + name;
}

// A folder of its own for the files a test writes.
inline std::string TempPath(char const* name) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string base = std::string(OVT_BINARY_DIR) + "/walksim_unit_" + info->name() + "_";
  return base + name;
}

inline std::string ReadFile(std::string const& path) {
  std::string text;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return "<missing>";
  int c;
  while ((c = std::fgetc(file)) != EOF) text.push_back(static_cast<char>(c));
  std::fclose(file);
  return text;
}

// The messenger's standard-output stream is a scratch file (only flushed); every text goes
// through the writers.
struct Session {
  explicit Session(std::string const& model, bool timed = true, bool gxo = false)
      : scratch(std::tmpfile()), out(false, scratch), messenger(out, screen),
        shell(messenger, timed, gxo) {
    WALKSIMShell::SetTrace(false);
    WALKSIMShell::SetDisplay(false);
    WALKSIMShell::SetAdvancedMode(false);
    if (!model.empty()) loaded = shell.Load(UTString(model.c_str()), 0);
    screen.Take();
  }
  ~Session() {
    if (scratch) std::fclose(scratch);
  }
  // Runs the lines; the screen text they wrote.
  std::string Run(std::initializer_list<char const*> lines) {
    for (char const* text : lines) {
      UTString line(text);
      goOn = command().ExecuteCommand(line);
    }
    return screen.Take();
  }
  WALKSIMShellCommand& command() { return commandParser; }

  std::FILE* scratch;
  UTFileStream out;
  StringWriter screen;
  WALKSIMShellMessenger messenger;
  WALKSIMShell shell;
  WALKSIMShellCommand commandParser{shell};
  int loaded = -1;
  bool goOn = true;
};

}  // namespace walksimtest
