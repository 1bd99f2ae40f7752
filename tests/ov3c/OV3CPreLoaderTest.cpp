// Tests of the include pre-pass: the order of the files to parse, file lookup, whole-word
// include declarations, its tree and its messages.
#include "ov3c/frontend/OV3CPreLoader.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/ov3c/OV3CSyntaxTestSupport.h"

using ov3ctest::FrontEnd;
using ov3ctest::ListText;
using ov3ctest::WriteSource;

namespace {

// The folder has no slash at its end; the expected paths below add it themselves.
std::string DataFolder() { return std::string(OVT_TEST_DATA_DIR) + "/ov3c"; }

}  // namespace

// Files are opened from the including file towards the included ones, but listed for parsing so
// that order_w.ov, opened last, comes first. The list keeps the names as they were asked for,
// while the opened paths carry the folder.
TEST(OV3CPreLoader, IncludedFilesComeBeforeTheFileThatFirstIncludedThem) {
  FrontEnd frontEnd;
  frontEnd.AddFolder(DataFolder());
  EXPECT_EQ(0, frontEnd.PreParse({"order_a.ov"}));
  EXPECT_EQ("order_w.ov,order_y.ov,order_x.ov,order_a.ov", ListText(frontEnd.ToParse()));
  std::string folder = DataFolder() + "/";
  EXPECT_EQ(folder + "order_a.ov," + folder + "order_x.ov," + folder + "order_y.ov," + folder +
                "order_w.ov",
            ListText(frontEnd.Opened()));
  EXPECT_EQ("", frontEnd.Errors());
  // RunParse works on the list PreParse has built, so it must come second. The include
  // declarations remain in its tree as 1(94), with the included declarations beside them and not
  // below.
  EXPECT_EQ(0, frontEnd.RunParse());
  EXPECT_EQ("0(7(85(90)) 7(85(90)) 1(94) 7(85(90)) 1(94) 1(94) 6(85(90)))",
            ov3ctest::Shape(frontEnd.Root()));
}

// Here order_y.ov stays last, after order_a.ov, because it was named on the command line. Being
// included does not move it forward as it does in the test above.
TEST(OV3CPreLoader, CommandLineFileKeepsItsPlaceWhenAlsoIncluded) {
  FrontEnd frontEnd;
  frontEnd.AddFolder(DataFolder());
  EXPECT_EQ(0, frontEnd.PreParse({"order_a.ov", "order_y.ov"}));
  EXPECT_EQ("order_w.ov,order_x.ov,order_a.ov,order_y.ov", ListText(frontEnd.ToParse()));
}

TEST(OV3CPreLoader, AngleBracketsAndBareNameNameTheSameFile) {
  FrontEnd frontEnd;
  frontEnd.AddFolder(DataFolder());
  EXPECT_EQ(0, frontEnd.PreParse({"angle_brackets.ov"}));
  EXPECT_EQ("order_w.ov,angle_brackets.ov", ListText(frontEnd.ToParse()));
}

// The file must appear once in both lists; queueing it again at its own include would keep the
// scan from ending.
TEST(OV3CPreLoader, FileIncludingItselfIsScannedOnce) {
  FrontEnd frontEnd;
  frontEnd.AddFolder(DataFolder());
  EXPECT_EQ(0, frontEnd.PreParse({"self_include.ov"}));
  EXPECT_EQ("self_include.ov", ListText(frontEnd.ToParse()));
  EXPECT_EQ(DataFolder() + "/self_include.ov", ListText(frontEnd.Opened()));
}

TEST(OV3CPreLoader, WordsContainingIncludeAreNotIncludeDeclarations) {
  FrontEnd frontEnd;
  EXPECT_EQ(0, frontEnd.PreParse({ov3ctest::DataFile("included_variable.ov")}));
  EXPECT_EQ("", frontEnd.Errors());
  // With no include and no literal found, the pre-pass has no root at all.
  EXPECT_EQ(nullptr, frontEnd.PreLoader()->GetASTFactory()->GetRootNode());
  EXPECT_EQ(0, frontEnd.RunParse());
}

TEST(OV3CPreLoader, IncludeWithoutLiteralIsASyntaxError) {
  struct Case {
    const char* name;
    const char* source;
    int line;
  };
  const Case cases[] = {
      {"two includes in a row", "include\ninclude \"x.ov\"", 2},
      {"include at the end", "block B end\ninclude\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEnd frontEnd;
    std::string path = WriteSource("m.ov", c.source);
    EXPECT_EQ(1, frontEnd.PreParse({path}));
    EXPECT_EQ("PreParse error in file \"" + path + "\" at line " + std::to_string(c.line) +
                  ": syntax error\n",
              frontEnd.Errors());
  }
}

// The literal keeps its quotes and angle brackets in the tree, whereas the list of files holds the
// plain x.ov. That file may be empty but has to exist in the added folder.
TEST(OV3CPreLoader, TreeHoldsIncludesAndLoneLiterals) {
  FrontEnd frontEnd;
  WriteSource("x.ov", "");
  std::string path = WriteSource("m.ov", "parameter Symbol s = \"alone\";\ninclude \"<x.ov>\"\n");
  frontEnd.AddFolder(ov3ctest::TestFolder());
  ASSERT_EQ(0, frontEnd.PreParse({path}));
  FILE* file = std::tmpfile();
  UTFileStream stream(false, file);
  frontEnd.PreLoader()->PrintAST(stream, "  ");
  EXPECT_EQ("model\n  string \"alone\"\n  include\n    string \"<x.ov>\"\n",
            ov3ctest::ReadAll(file));
  std::fclose(file);
  EXPECT_EQ("x.ov," + path, ListText(frontEnd.ToParse()));
}

// A folder gets a slash at its end unless it has one. Quotes and angle brackets are removed from a
// file name before it is queued, so the second a.ov is a duplicate: it is dropped and still gives
// 0. Names are compared as written, so ./a.ov counts as another file.
TEST(OV3CPreLoader, FolderAndQueueBookkeeping) {
  FrontEnd frontEnd;
  OV3CPreLoader* pre = frontEnd.PreLoader();
  EXPECT_EQ(0, pre->AddIncludeFolderPath("lib"));
  EXPECT_EQ(0, pre->AddIncludeFolderPath("inc/"));
  EXPECT_EQ(0, pre->AddIncludeFolderPath(""));
  EXPECT_EQ("lib/,inc/,/", ListText(frontEnd.Folders()));
  EXPECT_EQ(0, pre->AddFileNameToPreParse("\"<a.ov>\""));
  EXPECT_EQ(0, pre->AddFileNameToPreParse("a.ov"));
  EXPECT_EQ(0, pre->AddFileNameToPreParse("./a.ov"));
  EXPECT_EQ("a.ov,./a.ov", ListText(pre->GetListOfFileNamesToPreParse()));
}

// The name is rewritten in place. A parent step removes the folder before it, as in a/b/../c.ov,
// but a leading one has nothing to remove and stays.
TEST(OV3CPreLoader, NormalizeFileName) {
  struct Case {
    const char* name;
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"in-place folders", "a/././b.ov", "a/b.ov"},
      {"folder loop", "a/b/../c.ov", "a/c.ov"},
      {"leading parent kept", "../a/../b.ov", "../b.ov"},
      {"absolute", "/x/../y.ov", "/y.ov"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UTString name(c.in);
    EXPECT_EQ(0, OV3CPreLoader::NormalizeFileNameToParse(&name));
    EXPECT_STREQ(c.out, name.ToCString());
  }
  EXPECT_EQ(1, OV3CPreLoader::NormalizeFileNameToParse(nullptr));
}
