// Partition into parts and glue: grouping of transitions, part numbering, glue variables and
// assertion, part-local identifiers, and the trace of a composed model.
#include "treegen/TREEGENPartitionBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gtscore/GTSEvent.h"
#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSTypedElement.h"
#include "gtscore/GTSVariable.h"
#include "gtsengine/GTSExecutionContext.h"
#include "treegen/TREEGENComposedModel.h"
#include "treegen/TREEGENComposedModelOptimizer.h"
#include "treegen/TREEGENComposedModelPrinter.h"
#include "treegen/TREEGENPart.h"
#include "treegen/TREEGENReachGraphVertexAttribute.h"
#include "tests/treegen/TreegenTestSupport.h"
#include "utility/UTArray.h"
#include "utility/UTAVLTree.h"
#include "utility/UTBitSet.h"
#include "utility/UTIdentifier.h"
#include "utility/UTVariant.h"

using treegentest::Explore;
using treegentest::LoadModel;
using treegentest::StringWriter;

namespace {

std::string Names(UTAVLTree* tree) {
  std::string names;
  if (!tree) return names;
  UTAVLTreeCursor cursor(*tree);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    if (!names.empty()) names += ' ';
    names += static_cast<GTSTypedElement*>(cursor.GetItem())->GetName().ToCString();
  }
  return names;
}

std::string EventNames(UTAVLTree* tree) {
  std::string names;
  UTAVLTreeCursor cursor(*tree);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    if (!names.empty()) names += ' ';
    names += static_cast<GTSEvent*>(cursor.GetItem())->GetName().ToCString();
  }
  return names;
}

TREEGENPart* PartOf(TREEGENComposedModel& composed, int i) {
  return static_cast<TREEGENPart*>(composed.GetParts()->GetCell(i));
}

}  // namespace

TEST(TREEGENPartitionBuilder, PartsAndGlueOfModels) {
  struct Case {
    char const* name;
    std::vector<std::string> partVariables;  // by part number
    std::string glueVariables;
    char const* glueAssertion;  // name of the glue's assertion, "" for the skip
  };
  Case const cases[] = {
      // The part holding the last transition is Part_0.
      {"parallel.xml", {"B.failed", "A.failed"}, "", ""},
      {"two_of_three.xml", {"C.failed", "B.failed", "A.failed"}, "", ""},
      // The common-cause transition binds both pumps; every flow variable is glue.
      {"pumps.xml",
       {"P1.status P2.status"},
       "P1.input P1.output P2.input P2.output source supplied",
       "GlueAssertion"},
      // Both guards read f, which depends on a: one part, although the transitions assign
      // different state variables; g is read by no transition.
      {"shared_flow.xml", {"a b f"}, "g", "GlueAssertion"},
      {"shared_event.xml", {"y", "x"}, "", ""},
      // The delay Dirac(ite(m, 0, 1)) reads m: the mode switch and go share a part.
      {"dirac_mode.xml", {"m x"}, "", ""},
      // No transition, no part: every variable is glue.
      {"no_transitions.xml", {}, "f x", "GlueAssertion"},
      {"no_variables.xml", {""}, "", ""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = LoadModel(c.name);
    ASSERT_TRUE(model);
    TREEGENPartitionBuilder builder;
    TREEGENComposedModel* composed = nullptr;
    ASSERT_EQ(0, builder.Partition(*model, composed));
    ASSERT_TRUE(composed);
    EXPECT_EQ(static_cast<int>(c.partVariables.size()), composed->GetPartNumber());
    for (int i = 0; i < composed->GetPartNumber() && i < (int)c.partVariables.size(); ++i) {
      TREEGENPart* part = PartOf(*composed, i);
      ASSERT_TRUE(part);
      EXPECT_EQ("Part_" + std::to_string(i), part->GetName().ToCString());
      EXPECT_EQ(c.partVariables[i], Names(part->GetVariables()));
    }
    GTSModel* glue = composed->GetGlue();
    ASSERT_TRUE(glue);
    EXPECT_EQ(c.glueVariables, Names(glue->GetVariables()));
    EXPECT_STREQ(c.glueAssertion, glue->GetInitialisations()->GetName().ToCString());
    EXPECT_EQ(model->GetVariableNumber(), composed->GetVariableNumber());
    delete composed;
  }
}

TEST(TREEGENPartitionBuilder, PartsRenumberTheirVariablesAndEvents) {
  auto model = LoadModel("pumps.xml");
  ASSERT_TRUE(model);
  TREEGENPartitionBuilder builder;
  TREEGENComposedModel* composed = nullptr;
  ASSERT_EQ(0, builder.Partition(*model, composed));
  TREEGENPart* part = PartOf(*composed, 0);
  EXPECT_EQ("P1.failure P1.repair P2.failure P2.repair ccf", EventNames(part->GetEvents()));
  // Variables in name order get 0, 1 ... and remember their model-wide identifiers.
  UTArray* variables = composed->GetArrayOfVariables();
  for (int k = 0; k < 2; ++k) {
    GTSVariable* variable = part->GetVariable(k);
    ASSERT_TRUE(variable);
    EXPECT_EQ(k, variable->GetId());
    EXPECT_EQ(variable, variables->GetCell(part->GetVariableID(k)));
  }
  // Every part transition runs the part's assertion (no flow variable here: the skip).
  auto* transition = static_cast<GTSTransition*>(part->GetTransitions()->GetCell(0));
  EXPECT_EQ(part->GetInitialisations(), transition->GetAssertion());
  EXPECT_EQ(0, composed->ResetVariablesID());
  for (int i = 0; i < variables->GetSize(); ++i) {
    if (variables->GetCell(i)) {
      EXPECT_EQ(i, static_cast<GTSVariable*>(variables->GetCell(i))->GetId());
    }
  }
  delete composed;
}

TEST(TREEGENPartitionBuilder, SharedEventIsFiredUnderItsPartLocalIdentifier) {
  // a and e set x, e sets y: the event e labels transitions of both parts. The part of y is
  // created first and the part of x renumbers e after it.
  auto model = LoadModel("shared_event.xml");
  ASSERT_TRUE(model);
  TREEGENPartitionBuilder builder;
  TREEGENComposedModel* composed = nullptr;
  ASSERT_EQ(0, builder.Partition(*model, composed));
  ASSERT_EQ(2, composed->GetPartNumber());
  TREEGENPart* part = PartOf(*composed, 0);
  ASSERT_EQ("y", Names(part->GetVariables()));
  part->RestoreIdentifiers();
  auto graph = Explore(*part);
  ASSERT_TRUE(graph);
  ASSERT_EQ(0, graph->Decorate(part->GetEventNumber()));
  auto* events = part->GetArrayOfEvents();
  ASSERT_EQ("e", std::string(static_cast<GTSEvent*>(events->GetCell(0))->GetName().ToCString()));
  int checked = 0;
  UTAVLTreeCursor cursor(*graph->GetVertexAttributes());
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    auto* state = static_cast<TREEGENReachGraphVertexAttribute*>(cursor.GetItem());
    UTVariant y;
    state->GetExecutionContext()->GetValue(0, y);
    ASSERT_EQ(1, state->GetBitSets()->GetItemNumber());
    auto* set = static_cast<UTBitSet*>(state->GetBitSets()->GetFirstItem());
    // y = true exactly under e.
    EXPECT_EQ(y.Equals(true), set->Test(0));
    ++checked;
  }
  EXPECT_EQ(2, checked);
  delete composed;
}

TEST(TREEGENPartitionBuilder, TransitionWithoutGuardFails) {
  auto model = LoadModel("shared_event.xml");
  ASSERT_TRUE(model);
  auto* first = static_cast<GTSTransition*>(model->GetTransitions()->GetCell(0));
  auto* broken = new GTSTransition(first->GetEvent(), nullptr, first->GetAction(), nullptr);
  broken->SetId(3);
  model->GetTransitions()->SetCell(3, broken);
  TREEGENPartitionBuilder builder;
  TREEGENComposedModel* composed = nullptr;
  EXPECT_EQ(1, builder.Partition(*model, composed));
  EXPECT_EQ(nullptr, composed);
}

TEST(TREEGENPartitionBuilder, OptimisedGlueAndTraceOfTheComposedModel) {
  auto model = LoadModel("shared_flow.xml");
  ASSERT_TRUE(model);
  TREEGENPartitionBuilder builder;
  TREEGENComposedModel* composed = nullptr;
  ASSERT_EQ(0, builder.Partition(*model, composed));
  TREEGENComposedModelOptimizer optimizer;
  EXPECT_EQ(0, optimizer.Optimize(*composed));
  EXPECT_TRUE(composed->GetGlue()->GetIsOptimizedAssertion());
  StringWriter writer;
  TREEGENComposedModelPrinter printer;
  EXPECT_EQ(0, printer.PrintComposedGTSModel(*composed, writer));
  EXPECT_EQ(0u, writer.text.find("composed_gts SharedFlow\n"));
  EXPECT_NE(std::string::npos, writer.text.find("Part_0"));
  EXPECT_NE(std::string::npos, writer.text.find("Assertion_0"));
  EXPECT_EQ(std::string::npos, writer.text.find("Part_1"));
  ASSERT_GE(writer.text.size(), 4u);
  EXPECT_EQ("end\n", writer.text.substr(writer.text.size() - 4));
  delete composed;
}
