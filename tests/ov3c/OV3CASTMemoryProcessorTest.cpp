// Tests of the syntax-tree pre-pass: which names it records, the shape checks of its second
// pass, and the located report of a switch without any case.
#include "ov3c/frontend/OV3CASTMemoryProcessor.h"

#include <string>

#include <gtest/gtest.h>

#include "ov3c/frontend/OV3CDataMemory.h"
#include "ov3c/frontend/OV3CMessenger.h"
#include "tests/ov3c/OV3CSyntaxTestSupport.h"
#include "utility/UTAVLTree.h"

using ov3ctest::FrontEnd;
using ov3ctest::WriteSource;

namespace {

// Parses small sources, runs the syntax-tree pre-pass on the result and checks its return code,
// its log and the names it leaves in the grammar manager's data memory. A FrontEnd has to exist
// and, except for the empty-tree case, to have parsed a source before RunPrePass is called. The
// names are read from the data memory afterwards, joined with commas in tree order by the helper
// below.
std::string Names(UTAVLTree* tree) {
  std::string text;
  UTAVLTreeCursor cursor(tree);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    if (!text.empty()) text += ",";
    text += static_cast<UTString*>(cursor.GetItem())->ToCString();
  }
  return text;
}

// Runs the pre-pass with the messenger writing to a log file; returns the result and the log.
int RunPrePass(FrontEnd& frontEnd, std::string& log) {
  std::string path = ov3ctest::TestFolder() + "/messages.log";
  // The messenger is a shared instance: it must be set up before Get is used, and it is taken down
  // before the log is read, when it can write no more to it.
  OV3CMessenger::SetUp();
  OV3CMessenger::Get()->SetLogStream(path.c_str());
  OV3CASTMemoryProcessor processor;
  int result = processor.ProcessAST(*frontEnd.Loader()->GetASTFactory());
  OV3CMessenger::TearDown();
  log = ov3ctest::ReadFile(path);
  return result;
}

}  // namespace

TEST(OV3CASTMemoryProcessor, RecordsParameterAndVariableNamesOfBlocksAndClasses) {
  FrontEnd frontEnd;
  std::string path = WriteSource(
      "m.ov",
      "domain D { u, v }\n"
      "class K Real k; end\n"
      "block A parameter Real p = 1.0; Boolean a1, a2; D d; K k1; end\n"
      "class C parameter Integer p = 2; state Integer s; block N Real n; end end\n");
  ASSERT_EQ(0, frontEnd.Parse({path}));
  std::string log;
  EXPECT_EQ(0, RunPrePass(frontEnd, log));
  EXPECT_EQ("", log);
  OV3CDataMemory* memory = OV3CGrammarManager::Get()->GetDataMemory();
  // Names are not made unique: the parameter p of block A and the p of class C both stay.
  EXPECT_EQ("p,p", Names(memory->GetParameterNames()));
  // The class instance k1 is left out, while the domain variable d is kept; k, n and s show that
  // classes and a block nested in a class are searched too. The domain values u and v are not
  // variables.
  EXPECT_EQ("a1,a2,d,k,n,s", Names(memory->GetVariableNames()));
}

TEST(OV3CASTMemoryProcessor, EmptyTreeGivesFiveWithoutTouchingTheTrees) {
  FrontEnd frontEnd;
  std::string log;
  EXPECT_EQ(5, RunPrePass(frontEnd, log));
  EXPECT_TRUE(OV3CGrammarManager::Get()->GetDataMemory()->GetVariableNames()->IsEmpty());
}

TEST(OV3CASTMemoryProcessor, SwitchWithoutCaseIsReportedAtItsLocation) {
  struct Case {
    const char* name;
    const char* file;
    const char* text;
    // Line the report must name, counted in the data file.
    int line;
  };
  const Case cases[] = {
      {"instruction", "switch_without_case.ov", "switch instruction without any case.\n", 6},
      {"expression", "switch_expression_without_case.ov",
       "switch expression without any case.\n", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEnd frontEnd;
    std::string file = ov3ctest::DataFile(c.file);
    // The grammar accepts a switch without a case, so the parse succeeds and the error comes from
    // the pre-pass alone.
    ASSERT_EQ(0, frontEnd.Parse({file}));
    std::string log;
    EXPECT_EQ(1, RunPrePass(frontEnd, log));
    EXPECT_EQ("Error in File \"" + file + "\" at line " + std::to_string(c.line) + ":\n\t" +
                  c.text,
              log);
  }
}

TEST(OV3CASTMemoryProcessor, WellFormedTransitionsAndAssertionsPass) {
  FrontEnd frontEnd;
  // The source puts the checked shapes side by side: guarded members joined by |, nested if and
  // else, a call, a switch expression inside a switch instruction. The function f and the variable
  // y are declared nowhere, which passes because names are not checked at this stage.
  std::string path = WriteSource(
      "m.ov",
      "block B\n"
      "  Integer x; Boolean b; event e;\n"
      "  transition t: b and x > 1 -> if b then x := 1; else { x := 2; f(x); } | !e & x < 2 -> skip;\n"
      "  assertion\n"
      "    switch { case b: x := 1; default: x := switch { case b: 1 default: 2 }; }\n"
      "    x :=: y;\n"
      "end\n");
  ASSERT_EQ(0, frontEnd.Parse({path}));
  std::string log;
  EXPECT_EQ(0, RunPrePass(frontEnd, log));
  EXPECT_EQ("", log);
}

TEST(OV3CASTMemoryProcessor, FunctionsAreCheckedOnlyWhenASymbolVariableWasBuilt) {
  for (bool symbolVariable : {false, true}) {
    SCOPED_TRACE(symbolVariable);
    FrontEnd frontEnd;
    // A default branch does not count as a case, so this switch is faulty, but inside a function
    // it is reported only when the flag is set.
    std::string path = WriteSource(
        "m.ov", "function F(Integer i)\n  switch { default: skip; }\nend\nblock B end\n");
    ASSERT_EQ(0, frontEnd.Parse({path}));
    // Set by hand after the parse, so that the pre-pass sees the value under test whatever the
    // parse left there.
    OV3CGrammarManager::Get()->GetDataMemory()->SetHasSymbolVariable(symbolVariable);
    std::string log;
    EXPECT_EQ(symbolVariable ? 1 : 0, RunPrePass(frontEnd, log));
    EXPECT_EQ(symbolVariable ? "Error in File \"" + path +
                                   "\" at line 2:\n\tswitch instruction without any case.\n"
                             : "",
              log);
  }
}
