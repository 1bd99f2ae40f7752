// Models the GTS reader refuses are refused by every program that reads them: the reader's
// error, exit status 1, and no file written beside the inputs. Among them: operators outside
// their number of arguments or unknown, delays outside their number of parameters, a NUL byte,
// and an Orvane source given in place of its GTS XML model.
#include <cstring>
#include <filesystem>
#include <fstream>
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

// Runs one program on a model in a folder of its own: the run fails with the error first, and
// writes nothing beside its inputs.
void ExpectRefused(const std::string& model, const std::string& command,
                   const std::string& error) {
  ScratchFolder folder("refused-model");
  {
    std::ofstream out(folder.GetPath() / "model.xml", std::ios::binary);
    out << model;
  }
  fs::copy_file(Data("sequences_to_o.xml"), folder.GetPath() / "sequences.xml");
  fs::create_directory(folder.GetPath() / "generated");
  EXPECT_EQ(1, folder.Run(command));
  EXPECT_EQ(0u, folder.Output().find(error)) << folder.Output();
  EXPECT_EQ((std::set<std::string>{"generated", "model.xml", "out.txt", "sequences.xml"}),
            Entries(folder.GetPath()));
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
      {"operator_beyond_its_arguments.xml",
       "Error: too many arguments of the operator \"df\" in observer \"o\".\n"},
      {"unknown_operator_in_observer.xml",
       "Error: unknown operator \"hypot\" in observer \"o\".\n"},
      {"delay_short_of_parameters.xml",
       "Error: missing parameter of the distribution \"Weibull\" in event \"fail\": it takes "
       "2.\n"},
      {"delay_beyond_its_parameters.xml",
       "Error: too many parameters of the distribution \"exponential\" in event \"fail\": it "
       "takes 1.\n"},
      {"nul_in_observer_name.xml",
       "Syntax error [line 11]:\nUnexpected NUL byte: the file is not text\n\n"},
      {"series.ov",
       "Error: \"model.xml\" is not a GTS XML model (it does not begin with an XML "
       "declaration); ov3c compiles .ov (Orvane) sources into GTS XML.\n"},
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
  for (const Model& model : models) {
    for (const Program& program : programs) {
      SCOPED_TRACE(std::string(model.file) + " " + program.name);
      ExpectRefused(chaintest::ReadFile(Data(model.file)), program.command, model.error);
    }
  }
}

// A device of endless NUL bytes given as the model ends at once with the syntax error of its
// first byte, in every program.
TEST(RefusedModel, EndlessNulDeviceEndsAtOnce) {
  struct Program {
    const char* name;
    std::string command;
  } programs[] = {
      {"walksim", Quoted(WALKSIM_EXE) + " /dev/zero < /dev/null"},
      {"montec", Quoted(MONTEC_EXE) + " -o generated /dev/zero"},
      {"pathgen", Quoted(PATHGEN_EXE) + " -c sequences.xml /dev/zero"},
      {"treegen", Quoted(TREEGEN_EXE) + " --print-xml trees.xml /dev/zero"},
  };
  for (const Program& program : programs) {
    SCOPED_TRACE(program.name);
    ScratchFolder folder("nul-device");
    fs::copy_file(Data("sequences_to_o.xml"), folder.GetPath() / "sequences.xml");
    fs::create_directory(folder.GetPath() / "generated");
    EXPECT_EQ(1, folder.Run(program.command));
    EXPECT_EQ(0u, folder.Output().find(
                      "Syntax error [line 1]:\nUnexpected NUL byte: the file is not text\n\n"))
        << folder.Output();
    EXPECT_EQ((std::set<std::string>{"generated", "out.txt", "sequences.xml"}),
              Entries(folder.GetPath()));
  }
}

// The time of the simulation is computed by montec's generated code alone: montec writes it,
// every other program refuses the model that uses it.
TEST(RefusedModel, TimeIsComputedByMontecAlone) {
  ScratchFolder folder("time-operator");
  fs::copy_file(Data("time_in_guard.xml"), folder.GetPath() / "model.xml");
  fs::copy_file(Data("sequences_to_o.xml"), folder.GetPath() / "sequences.xml");
  fs::create_directory(folder.GetPath() / "generated");
  EXPECT_EQ(0, folder.Run(Quoted(MONTEC_EXE) + " -o generated model.xml")) << folder.Output();
  EXPECT_EQ(std::string::npos, folder.Output().find("time")) << folder.Output();
  EXPECT_NE(std::string::npos,
            folder.Read("generated/STOModel.cpp").find("( HA5W6VFET1->E7XJH6UUEX )"));
  struct Program {
    const char* name;
    std::string command;
  } programs[] = {
      {"walksim", Quoted(WALKSIM_EXE) + " model.xml < /dev/null"},
      {"pathgen", Quoted(PATHGEN_EXE) + " -c sequences.xml model.xml"},
      {"treegen", Quoted(TREEGEN_EXE) + " --print-xml trees.xml model.xml"},
  };
  for (const Program& program : programs) {
    SCOPED_TRACE(program.name);
    EXPECT_EQ(1, folder.Run(program.command));
    EXPECT_EQ(0u, folder.Output().find(
                      "Error: unknown operator \"time\" in transition of event \"fail\".\n"))
        << folder.Output();
  }
  EXPECT_FALSE(fs::exists(folder.GetPath() / "trees.xml"));
  EXPECT_FALSE(fs::exists(folder.GetPath() / "o.txt"));
}

// "neg" and the distributions written inside an expression are held by name in the file: no
// evaluator has a value for them, so the programs that evaluate refuse them at load instead of
// leaving an observer out, and montec refuses them as operators it cannot write.
TEST(RefusedModel, OperatorsHeldByNameAreRefused) {
  struct Program {
    const char* name;
    std::string command;
    bool readerRefuses;
  } programs[] = {
      {"walksim", Quoted(WALKSIM_EXE) + " model.xml < /dev/null", true},
      {"pathgen", Quoted(PATHGEN_EXE) + " -c sequences.xml model.xml", true},
      {"treegen", Quoted(TREEGEN_EXE) + " --print-xml trees.xml model.xml", true},
      {"montec", Quoted(MONTEC_EXE) + " -o generated model.xml", false},
  };
  const std::string model = chaintest::ReadFile(Data("operator_held_by_name_in_observer.xml"));
  for (const char* name : {"neg", "Dirac", "exponential", "Weibull", "constant"}) {
    std::string text = model;
    for (size_t at = text.find("neg>"); at != std::string::npos;
         at = text.find("neg>", at + std::strlen(name)))
      text.replace(at, 3, name);
    for (const Program& program : programs) {
      SCOPED_TRACE(std::string(name) + " " + program.name);
      ExpectRefused(text, program.command,
                    program.readerRefuses ? "Error: no program computes the operator \"" +
                                                std::string(name) + "\" in observer \"o\".\n"
                                          : "Error: unknown operator \"" + std::string(name) +
                                                "\".\n");
    }
  }
}
