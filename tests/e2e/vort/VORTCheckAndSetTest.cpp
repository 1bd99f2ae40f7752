// End-to-end runs of the check, reset and set commands through vorthost: each script of
// tests/data/vort runs in a fresh folder with the model files it names, and its standard output,
// standard error and status are compared with its golden files.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/vort/VORTHostTestSupport.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(OVT_TEST_DATA_DIR) / "vort";

using vorttest::ReadFile;

// A fresh temporary folder, removed afterwards, in which vorthost runs one script.
class RunFolder : public vorttest::RunFolder {
public:
  RunFolder() : vorttest::RunFolder("vort-check-set") {}
  void Copy(const std::string& fixture) const { vorttest::RunFolder::Copy(kData / fixture); }
  // The status of vorthost on the script; its two streams land in run.out and run.err.
  int Run(const std::string& script) const { return Host({script}).status; }
};

// Each case is <name>.vs with its golden <name>.stdout and <name>.stderr.
TEST(VORTCheckAndSet, ScriptsAgainstGoldenOutputs) {
  struct Case {
    const char* name;
    const char* model;  // copied beside the script, or null
    int status;
  };
  const Case cases[] = {
      {"reset_and_set", nullptr, 1},
      {"check_before_build", "undefined.xml", 1},
      {"check_gates", "undefined.xml", 1},
      {"check_parameters", "undefined.xml", 1},
      {"set_indexes", "undefined.xml", 1},
      {"reset_handle", "undefined.xml", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string script = std::string(c.name) + ".vs";
    RunFolder folder;
    folder.Copy(script);
    if (c.model != nullptr) folder.Copy(c.model);
    EXPECT_EQ(folder.Run(script), c.status);
    EXPECT_EQ(folder.Read("run.out"), ReadFile(kData / (std::string(c.name) + ".stdout")));
    EXPECT_EQ(folder.Read("run.err"), ReadFile(kData / (std::string(c.name) + ".stderr")));
  }
}

}  // namespace
