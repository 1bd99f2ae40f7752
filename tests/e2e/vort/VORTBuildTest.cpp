// End-to-end runs of the build command through vorthost: the model stages and diagram words on
// the small models of tests/data/vort/build, and the message of each bad use, each run in a
// fresh temporary folder.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(OVT_TEST_DATA_DIR) / "vort" / "build";

std::string ReadFile(const fs::path& path) {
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

// A temporary folder holding every fixture of the build models and the script s.vs.
class RunFolder {
public:
  RunFolder() {
    std::string pattern = (fs::temp_directory_path() / "vort-build-XXXXXX").string();
    if (mkdtemp(&pattern[0]) != nullptr) _path = pattern;
    for (const fs::directory_entry& entry : fs::directory_iterator(kData))
      fs::copy_file(entry.path(), _path / entry.path().filename());
  }
  ~RunFolder() {
    std::error_code ignored;
    if (!_path.empty()) fs::remove_all(_path, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const fs::path& GetPath() const { return _path; }
  // Writes the script as s.vs and runs vorthost on it inside the folder.
  RunResult Run(const std::string& script) const {
    std::ofstream(_path / "s.vs", std::ios::binary) << script;
    std::string command = "cd '" + _path.string() + "' && '" VORTHOST_EXE "' s.vs > run.out 2> run.err";
    int raw = std::system(command.c_str());
    RunResult run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFile(_path / "run.out");
    run.err = ReadFile(_path / "run.err");
    return run;
  }

private:
  fs::path _path;
};

// The phase lines around what the statements print.
std::string Out(const std::string& middle) {
  return "load VORT script s.vs\nexecute VORT script s.vs\n" + middle + "done VORT script s.vs\n";
}

// One catalogue message as printed; a line of -1 leaves the location out.
std::string Message(int code, int line, const std::string& text) {
  std::string head = "ERROR code: " + std::to_string(code);
  if (line >= 0) head += " file: s.vs line: " + std::to_string(line);
  return head + "\n" + text + "\n---\n\n";
}

// Running times vary: "\trunning-time\t<text>" becomes "\trunning-time\tT".
std::string MaskTimes(const std::string& text) {
  return std::regex_replace(text, std::regex("\trunning-time\t[^\n]*"), "\trunning-time\tT");
}

struct Case {
  const char* name;
  const char* script;
  int status;
  std::string out;  // between the execute and done lines, times masked
  std::string err;
};

void RunCases(const std::vector<Case>& cases) {
  RunFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult run = folder.Run(c.script);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(MaskTimes(run.out), Out(c.out));
    EXPECT_EQ(run.err, c.err);
  }
}

const char kInflation[] = "-- 1\n-- 2\n-- 3\n-- 4\n-- 5\n";

}  // namespace

TEST(VORTBuild, ModelStagesOnAModelWithEveryKindOfFormula) {
  RunCases({
      {"every model stage, twice where it is kept",
       "load model \"build_model.sbe\";\nbuild target-model;\nbuild preprocessed-model top;\n"
       "build system top;\nbuild system top target-handle = other;\nbuild target-model;\n"
       "build inflated-model;\n",
       0, "", ""},
      {"inflation of dotted names, then a build on the blocks",
       "load model \"dotted.sbe\";\nbuild inflated-model;\nbuild system top;\n"
       "print target-model output = \"target.txt\";\n",
       0, kInflation, ""},
      {"inflation of a model that is not pure",
       "load model \"classes.sbe\";\nbuild inflated-model;\n", 1, "",
       Message(12007, -1, "A pure model was expected.")},
  });
}

TEST(VORTBuild, InstancesOfAClassFlattenIntoDottedNames) {
  RunFolder folder;
  RunResult run = folder.Run(
      "load model \"classes.sbe\";\nbuild target-model;\nprint target-model output = \"t.txt\";\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  std::string target = ReadFile(folder.GetPath() / "t.txt");
  EXPECT_NE(target.find("gate i1.g = i1.x or i1.y;"), std::string::npos) << target;
  EXPECT_NE(target.find("gate i2.g = i2.x or i2.y;"), std::string::npos) << target;
  EXPECT_NE(target.find("gate top = i1.g and i2.g;"), std::string::npos) << target;
}
