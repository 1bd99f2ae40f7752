// End-to-end runs of the engine's result files through vorthost: every writer fails the run on a
// device that takes nothing, a run killed while writing leaves the earlier result whole, and an
// output naming a file that the run has read is refused with that file left byte for byte.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/vort/VORTHostTestSupport.h"

namespace {

namespace fs = std::filesystem;

using vorttest::RunResult;

class Folder : public vorttest::RunFolder {
public:
  Folder() : RunFolder("vort-results") {}
};

// top = G1 or c, G1 = a and b; b's probability comes from a data table.
const char kModel[] =
    "gate top = G1 or c;\n"
    "gate G1 = a and b;\n"
    "basic-event a = 0.001;\n"
    "basic-event b = empirical-distribution(\"table.tsv\");\n"
    "basic-event c = 0.002;\n";
const char kTable[] = "0\t0.1\n10\t0.5\n20\t1\n";

std::string Refusal(int line, const std::string& name) {
  return "ERROR code: 10007 file: s.vs line: " + std::to_string(line) + "\nOutput file " + name +
         " is an input of this run\n---\n\n";
}

// Each writer of a result file, on /dev/full: the command fails with 10006 naming the file and
// the run ends with a non-zero status; /dev/null takes the same results.
TEST(VORTResultFile, EveryWriterFailsTheRunOnAFullDevice) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  Folder folder;
  folder.Write("model.sbe", kModel);
  folder.Write("table.tsv", kTable);
  struct Case {
    const char* name;
    const char* setup;  // lines before the writer
    const char* writer;  // the writer, with "%" for the output option
  };
  const Case cases[] = {
      {"print model, native", "", "print model %;"},
      {"print model, Open-PSA", "", "print model format = open-psa %;"},
      {"print model in append mode", "", "print model mode = append %;"},
      {"compute probability", "build BDD top;\n", "compute probability top %;"},
      {"print minimal-cutsets", "build BDD top;\nbuild ZBDD-from-BDD top;\n",
       "print minimal-cutsets top %;"},
      {"print options", "", "print options %;"},
      {"print randomizer-seed", "", "print randomizer-seed %;"},
      {"print BDD-statistics", "", "print BDD-statistics %;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string setup = std::string("load model \"model.sbe\";\n") + c.setup;
    int line = 1;
    for (char ch : setup) line += ch == '\n' ? 1 : 0;
    for (const char* device : {"/dev/full", "/dev/null"}) {
      SCOPED_TRACE(device);
      std::string writer = c.writer;
      writer.replace(writer.find('%'), 1, std::string("output = \"") + device + "\"");
      RunResult run = folder.HostScript(setup + writer + "\n");
      if (std::string(device) == "/dev/null") {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
      } else {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "ERROR code: 10006 file: s.vs line: " + std::to_string(line) +
                               "\nUnable to write file /dev/full\n---\n\n");
      }
    }
  }
}

// Killed between the first and the last byte of a result (by the file-size limit, which stops
// the process at the first write past it), the run leaves the earlier result whole under its
// name, in both modes; an unhindered run then writes the whole result.
TEST(VORTResultFile, RunKilledWhileWritingLeavesTheEarlierResult) {
  Folder folder;
  std::string model = "gate top = or(";
  for (int i = 0; i < 200; ++i) model += (i > 0 ? ", e" : "e") + std::to_string(i);
  model += ");\n";
  for (int i = 0; i < 200; ++i) model += "basic-event e" + std::to_string(i) + " = 0.001;\n";
  folder.Write("big.sbe", model);
  for (const char* mode : {"write", "append"}) {
    SCOPED_TRACE(mode);
    folder.Write("results.txt", "earlier\n");
    folder.Write("s.vs", std::string("load model \"big.sbe\";\nprint model mode = ") + mode + ";\n");
    // The written model is longer than the limit of 1024 bytes.
    RunResult killed =
        folder.Shell("(ulimit -c 0; ulimit -f 1; '" VORTHOST_EXE "' s.vs)");
    EXPECT_EQ(killed.status, 128 + SIGXFSZ) << killed.err;
    EXPECT_EQ(folder.Read("results.txt"), "earlier\n");

    RunResult whole = folder.Host({"s.vs"});
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::string result = folder.Read("results.txt");
    EXPECT_GT(result.size(), 1024u);
    EXPECT_EQ(result.rfind("earlier\n", 0) == 0, std::string(mode) == "append");
    EXPECT_NE(result.find("basic-event e199"), std::string::npos);
  }
}

// An output naming, under any name, a file that the run has read (the running script, a script
// it loaded, the model, the data table of a distribution) is refused before anything is opened,
// and every input stays byte for byte; the same command on another file writes it.
TEST(VORTResultFile, OutputOverAnInputOfTheRunIsRefused) {
  Folder folder;
  folder.Write("model.sbe", kModel);
  folder.Write("table.tsv", kTable);
  folder.Write("inc.vs", "set option verbose false;\n");
  // The same model in Open-PSA form, written by the engine itself.
  folder.Write("s.vs", "load model \"model.sbe\";\nprint model format = open-psa output = \"m.xml\";\n");
  ASSERT_EQ(folder.Host({"s.vs"}).status, 0);
  fs::create_symlink("model.sbe", folder.GetPath() / "link.sbe");
  fs::create_hard_link(folder.GetPath() / "table.tsv", folder.GetPath() / "hard.tsv");

  struct Case {
    const char* name;
    const char* load;    // the model's load command
    const char* output;  // the output named by the writer
    const char* writer;  // the writer, with "%" for the output option
  };
  const char* sbe = "load model \"model.sbe\";";
  const char* xml = "load model \"m.xml\" format = open-psa;";
  const Case cases[] = {
      {"native model", sbe, "model.sbe", "print model %;"},
      {"native model, other spelling", sbe, "./model.sbe", "print model %;"},
      {"native model through a link", sbe, "link.sbe", "print model %;"},
      {"Open-PSA model", xml, "m.xml", "print model format = open-psa %;"},
      {"data table", sbe, "table.tsv", "print options %;"},
      {"data table through a hard link", xml, "hard.tsv", "print options %;"},
      {"running script", sbe, "s.vs", "print options %;"},
      {"loaded script", sbe, "inc.vs", "print options mode = append %;"},
      {"compute over the model", sbe, "model.sbe", "compute probability top %;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string writer = c.writer;
    writer.replace(writer.find('%'), 1, std::string("output = \"") + c.output + "\"");
    const std::string build = std::string(c.writer).find("compute") == 0 ? "build BDD top;\n" : "";
    const std::string script =
        std::string("load script \"inc.vs\";\n") + c.load + "\n" + build + writer + "\n";
    folder.Write("s.vs", script);
    std::map<std::string, std::string> inputs;
    for (const char* name : {"model.sbe", "m.xml", "table.tsv", "inc.vs", "s.vs"})
      inputs[name] = folder.Read(name);
    RunResult run = folder.Host({"s.vs"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, Refusal(build.empty() ? 3 : 4, c.output));
    for (const auto& input : inputs) EXPECT_EQ(folder.Read(input.first), input.second) << input.first;
    EXPECT_TRUE(fs::is_symlink(folder.GetPath() / "link.sbe"));
  }

  // Another file is written as usual, also when it is named like an input.
  folder.Write("s.vs", std::string(sbe) + "\nprint model output = \"model.sbe.out\";\n");
  RunResult run = folder.Host({"s.vs"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(folder.Read("model.sbe.out").rfind("gate top = G1 or c;\n", 0), 0u);
}

// Several commands of one run on one result file: each "write" replaces it, "append" adds to it,
// and nothing but the result file is left in the folder.
TEST(VORTResultFile, CommandsOfOneRunReplaceOrExtendTheResult) {
  Folder folder;
  folder.Write("s.vs",
               "print randomizer-seed;\nprint BDD-cache-size mode = append;\n"
               "print BDD-page-size mode = append;\n");
  RunResult run = folder.Host({"s.vs"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string appended = folder.Read("results.txt");
  EXPECT_EQ(std::count(appended.begin(), appended.end(), '\n'), 3) << appended;
  EXPECT_EQ(appended.rfind("set randomizer-seed", 0), 0u) << appended;

  folder.Write("s.vs", "print randomizer-seed;\nprint BDD-cache-size;\n");
  run = folder.Host({"s.vs"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string replaced = folder.Read("results.txt");
  EXPECT_EQ(std::count(replaced.begin(), replaced.end(), '\n'), 1) << replaced;
  EXPECT_EQ(appended.find(replaced), appended.find('\n') + 1) << appended << replaced;

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.GetPath()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"results.txt", "run.err", "run.out", "s.vs"}));
}

}  // namespace
