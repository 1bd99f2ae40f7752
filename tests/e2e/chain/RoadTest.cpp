// The road an analyst walks, on models with closed forms (non-repairable components, failure
// rate 1e-3, mission time 1000, observer `down`): ov3c compiles, guardlint checks, treegen
// writes the fault trees that vort (and scram) quantify and whose minimal cutsets vort lists,
// montec's simulator estimates `down`, and pathgen's sequences replay in walksim. Where two steps
// disagree, the test names both values.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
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
  std::set<std::string> cutsets;  // minimal cutsets of down_true, events joined by blanks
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

// The last cell of the last line of a result table.
double LastValue(const std::string& table) {
  std::string text = table;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  size_t cell = text.find_last_of("\t\n");
  return cell == std::string::npos ? -1.0 : std::atof(text.c_str() + cell + 1);
}

// The events of each row of a cutset listing ("rank, probability, contribution, events" in
// tab-separated cells), the events sorted and joined by blanks.
std::set<std::string> Cutsets(const std::string& listing) {
  std::set<std::string> cutsets;
  std::istringstream lines(listing);
  std::string line;
  std::regex row("^[0-9]+\\t[^\\t]+\\t[^\\t]+\\t(.*)$");
  while (std::getline(lines, line)) {
    std::smatch match;
    if (!std::regex_match(line, match, row)) continue;
    std::istringstream words(match[1].str());
    std::set<std::string> events;
    for (std::string word; words >> word;) events.insert(word);
    std::string joined;
    for (const std::string& event : events) joined += (joined.empty() ? "" : " ") + event;
    cutsets.insert(joined);
  }
  return cutsets;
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
      {"series", 1.0 - std::exp(-2.0), 1.0 - std::exp(-2.0), true, 2, {"A_failure", "B_failure"}},
      {"parallel", p * p, p * p, true, 2, {"A_failure B_failure"}},
      {"two_of_three", 3 * p * p - 2 * p * p * p, 3 * p * p - 2 * p * p * p, true, 6,
       {"A_failure B_failure", "A_failure C_failure", "B_failure C_failure"}},
      // The fault tree takes the common cause and the members' own failures as independent
      // events, while the transition system disables the common cause once a member has
      // failed: the tree's value is c (1 - a)^2 + a^2 (1 - c), and no simulation is compared.
      // Its minimal solutions keep the members' own failures apart from the common cause.
      {"ccf_pair", -1.0, c * (1 - p) * (1 - p) + p * p * (1 - c), false, -1,
       {"A_failure B_failure", "ccf"}},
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
    // 2 and 3. vort builds the BDD of down_true, its probability at the mission time and its
    // minimal cutsets.
    WriteFile(work.GetPath() / "road.vs",
              "load model \"trees.xml\" format = open-psa;\n"
              "build BDD down_true;\n"
              "compute probability down_true mission-time = 1000.0 output = \"probability.txt\";\n"
              "build ZBDD-from-BDD down_true;\n"
              "print minimal-cutsets down_true mission-time = 1000.0 output = \"cutsets.txt\";\n");
    ASSERT_EQ(work.Run(Quoted(VORTHOST_EXE) + " road.vs"), 0) << work.Output();
    // Result tables carry six significant digits.
    double vort = LastValue(work.Read("probability.txt"));
    EXPECT_NEAR(vort, model.faultTree, 5e-6 * model.faultTree)
        << "vort gives " << vort << ", the fault tree's closed form " << model.faultTree << "\n"
        << work.Read("probability.txt");
    EXPECT_EQ(Cutsets(work.Read("cutsets.txt")), model.cutsets) << work.Read("cutsets.txt");
    if (scram) {
      ASSERT_EQ(work.Run("scram --bdd --probability true --mission-time 1000 -o report.xml "
                         "trees.xml"),
                0)
          << work.Output();
      double value = ScramProbability(work.Read("report.xml"), "down_true");
      EXPECT_NEAR(value, model.faultTree, 5e-6 * model.faultTree)
          << "scram gives " << value << ", the fault tree's closed form " << model.faultTree;
      EXPECT_NEAR(value, vort, 5e-6 * vort) << "scram gives " << value << ", vort " << vort;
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

// The simulator build script names itself in its usage, whatever path it is called by, and an
// output folder that does not exist is its own message, not the linker's.
TEST(ToolChainRoad, SimulatorBuildScriptExplainsItself) {
  chaintest::ScratchFolder work;
  EXPECT_EQ(0, work.Run(Quoted(BUILD_SIMULATOR) + " -h"));
  EXPECT_EQ("Usage: build-simulator.sh <folder> <executable>\n", work.Output());
  std::filesystem::create_directory(work.GetPath() / "gen");
  std::ofstream(work.GetPath() / "gen" / "STOModel.cpp") << "\n";
  std::ofstream(work.GetPath() / "gen" / "STOModel.hpp") << "\n";
  EXPECT_EQ(1, work.Run(Quoted(BUILD_SIMULATOR) + " gen nowhere/simulator"));
  EXPECT_EQ("Error: the folder \"nowhere\" of the executable does not exist.\n", work.Output());
}
