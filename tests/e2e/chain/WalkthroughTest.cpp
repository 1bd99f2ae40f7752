// The README's walkthrough, run as a newcomer runs it: its shell block, taken from README.md,
// on the tool chain installed into a temporary prefix, in a folder holding a copy of examples/.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/chain/ChainTestSupport.h"

using chaintest::ScratchFolder;
namespace fs = std::filesystem;

namespace {

const char kHeading[] = "## From a model to a probability";
const char kPathLine[] = "export PATH=\"$PWD/build/release/bin:$PATH\"";

// The first fenced block after the walkthrough's heading, or "" when there is none.
std::string WalkthroughBlock(const std::string& readme) {
  size_t heading = readme.find(kHeading);
  if (heading == std::string::npos) return "";
  size_t open = readme.find("\n```\n", heading);
  if (open == std::string::npos) return "";
  open += 5;
  size_t close = readme.find("\n```\n", open);
  if (close == std::string::npos) return "";
  return readme.substr(open, close - open + 1);
}

}  // namespace

TEST(Walkthrough, ReadmeBlockRunsAsWritten) {
  std::string block = WalkthroughBlock(chaintest::ReadFile(fs::path(OVT_SOURCE_DIR) / "README.md"));
  ASSERT_FALSE(block.empty()) << "no shell block after \"" << kHeading << "\" in README.md";
  // The one line that names the build folder: the test runs the same programs installed here.
  size_t pathLine = block.find(kPathLine);
  ASSERT_NE(pathLine, std::string::npos) << block;

  ScratchFolder root("chain-walkthrough");
  ASSERT_EQ(root.Run("cmake --install '" OVT_BINARY_DIR "' --prefix prefix"), 0) << root.Output();
  fs::copy(fs::path(OVT_SOURCE_DIR) / "examples", root.GetPath() / "examples",
           fs::copy_options::recursive);
  block.replace(pathLine, sizeof kPathLine - 1,
                "export PATH='" + (root.GetPath() / "prefix/bin").string() + "':\"$PATH\"");
  {
    std::ofstream script(root.GetPath() / "walkthrough.sh");
    script << block;
  }
  ASSERT_EQ(root.Run("bash -euo pipefail walkthrough.sh < /dev/null"), 0) << root.Output();

  const fs::path walked = root.GetPath() / "walkthrough";
  std::string output = root.Output();
  EXPECT_NE(output.find("Compile Orvane model: OK"), std::string::npos) << output;
  EXPECT_NE(output.find("0 type error(s)\n"), std::string::npos) << output;
  EXPECT_NE(output.find("Generate Fault Tree: OK"), std::string::npos) << output;
  EXPECT_NE(chaintest::ReadFile(walked / "p.txt").find("\n1000\t"), std::string::npos);
  std::string cutsets = chaintest::ReadFile(walked / "cutsets.txt");
  EXPECT_NE(cutsets.find("P1_failure\tP2_failure"), std::string::npos) << cutsets;
  EXPECT_NE(cutsets.find("\tccf"), std::string::npos) << cutsets;
  // The simulator and the fault tree speak of one mission time.
  EXPECT_NE(output.find("# mission-time: 1000\n"), std::string::npos) << output;
  EXPECT_NE(output.find("lost\thas-value-true\tmean\t"), std::string::npos) << output;
  EXPECT_NE(chaintest::ReadFile(walked / "pumps_sequences.txt").find("ccf"), std::string::npos);
}
