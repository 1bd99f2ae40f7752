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

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(OVT_TEST_DATA_DIR) / "vort";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fresh temporary folder, removed afterwards, in which vorthost runs one script.
class RunFolder {
public:
  RunFolder() {
    std::string pattern = (fs::temp_directory_path() / "vort-check-set-XXXXXX").string();
    if (mkdtemp(&pattern[0]) != nullptr) _path = pattern;
  }
  ~RunFolder() {
    std::error_code ignored;
    if (!_path.empty()) fs::remove_all(_path, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  void Copy(const std::string& fixture) const {
    fs::copy_file(kData / fixture, _path / fixture, fs::copy_options::overwrite_existing);
  }
  // The status of vorthost on the script; its two streams land in run.out and run.err.
  int Run(const std::string& script) const {
    std::string command = "cd '" + _path.string() + "' && '" VORTHOST_EXE "' '" + script +
                          "' > run.out 2> run.err";
    int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::string Read(const std::string& name) const { return ReadFile(_path / name); }

private:
  fs::path _path;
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
