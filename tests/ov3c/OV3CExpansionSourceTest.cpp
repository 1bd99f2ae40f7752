// Tests of the check and the expansion on models read from Orvane sources through the front
// end, one fixture per behaviour.
#include <string>

#include <gtest/gtest.h>

#include "ov3c/compiler/OV3CChecker.h"
#include "ov3c/compiler/OV3CReplaceElements.h"
#include "ov3c/frontend/OV3CASTMemoryProcessor.h"
#include "ov3c/frontend/OV3CModelGenerator.h"
#include "tests/ov3c/OV3CExpandTestSupport.h"
#include "tests/ov3c/OV3CSyntaxTestSupport.h"

using namespace ov3cexpand;

namespace {

// Reads one fixture into a model (factories and messenger from the environment), checks it and,
// when the check passes, expands it. The messages keep the fixture's full path.
class Compilation {
public:
  // Each stage runs only if the one before returned 0; later results then keep -1. An Environment
  // must already exist, since the stages use its factories and messenger.
  explicit Compilation(const std::string& fixture) : m_Path(DataFile(fixture)) {
    m_Read = m_FrontEnd.Parse({m_Path});
    if (m_Read == 0) {
      OV3CASTMemoryProcessor processor;
      // Parsing, processing and generation share m_Read, so Read() gives the result of the first
      // of them that failed.
      m_Read = processor.ProcessAST(*m_FrontEnd.Loader()->GetASTFactory());
    }
    if (m_Read == 0) {
      OV3CModelGenerator generator;
      m_Read = generator.GenerateOVModel(m_Model, UTString(""));
    }
    // Should generation return 0 without a model, Read() is 0 but Check() stays -1, so a test
    // asserting both stops before Main() is used.
    if (m_Read != 0 || !m_Model) return;
    m_Check = OV3CChecker::CheckOV3Model(*m_Model);
    // Expansion rewrites the model in place: what Main() leads to afterwards is the expanded form.
    if (m_Check == 0) m_Expand = OV3CReplaceElements(*m_Model).ReplaceElements();
  }
  // The model is owned here; deleting null after a failed read does nothing.
  ~Compilation() { delete m_Model; }
  Compilation(const Compilation&) = delete;
  Compilation& operator=(const Compilation&) = delete;

  int Read() const { return m_Read; }
  int Check() const { return m_Check; }
  int Expand() const { return m_Expand; }
  // Dereferences the model unchecked, so call it only after Read() and Check() were asserted to be
  // 0.
  OV3StructuralNode* Main() const { return m_Model->GetMainElement(); }
  const std::string& Path() const { return m_Path; }

private:
  std::string m_Path;
  ov3ctest::FrontEnd m_FrontEnd;
  OV3Model* m_Model = nullptr;
  // -1 marks a stage that was not reached, as distinct from 0 for success.
  int m_Read = -1;
  int m_Check = -1;
  int m_Expand = -1;
};

std::string Assertion(OV3StructuralNode* node, int position) {
  return Text(static_cast<OV3Instruction*>(node->GetAssertion()->GetNthItem(position)));
}

}  // namespace

TEST(OV3CExpansionSource, ArgumentsAreSubstitutedAllAtOnce) {
  Environment environment;
  Compilation run("simultaneous_arguments.ov");
  ASSERT_EQ(0, run.Read());
  ASSERT_EQ(0, run.Check());
  EXPECT_EQ(0, run.Expand());
  // With a body such as add(x, y) and the arguments y and 1.0, replacing one after the other would
  // turn the new y into 1.0 as well and give add(1.0, 1.0).
  EXPECT_EQ("r := add(y, 1.0)", Assertion(run.Main(), 1));
}

TEST(OV3CExpansionSource, RecursiveOperatorsAreReported) {
  Environment environment;
  Compilation run("recursive_operator.ov");
  ASSERT_EQ(0, run.Read());
  // The check accepts the recursion; it is the expansion that reports it.
  ASSERT_EQ(0, run.Check());
  EXPECT_EQ(1, run.Expand());
  // Located at the operator's declaration, wherever the front end puts it.
  const std::string messages = environment.Messages();
  // Position 0 means that the log begins with this message.
  EXPECT_EQ(0u, messages.find("Error in File \"" + run.Path() + "\" at line "));
  EXPECT_NE(std::string::npos,
            messages.find(":\n\tThe operator \"f\" calls itself, directly or through other "
                          "operators.\n"));
}

TEST(OV3CExpansionSource, ClassCyclesAreReported) {
  Environment environment;
  Compilation run("class_cycle.ov");
  ASSERT_EQ(0, run.Read());
  // This is the checker's return value, not a number of messages: the log compared below holds
  // exactly one.
  EXPECT_EQ(4, run.Check());
  EXPECT_EQ("Error in File \"" + run.Path() +
                "\" at line 6:\n\tRecursive use of the class \"A\" instantiated as \"a\".\n",
            environment.Messages());
}

TEST(OV3CExpansionSource, NestedEmbedsAndObserversAreRewritten) {
  Environment environment;
  Compilation run("nested_embeds.ov");
  ASSERT_EQ(0, run.Read());
  ASSERT_EQ(0, run.Check());
  EXPECT_EQ(0, run.Expand());
  OV3Block* outer = Named<OV3Block>(run.Main()->GetDeclaredBlocks(), "outer");
  ASSERT_NE(nullptr, outer);
  EXPECT_EQ("seen := owner.shared.ok", Assertion(outer, 1));
  EXPECT_EQ("owner.shared.ok", Text(Named<OV3Observer>(outer->GetObservers(), "o")->GetExpression()));
  OV3Block* inner = Named<OV3Block>(outer->GetDeclaredBlocks(), "inner");
  ASSERT_NE(nullptr, inner);
  // Each "owner." climbs one block. The inner block lies one deeper than outer, so the same target
  // needs "owner.owner." here and a single "owner." above.
  EXPECT_EQ("copy := and(owner.owner.shared.ok, owner.seen)", Assertion(inner, 1));
  EXPECT_EQ("", environment.Messages());
}

TEST(OV3CExpansionSource, ClonesAndFunctionsAreExpanded) {
  Environment environment;
  Compilation run("clones_and_functions.ov");
  ASSERT_EQ(0, run.Read());
  ASSERT_EQ(0, run.Check());
  EXPECT_EQ(0, run.Expand());
  // The function call has been replaced by its body as a block.
  EXPECT_EQ("{ a := false; b := false }", Assertion(run.Main(), 1));
  EXPECT_EQ("pump,spare", Names(run.Main()->GetDeclaredBlocks()));
  OV3Block* spare = Named<OV3Block>(run.Main()->GetDeclaredBlocks(), "spare");
  EXPECT_EQ("0.002", Text(Named<OV3Parameter>(spare->GetParameters(), "lambda")->GetExpression()));
  OV3Variable* working = Named<OV3Variable>(spare->GetVariables(), "working");
  EXPECT_EQ("false",
            Text(Named<OV3Attribute>(working->GetAttributes(), "init")->GetExpression()));
  // The clone has become a declared block, and its declaration is gone from the list.
  EXPECT_TRUE(run.Main()->GetClones()->IsEmpty());
  EXPECT_EQ("", environment.Messages());
}
