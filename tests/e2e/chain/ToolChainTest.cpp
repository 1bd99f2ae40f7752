// The bundled example through the tool chain: ov3c writes GTS XML that guardlint finds free of
// type errors and that the GTS reader loads back into the same model text.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "gtscore/GTSModel.h"
#include "gtscore/GTSTxtPrinter.h"
#include "tests/e2e/chain/ChainTestSupport.h"
#include "tests/gtscore/GTSTestSupport.h"

using chaintest::ReadFile;
using chaintest::ScratchFolder;

TEST(ToolChain, CompiledExampleTypeChecksCleanAndReadsBack) {
  ScratchFolder folder;
  ASSERT_FALSE(folder.GetPath().empty());
  const std::string example = std::string(OVT_EXAMPLES_DIR) + "/pumps.ov";

  ASSERT_EQ(folder.Run("'" OV3C_EXE "' --gts-txt pumps.gts --gts-xml pumps.xml '" + example + "'"), 0)
      << folder.Output();
  EXPECT_EQ(folder.Output(), "Compile Orvane model: OK\n");

  EXPECT_EQ(folder.Run("'" GUARDLINT_EXE "' pumps.xml"), 0) << folder.Output();
  std::string report = folder.Output();
  EXPECT_NE(report.find("1 file(s) analyzed\n0 execution error(s)\n0 parse error(s)\n"
                        "0 type error(s)\n0 type warning(s)\n"),
            std::string::npos)
      << report;

  // The XML reads back into the model that ov3c printed as text.
  GTSModel* model = nullptr;
  ASSERT_EQ(gtstest::Load((folder.GetPath() / "pumps.xml").string(), model), 0);
  ASSERT_NE(model, nullptr);
  gtstest::StringWriter again;
  GTSTxtPrinter printer(false);
  EXPECT_EQ(printer.PrintGTSModel(*model, again), 0);
  delete model;
  EXPECT_EQ(again.text, ReadFile(folder.GetPath() / "pumps.gts"));
}
