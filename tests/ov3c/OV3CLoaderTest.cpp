// Tests of the source loader: the syntax-tree dump, file lookup through include folders, and
// the messages and results of bad input through the include pre-pass and the main parse.
#include "ov3c/frontend/OV3CLoader.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "tests/ov3c/OV3CSyntaxTestSupport.h"

using ov3ctest::DataFile;
using ov3ctest::FrontEnd;
using ov3ctest::ListText;
using ov3ctest::WriteSource;

// Runs Orvane sources through the loader and compares the return code, the error text, the opened
// files and the syntax tree with expected values. A FrontEnd holds the state of one run: PreParse
// drives the include pre-pass, Parse or RunParse the main parse, and Errors, Opened, Root and Dump
// are read afterwards from the same object. A result of 0 is success and 1 is failure, and the
// message prefix names the pass that failed. Inputs are fixtures reached through DataFile or texts
// written by WriteSource under the test folder.
TEST(OV3CLoader, DumpOfASingleDomain) {
  FrontEnd frontEnd;
  ASSERT_EQ(0, frontEnd.Parse({DataFile("dump_domain.ov")}));
  EXPECT_EQ(
      "model\n"
      "    domain_declaration\n"
      "        path_identifier D\n"
      "            identifier D\n"
      "        domain_symbol_list\n"
      "            identifier a\n"
      "            identifier b\n",
      frontEnd.Dump());
}

TEST(OV3CLoader, DumpQuotesStringsAndShowsBuiltInNamesAndSemicolons) {
  FrontEnd frontEnd;
  // This test never writes lib.ov and still expects 0, so the main parse must turn an include into
  // a node without needing the file itself.
  std::string path = WriteSource(
      "m.ov", "include \"lib.ov\"\nblock B transition t: true -> x := min(1); ; end\n");
  ASSERT_EQ(0, frontEnd.Parse({path}));
  // The extra semicolon leaves a child of labelled_transition that prints as bare indentation:
  // five levels of two blanks. The last expected line is therefore ten blanks and must not be
  // trimmed.
  EXPECT_EQ(
      "model\n"
      "  include_declaration\n"
      "    string \"lib.ov\"\n"
      "  block_declaration\n"
      "    path_identifier B\n"
      "      identifier B\n"
      "    element_clause_list\n"
      "      transition_declaration_list\n"
      "        labelled_transition\n"
      "          path_identifier t\n"
      "            identifier t\n"
      "          individual_transition_list\n"
      "            synchronized_event_list\n"
      "              atomic_transition\n"
      "                boolean true\n"
      "                assignment_instruction\n"
      "                  path_identifier x\n"
      "                    identifier x\n"
      "                  operator_call\n"
      "                    operator_call_name_type  min\n"
      "                    operator_call_argument_list\n"
      "                      integer 1\n"
      "          \n",
      [&] {
        // The lambda closes the file itself, after ReadAll has taken the text; a std::tmpfile file
        // is removed when it is closed.
        FILE* file = std::tmpfile();
        UTFileStream stream(false, file);
        frontEnd.Loader()->PrintAST(stream, "  ");
        std::string text = ov3ctest::ReadAll(file);
        std::fclose(file);
        return text;
      }());
}

TEST(OV3CLoader, MissingFirstFileGivesOneOpenErrorAndNoParseError) {
  FrontEnd frontEnd;
  std::string missing = ov3ctest::TestFolder() + "/absent.ov";
  EXPECT_EQ(1, frontEnd.Parse({missing}));
  EXPECT_EQ("Parse error: unable to open file \"" + missing + "\": No such file or directory\n",
            frontEnd.Errors());
  // No file was read, so there is no tree at all. In the next test a file read before the failure
  // leaves one.
  EXPECT_EQ(nullptr, frontEnd.Root());
}

TEST(OV3CLoader, UnopenableFileEndsTheTokenStream) {
  FrontEnd frontEnd;
  std::string first = WriteSource("a.ov", "block A end\n");
  std::string missing = ov3ctest::TestFolder() + "/absent.ov";
  std::string third = WriteSource("c.ov", "block C end\n");
  // The second entry fails, so c.ov is not reached although it exists. The result is 1, yet the
  // tree of a.ov is kept.
  EXPECT_EQ(1, frontEnd.Parse({first, missing, third}));
  EXPECT_EQ("Parse error: unable to open file \"" + missing + "\": No such file or directory\n",
            frontEnd.Errors());
  EXPECT_EQ(first, ListText(frontEnd.Opened()));
  // The single branch under the root is the block of a.ov; a second branch would mean that c.ov
  // had been parsed.
  EXPECT_EQ("0(6(85(90)))", ov3ctest::Shape(frontEnd.Root()));
}

TEST(OV3CLoader, FileIsFoundUnderTheSecondIncludeFolderAndNamedWithIt) {
  FrontEnd frontEnd;
  std::string folder = ov3ctest::TestFolder();
  WriteSource("one/other.ov", "block O end\n");
  WriteSource("two/m.ov", "block B\n  Boolean b\nend\n");
  frontEnd.AddFolder(folder + "/one");
  // One folder is given without a closing slash and the other with one; both must join to a path
  // with a single slash, here "/two/m.ov".
  frontEnd.AddFolder(folder + "/two/");
  EXPECT_EQ(1, frontEnd.Parse({"m.ov"}));
  EXPECT_EQ(folder + "/two/m.ov", ListText(frontEnd.Opened()));
  EXPECT_EQ("Parse error in file \"" + folder + "/two/m.ov\" at line 3: syntax error\n",
            frontEnd.Errors());
}

TEST(OV3CLoader, MissingFileWithTwoFoldersIsNamedOnceAsQueued) {
  FrontEnd frontEnd;
  std::string folder = ov3ctest::TestFolder();
  frontEnd.AddFolder(folder + "/one");
  frontEnd.AddFolder(folder + "/two");
  EXPECT_EQ(1, frontEnd.Parse({"nowhere.ov"}));
  EXPECT_EQ("Parse error: unable to open file \"nowhere.ov\": No such file or directory\n",
            frontEnd.Errors());
}

// The reason told is the one of the place that holds the file, when one does: a folder found
// under an include folder says more than the name missing where it was given.
TEST(OV3CLoader, UnopenableFileIsToldWithTheReasonOfThePlaceThatHoldsIt) {
  std::string folder = ov3ctest::TestFolder();
  std::filesystem::create_directories(folder + "/two/part.ov");
  for (bool prePass : {true, false}) {
    SCOPED_TRACE(prePass ? "pre-pass" : "parse");
    FrontEnd frontEnd;
    // Folder one comes first and does not hold part.ov, so a lookup that kept its first reason
    // would tell "No such file or directory" instead of the directory found in folder two.
    frontEnd.AddFolder(folder + "/one/");
    frontEnd.AddFolder(folder + "/two/");
    EXPECT_EQ(1, prePass ? frontEnd.PreParse({"part.ov"}) : frontEnd.Parse({"part.ov"}));
    EXPECT_EQ(std::string(prePass ? "PreParse" : "Parse") +
                  " error: unable to open file \"part.ov\": Is a directory\n",
              frontEnd.Errors());
  }
}

// The driver's chain: include pre-pass, then the main parse only when the pre-pass succeeded.
TEST(OV3CLoader, BadInputGivesItsMessageAndFails) {
  // prePass is the code expected from the pre-pass, and message is a fragment of the log, because
  // the full text can hold the fixture's path.
  struct Case {
    const char* name;
    std::string file;
    int prePass;
    const char* message;
  };
  // A syntax error or an illegal character passes the pre-pass with 0 and is left to the main
  // parse, while an unterminated comment or string already stops the pre-pass.
  const Case cases[] = {
      {"missing file", DataFile("no_such_model.ov"), 1,
       "PreParse error: unable to open file \""},
      {"missing include", DataFile("missing_include.ov"), 1,
       "PreParse error: unable to open file \"no_such_file.ov\": No such file or directory\n"},
      {"syntax error", DataFile("syntax_error.ov"), 0, "\" at line 5: syntax error\n"},
      {"illegal character", DataFile("illegal_character.ov"), 0,
       "\" at line 4: Illegar char '$'.\n"},
      {"unterminated comment", DataFile("unterminated_comment.ov"), 1,
       "\" at line 6: \tUnterminated comment.\n"},
      {"unterminated string", DataFile("unterminated_string.ov"), 1,
       "\" at line 5: \tUnterminated string.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEnd frontEnd;
    int prePass = frontEnd.PreParse({c.file});
    EXPECT_EQ(c.prePass, prePass);
    if (prePass == 0) {
      EXPECT_EQ(1, frontEnd.RunParse());
    }
    std::string errors = frontEnd.Errors();
    EXPECT_NE(std::string::npos, errors.find(c.message)) << errors;
    // "Parse error" also occurs inside "PreParse error", at position 3, so the check asks for
    // position 0 and not for mere presence.
    EXPECT_EQ(0u, errors.find(prePass ? "PreParse error" : "Parse error")) << errors;
  }
}

TEST(OV3CLoader, RandomBytesFailWithoutCrashOrHang) {
  for (std::uint32_t seed : {1u, 7u, 2026u}) {
    SCOPED_TRACE(seed);
    std::string bytes;
    std::uint32_t state = seed;
    for (int i = 0; i < 20000; ++i) {
      // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same bytes in every run. The
      // top byte is used because the low bits of such a generator repeat after short periods.
      state = state * 1664525u + 1013904223u;
      bytes += static_cast<char>(state >> 24);
    }
    FrontEnd frontEnd;
    std::string path = WriteSource("random.ov", bytes);
    int prePass = frontEnd.PreParse({path});
    // Either pass may be the one that rejects the bytes; a failed pre-pass counts as 1 and the
    // main parse is then skipped.
    int parse = prePass == 0 ? frontEnd.RunParse() : 1;
    EXPECT_EQ(1, parse);
    EXPECT_NE(std::string::npos, frontEnd.Errors().find("arse error"));
  }
}

// No Orvane text holds a NUL byte: wherever it stands (code, comment, string, a device that
// never ends), it is a syntax error at its line and the input ends there, the files after it
// unread; in the pre-pass as in the main parse.
TEST(OV3CLoader, NulByteIsASyntaxErrorThatEndsTheInput) {
  struct Case {
    const char* name;
    std::string text;  // empty: /dev/zero itself
    int line;
  };
  const Case cases[] = {
      {"code", std::string("block A\n  Boolean b\n  ") + '\0' + "\nend\n", 3},
      {"line comment", std::string("// one\n//") + '\0' + "\nblock A end\n", 2},
      {"block comment", std::string("/*\n\n") + '\0' + "*/ block A end\n", 3},
      {"string", std::string("include \"a") + '\0' + "\"\n", 1},
      {"device", "", 1},
  };
  std::string after = WriteSource("after.ov", "block B end\n");
  for (const Case& c : cases) {
    const std::string file = c.text.empty() ? "/dev/zero" : WriteSource("nul.ov", c.text);
    const std::string message =
        "error in file \"" + file + "\" at line " + std::to_string(c.line) +
        ": syntax error: NUL character.\n";
    {
      SCOPED_TRACE(std::string(c.name) + ", pre-pass");
      FrontEnd frontEnd;
      EXPECT_EQ(1, frontEnd.PreParse({file, after}));
      EXPECT_EQ("PreParse " + message, frontEnd.Errors());
    }
    {
      SCOPED_TRACE(std::string(c.name) + ", parse");
      FrontEnd frontEnd;
      EXPECT_EQ(1, frontEnd.Parse({file, after}));
      EXPECT_EQ("Parse " + message, frontEnd.Errors());
      // after.ov is queued second and exists, but it must not even be opened.
      EXPECT_EQ(file, ListText(frontEnd.Opened()));
    }
  }
}

TEST(OV3CLoader, NullEntryInAFileListIsAnOpenError) {
  {
    FrontEnd frontEnd;
    // The null is put straight into the list because Parse takes strings. With no name to quote,
    // the message takes a form of its own.
    frontEnd.ToParse()->InsertItemLast(nullptr);
    EXPECT_EQ(1, frontEnd.RunParse());
    EXPECT_EQ("Parse error: unable to open a file\n", frontEnd.Errors());
  }
  {
    FrontEnd frontEnd;
    frontEnd.PreLoader()->GetListOfFileNamesToPreParse()->InsertItemLast(nullptr);
    EXPECT_EQ(1, frontEnd.PreLoader()->ParseInputFiles());
    EXPECT_EQ("PreParse error: unable to open a file\n", frontEnd.Errors());
  }
}
