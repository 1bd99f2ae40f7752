// The road an analyst walks, on models with closed forms (non-repairable components, failure
// rate 1e-3, mission time 1000, observer `down`): ov3c compiles, guardlint checks, treegen
// writes the fault trees that scram quantifies, montec's simulator estimates `down`, and pathgen's
// sequences replay in walksim. Where two steps disagree, the test names both values.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/chain/ChainTestSupport.h"

using chaintest::ScratchFolder;
namespace fs = std::filesystem;

namespace {

const double kP = 1.0 - std::exp(-1.0);  // one component failed by t = 1000
const double kCommonCause = 1.0 - std::exp(-0.1);

struct Model {
  const char* name;
  double closedForm;  // probability of down = true at t = 1000 in the transition system
  double faultTree;   // the same measure by the fault tree of down_true
  bool simulated;     // whether the simulation estimates the fault tree's value
  int sequences;      // sequences of at most two events leading to down = true; -1: not checked
};

std::string Quoted(const std::string& word) { return "'" + word + "'"; }

bool HasScram() { return std::system("command -v scram > /dev/null 2>&1") == 0; }

// The probability of the gate in a scram report, or -1 when it is not there.
double ScramProbability(const std::string& report, const std::string& gate) {
  std::smatch match;
  if (!std::regex_search(report, match,
                         std::regex("<sum-of-products name=\"" + gate +
                                    "\"[^>]*probability=\"([^\"]+)\"")))
    return -1.0;
  return std::stod(match[1]);
}

// The mean and standard deviation of `down` printed by the simulator.
bool SimulatedDown(const std::string& out, double& mean, double& deviation) {
  std::smatch m, d;
  if (!std::regex_search(out, m, std::regex("down\thas-value-true\tmean\t([^\n]+)")) ||
      !std::regex_search(out, d, std::regex("down\thas-value-true\tstandard-deviation\t([^\n]+)")))
    return false;
  mean = std::stod(m[1]);
  deviation = std::stod(d[1]);
  return true;
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

const char kSequences[] =
    "<?xml version=\"1.0\"?>\n<ov3seqgen>\n  <calculation name=\"down\">\n    <property>\n"
    "      <target observer=\"down\" value=\"true\"/>\n"
    "      <constraint type=\"max-length\" value=\"2\"/>\n    </property>\n"
    "    <sequences number=\"-1\"/>\n    <results type=\"SIMU\" file=\"down.simu\"/>\n"
    "  </calculation>\n</ov3seqgen>\n";

}  // namespace

TEST(ToolChainRoad, ClosedFormModelsAgreeFromEndToEnd) {
  const double p = kP, c = kCommonCause;
  const Model models[] = {
      {"series", 1.0 - std::exp(-2.0), 1.0 - std::exp(-2.0), true, 2},
      {"parallel", p * p, p * p, true, 2},
      {"two_of_three", 3 * p * p - 2 * p * p * p, 3 * p * p - 2 * p * p * p, true, 6},
      // The fault tree takes the common cause and the members' own failures as independent
      // events, while the transition system disables the common cause once a member has
      // failed: the tree's value is c (1 - a)^2 + a^2 (1 - c), and no simulation is compared.
      {"ccf_pair", -1.0, c * (1 - p) * (1 - p) + p * p * (1 - c), false, -1},
  };
  const bool scram = HasScram();
  if (!scram) std::printf("scram is not installed: the fault trees are not quantified by it\n");
  for (const Model& model : models) {
    SCOPED_TRACE(model.name);
    ScratchFolder work("chain-road");
    ASSERT_FALSE(work.GetPath().empty());
    const std::string source = std::string(OVT_TEST_DATA_DIR) + "/chain/" + model.name + ".ov";

    // 1. Compiled and type-checked.
    ASSERT_EQ(work.Run(Quoted(OV3C_EXE) + " --gts-xml model.xml " + Quoted(source)), 0)
        << work.Output();
    ASSERT_EQ(work.Run(Quoted(GUARDLINT_EXE) + " model.xml"), 0) << work.Output();
    EXPECT_NE(work.Output().find("0 type error(s)\n0 type warning(s)\n"), std::string::npos)
        << work.Output();

    // 2. The fault trees, quantified by scram.
    ASSERT_EQ(work.Run(Quoted(TREEGEN_EXE) + " --print-xml trees.xml model.xml"), 0)
        << work.Output();
    if (scram) {
      ASSERT_EQ(work.Run("scram --bdd --probability true --mission-time 1000 -o report.xml "
                         "trees.xml"),
                0)
          << work.Output();
      double value = ScramProbability(work.Read("report.xml"), "down_true");
      EXPECT_NEAR(value, model.faultTree, 5e-6 * model.faultTree)
          << "scram gives " << value << ", the fault tree's closed form " << model.faultTree;
    }

    // 4. The simulation's 99.9% confidence interval holds the closed form.
    if (model.simulated) {
      fs::create_directory(work.GetPath() / "sim");
      ASSERT_EQ(work.Run(Quoted(MONTEC_EXE) + " -o sim model.xml"), 0) << work.Output();
      ASSERT_EQ(work.Run(Quoted(BUILD_SIMULATOR) + " sim sim/simulator"), 0) << work.Output();
      ASSERT_EQ(work.Run("sim/simulator -n 20000 -t 1000 -s 7"), 0) << work.Output();
      double mean = 0, deviation = 0;
      ASSERT_TRUE(SimulatedDown(work.Output(), mean, deviation)) << work.Output();
      double half = 3.2905 * deviation / std::sqrt(20000.0);
      EXPECT_LE(std::fabs(mean - model.closedForm), half)
          << "simulation " << mean << " +- " << half << ", closed form " << model.closedForm;
    }

    // 5. The sequences that lead to down = true, each replayed in walksim.
    WriteFile(work.GetPath() / "sequences.xml", kSequences);
    ASSERT_EQ(work.Run(Quoted(PATHGEN_EXE) + " -c sequences.xml model.xml"), 0) << work.Output();
    std::string blocks = work.Read("down.simu");
    std::regex separator("=+\n");
    int count = 0;
    for (std::sregex_token_iterator it(blocks.begin(), blocks.end(), separator, -1), end;
         it != end; ++it) {
      std::string block = *it;
      if (block.find("fire") == std::string::npos) continue;
      ++count;
      // Only the fire lines: an empty line would end the script.
      std::string script;
      std::regex fire("fire [^\n]+\n");
      for (std::sregex_iterator f(block.begin(), block.end(), fire), none; f != none; ++f)
        script += f->str();
      WriteFile(work.GetPath() / "replay.scr", script + "print o\nquit\n");
      ASSERT_EQ(work.Run(Quoted(WALKSIM_EXE) + " --script replay.scr model.xml < /dev/null"), 0)
          << work.Output();
      EXPECT_NE(work.Output().find("  down = true\n"), std::string::npos)
          << "sequence " << block << " does not lead to down = true in walksim:\n"
          << work.Output();
    }
    if (model.sequences >= 0) {
      EXPECT_EQ(count, model.sequences) << blocks;
    }
  }
}
