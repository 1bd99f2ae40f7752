// The installed tool chain: `cmake --install` into a temporary prefix, the prefix moved
// elsewhere, and the bundled example run from there through every program, so that nothing is
// found through the build tree, the source tree or the working directory.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/chain/ChainTestSupport.h"

using chaintest::ScratchFolder;
namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

}  // namespace

TEST(Install, InstalledPrefixRunsTheExampleFromAnotherPlace) {
  ScratchFolder root("chain-install");
  ASSERT_FALSE(root.GetPath().empty());
  ASSERT_EQ(root.Run("cmake --install '" OVT_BINARY_DIR "' --prefix first"), 0) << root.Output();
  // Moved after installation: every program must find its companions from where it is now.
  fs::rename(root.GetPath() / "first", root.GetPath() / "moved");
  const fs::path prefix = root.GetPath() / "moved";
  const fs::path bin = prefix / "bin";
  for (const char* program : {"ov3c", "walksim", "pathgen", "treegen", "montec", "guardlint",
                              "vorthost", "build-simulator.sh"})
    EXPECT_TRUE(fs::exists(bin / program)) << program;

  ScratchFolder work("chain-installed-run");
  fs::copy(prefix / "share/orvane-tools/examples", work.GetPath(), fs::copy_options::recursive);
  auto run = [&](const std::string& program, const std::string& arguments) {
    return work.Run(Quoted(bin / program) + " " + arguments);
  };

  ASSERT_EQ(run("ov3c", "--gts-xml pumps.xml pumps.ov"), 0) << work.Output();
  EXPECT_EQ(run("guardlint", "pumps.xml"), 0) << work.Output();
  EXPECT_NE(work.Output().find("0 type error(s)\n"), std::string::npos) << work.Output();

  ASSERT_EQ(run("treegen", "--print-xml pumps_opsa.xml pumps.xml"), 0) << work.Output();
  {
    std::ofstream script(work.GetPath() / "read.vs");
    script << "load model \"pumps_opsa.xml\" format = open-psa;\nprint model output = \"pumps.sbe\";\n";
  }
  EXPECT_EQ(run("vorthost", "read.vs"), 0) << work.Output();
  EXPECT_NE(work.Read("pumps.sbe").find("lost_true"), std::string::npos) << work.Read("pumps.sbe");

  fs::create_directory(work.GetPath() / "sim");
  ASSERT_EQ(run("montec", "-o sim pumps.xml"), 0) << work.Output();
  ASSERT_EQ(run("build-simulator.sh", "sim sim/simulator"), 0) << work.Output();
  EXPECT_EQ(work.Run("sim/simulator -n 200 -t 10000 -s 1"), 0) << work.Output();
  EXPECT_NE(work.Output().find("lost"), std::string::npos) << work.Output();

  ASSERT_EQ(run("pathgen", "-c pumps_sequences.xml pumps.xml"), 0) << work.Output();
  EXPECT_NE(work.Read("pumps_sequences.simu").find("fire"), std::string::npos);
  EXPECT_EQ(work.Run("printf 'print v\\nquit\\n' | " + Quoted(bin / "walksim") + " pumps.xml"), 0)
      << work.Output();
}
