// The README's walkthrough, run as a newcomer runs it: its shell blocks, taken from README.md in
// order, on the tool chain installed into a temporary prefix, in a folder holding a copy of
// examples/. The figures the README quotes are checked against what the blocks print.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/chain/ChainTestSupport.h"

using chaintest::ScratchFolder;
namespace fs = std::filesystem;

namespace {

const char kHeading[] = "## From a model to a probability";
const char kPathLine[] = "export PATH=\"$PWD/build/release/bin:$PATH\"";
const char kSimulatorLine[] = "sim/simulator -n 1000000 ";

// The fenced shell blocks ("```sh") of the walkthrough's section, in order.
std::vector<std::string> WalkthroughBlocks(const std::string& readme) {
  std::vector<std::string> blocks;
  size_t heading = readme.find(kHeading);
  if (heading == std::string::npos) return blocks;
  size_t end = readme.find("\n## ", heading + 1);
  for (size_t open = readme.find("\n```sh\n", heading); open < end;
       open = readme.find("\n```sh\n", open)) {
    open += 7;
    size_t close = readme.find("\n```\n", open);
    if (close == std::string::npos) break;
    blocks.push_back(readme.substr(open, close - open + 1));
    open = close;
  }
  return blocks;
}

// The bounds of the last "interval [lo, hi]" printed, or false when there is none.
bool LastInterval(const std::string& output, double* low, double* high) {
  size_t at = output.rfind("interval [");
  if (at == std::string::npos) return false;
  std::istringstream in(output.substr(at + 10));
  char comma = 0;
  return static_cast<bool>(in >> *low >> comma >> *high) && comma == ',';
}

// Runs the README's interval recipe (the "awk" command of the simulator's block) on a file.
bool IntervalOf(const ScratchFolder& root, const std::string& awk, const std::string& file,
                double* low, double* high) {
  std::string command = awk;
  size_t last = command.rfind("sim.txt");
  if (last == std::string::npos) return false;
  command.replace(last, 7, file);
  {
    std::ofstream script(root.GetPath() / "interval.sh");
    script << "cd walkthrough\n" << command;
  }
  return root.Run("bash -euo pipefail interval.sh") == 0 && LastInterval(root.Output(), low, high);
}

}  // namespace

TEST(Walkthrough, ReadmeBlocksRunAsWrittenAndGiveTheirFigures) {
  std::vector<std::string> blocks =
      WalkthroughBlocks(chaintest::ReadFile(fs::path(OVT_SOURCE_DIR) / "README.md"));
  ASSERT_GE(blocks.size(), 4u) << "no shell blocks after \"" << kHeading << "\" in README.md";
  std::string walkthrough;
  for (const std::string& block : blocks) walkthrough += block;
  // The one line that names the build folder: the test runs the same programs installed here.
  size_t pathLine = walkthrough.find(kPathLine);
  ASSERT_NE(pathLine, std::string::npos) << walkthrough;
  std::string simulatorBlock;
  for (const std::string& block : blocks)
    if (block.find(kSimulatorLine) != std::string::npos) simulatorBlock = block;
  ASSERT_FALSE(simulatorBlock.empty()) << "no block runs \"" << kSimulatorLine << "\"";
  ASSERT_NE(simulatorBlock.find("\nawk "), std::string::npos) << simulatorBlock;
  const std::string awk = simulatorBlock.substr(simulatorBlock.find("\nawk ") + 1);

  ScratchFolder root("chain-walkthrough");
  ASSERT_EQ(root.Run("cmake --install '" OVT_BINARY_DIR "' --prefix prefix"), 0) << root.Output();
  fs::copy(fs::path(OVT_SOURCE_DIR) / "examples", root.GetPath() / "examples",
           fs::copy_options::recursive);
  const std::string path = "export PATH='" + (root.GetPath() / "prefix/bin").string() + "':\"$PATH\"";
  walkthrough.replace(pathLine, sizeof kPathLine - 1, path);
  {
    std::ofstream script(root.GetPath() / "walkthrough.sh");
    script << walkthrough;
  }
  ASSERT_EQ(root.Run("bash -euo pipefail walkthrough.sh < /dev/null"), 0) << root.Output();

  const fs::path walked = root.GetPath() / "walkthrough";
  std::string output = root.Output();
  EXPECT_NE(output.find("Compile Orvane model: OK"), std::string::npos) << output;
  EXPECT_NE(output.find("0 type error(s)\n"), std::string::npos) << output;
  EXPECT_NE(output.find("Generate Fault Tree: OK"), std::string::npos) << output;
  EXPECT_NE(chaintest::ReadFile(walked / "p.txt").find("\n1000\t2.03337e-11\n"), std::string::npos);
  std::string cutsets = chaintest::ReadFile(walked / "cutsets.txt");
  EXPECT_NE(cutsets.find("rare-event-approximation\t0.0100554\n"), std::string::npos) << cutsets;
  EXPECT_NE(cutsets.find("P1_failure\tP2_failure"), std::string::npos) << cutsets;
  EXPECT_NE(cutsets.find("\tccf"), std::string::npos) << cutsets;
  // The simulator and the fault tree speak of one mission time.
  std::string simulated = chaintest::ReadFile(walked / "sim.txt");
  EXPECT_NE(simulated.find("# mission-time: 1000\n"), std::string::npos) << simulated;
  EXPECT_NE(simulated.find("lost\thas-value-true\tmean\t0.000167\n"), std::string::npos) << simulated;
  EXPECT_NE(output.find("lost at 1000 h: 0.000167, 99.9% interval [0.00012955, 0.000215274]"),
            std::string::npos)
      << output;
  EXPECT_NE(chaintest::ReadFile(walked / "pumps_sequences.txt").find("ccf"), std::string::npos);

  double low = 0, high = 0;
  // Without repair the fault tree is exact: its probability lies within the simulated interval.
  EXPECT_NE(chaintest::ReadFile(walked / "no_repair_p.txt").find("\n1000\t0.00986519\n"),
            std::string::npos);
  ASSERT_TRUE(IntervalOf(root, awk, "sim_no_repair.txt", &low, &high)) << root.Output();
  EXPECT_LT(low, 0.00986519);
  EXPECT_GT(high, 0.00986519);
  // With the latch the simulated figure is the unreliability, 2.732e-3 from the Markov chain.
  ASSERT_TRUE(IntervalOf(root, awk, "sim_latch.txt", &low, &high)) << root.Output();
  EXPECT_LT(low, 2.732e-3);
  EXPECT_GT(high, 2.732e-3);

  // The interval recipe holds for any number of histories: with ten thousand (one history loses
  // the supply) and a thousand (none does) it stays within [0, 1], wider, and still holds the
  // exact point unavailability, 1.475e-4.
  for (const char* histories : {"-n 10000 ", "-n 1000 "}) {
    SCOPED_TRACE(histories);
    std::string block = simulatorBlock;
    block.replace(block.find("-n 1000000 "), 11, histories);
    {
      std::ofstream script(root.GetPath() / "histories.sh");
      script << path << "\ncd walkthrough\n" << block;
    }
    ASSERT_EQ(root.Run("bash -euo pipefail histories.sh < /dev/null"), 0) << root.Output();
    ASSERT_TRUE(LastInterval(root.Output(), &low, &high)) << root.Output();
    EXPECT_GE(low, 0.0);
    EXPECT_LE(high, 1.0);
    EXPECT_LT(low, 1.475e-4) << root.Output();
    EXPECT_GT(high, 1.475e-4) << root.Output();
  }
}
