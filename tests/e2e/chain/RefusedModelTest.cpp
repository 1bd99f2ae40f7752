// Models the GTS reader refuses are refused by every program that reads them: the reader's
// error, exit status 1, and no file written beside the inputs.
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/chain/ChainTestSupport.h"

using chaintest::ScratchFolder;
namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& word) { return "'" + word + "'"; }

std::string Data(const std::string& name) {
  return std::string(OVT_TEST_DATA_DIR) + "/chain/" + name;
}

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.insert(fs::relative(entry.path(), folder).generic_string());
  }
  return names;
}

}  // namespace

TEST(RefusedModel, EveryProgramFailsWithoutOutput) {
  struct Model {
    const char* file;
    const char* error;
  } models[] = {
      {"assertion_beside_procedure.xml",
       "Error: not well formed GTS model.\n"
       "\tIt contains both a global assertion and a set of procedures.\n"},
      {"operator_short_of_arguments.xml",
       "Error: missing argument of the operator \"df\" in observer \"o\".\n"},
  };
  struct Program {
    const char* name;
    std::string command;
  } programs[] = {
      {"walksim", Quoted(WALKSIM_EXE) + " model.xml < /dev/null"},
      {"montec", Quoted(MONTEC_EXE) + " -o generated model.xml"},
      {"pathgen", Quoted(PATHGEN_EXE) + " -c sequences.xml model.xml"},
      {"treegen", Quoted(TREEGEN_EXE) + " --print-xml trees.xml --print-txt trees.txt model.xml"},
  };
  const std::set<std::string> inputs = {"generated", "model.xml", "out.txt", "sequences.xml"};
  for (const Model& model : models) {
    for (const Program& program : programs) {
      SCOPED_TRACE(std::string(model.file) + " " + program.name);
      ScratchFolder folder("refused-model");
      fs::copy_file(Data(model.file), folder.GetPath() / "model.xml");
      fs::copy_file(Data("sequences_to_o.xml"), folder.GetPath() / "sequences.xml");
      fs::create_directory(folder.GetPath() / "generated");
      EXPECT_EQ(1, folder.Run(program.command));
      EXPECT_EQ(0u, folder.Output().find(model.error)) << folder.Output();
      EXPECT_EQ(inputs, Entries(folder.GetPath()));
    }
  }
}
