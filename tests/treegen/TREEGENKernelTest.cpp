// Driver: observers made flow variables computed by the assertion, whatever its kind.
#include "treegen/TREEGENKernel.h"

#include <gtest/gtest.h>

#include <string>

#include "gtscore/GTSAttribute.h"
#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSInstructionManager.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "gtscore/GTSConstant.h"
#include "tests/treegen/TreegenTestSupport.h"
#include "utility/UTArray.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

using treegentest::LoadModel;

namespace {

// Looks a variable up by its name in the model's tree. A null result stays null through the cast,
// which is what lets a caller test for a variable that was not made.
GTSVariable* Variable(GTSModel& model, char const* name) {
  UTString key(name);
  return static_cast<GTSVariable*>(
      model.GetVariables()->LookForItem(GTSTypedElement::CompareToName, &key));
}

// The names of the variables assigned by the instructions of a block, in order.
std::string Assigned(GTSInstruction& block) {
  std::string names;
  UTList* instructions = block.GetInstructions();
  // UTList positions start at 1, hence the inclusive bound. A block with a null list yields the
  // empty string.
  for (int i = 1; instructions && i <= instructions->GetItemNumber(); ++i) {
    auto* instruction = static_cast<GTSInstruction*>(instructions->GetNthItem(i));
    if (!names.empty()) names += ' ';
    // The reference is followed without a check, so the block may hold only instructions that
    // carry one; a nested block or a skip does not belong here.
    names += instruction->GetVariableReference()->GetVariable()->GetName().ToCString();
  }
  return names;
}

}  // namespace

TEST(TREEGENKernel, ObserversBecomeFlowVariablesOfTheAssertion) {
  // A block assertion gets the observers' assignments at its end; an observer without
  // expression is a variable without assignment.
  auto model = LoadModel("observers_block.xml");
  ASSERT_TRUE(model);
  GTSInstruction* block = model->GetInitialisations();
  ASSERT_TRUE(block->IsBlock() || block->IsFixPoint());
  // Taken before the transformation, because the identifiers expected below continue from this
  // count.
  int variables = model->GetVariableNumber();
  ASSERT_EQ(0, TREEGENKernel::TransformObservers(*model));
  // An assertion that is already a block is extended in place, so the pointer stays the same,
  // unlike in the wrapping test below.
  EXPECT_EQ(block, model->GetInitialisations());
  EXPECT_EQ("system outA outB down", Assigned(*block));
  GTSVariable* down = Variable(*model, "down");
  GTSVariable* silent = Variable(*model, "silent");
  ASSERT_TRUE(down && silent);
  EXPECT_FALSE(down->IsStateVariable());
  // With n variables beforehand, identifiers 0 to n-1 are in use, so the two observers get n and
  // n+1.
  EXPECT_EQ(variables, down->GetId());
  EXPECT_EQ(variables + 1, silent->GetId());
  // The lookup by identifier must lead to the same object as the lookup by name.
  EXPECT_EQ(silent, model->GetVariable(variables + 1));
  EXPECT_EQ(2, model->GetObserverNumber());
}

TEST(TREEGENKernel, SkipOrAssignmentAssertionIsWrappedInABlock) {
  for (bool assignment : {false, true}) {
    SCOPED_TRACE(assignment ? "assignment" : "skip");
    auto model = LoadModel("parallel.xml");
    ASSERT_TRUE(model);
    GTSInstruction* old = model->GetInstructions()->CreateSkip();
    if (assignment) {
      // A flow variable of its own, assigned by the lone assertion.
      GTSVariable* flow = new GTSVariable(UTString("f"), 1, model->GetVariableNumber(),
                                          new UTAVLTree(GTSAttribute::CompareByName), false,
                                          UTString(""));
      // The variable goes into the tree searched by name and into the array indexed by identifier;
      // both must agree.
      model->GetVariables()->InsertItem(flow);
      model->GetVariablesAsArray()->SetCell(flow->GetId(), flow);
      old = model->GetInstructions()->CreateAssignment(new GTSVariableReference(*flow),
                                                       new GTSConstant(UTVariant(true)));
    }
    // The initialisations, the assertion and every transition share one instruction, so the test
    // can see whether each holder is redirected to the new block.
    model->SetInitialisations(old);
    model->SetAssertion(old);
    for (int i = 0; i < model->GetTransitionNumber(); ++i) {
      static_cast<GTSTransition*>(model->GetTransitions()->GetCell(i))->SetAssertion(old);
    }
    ASSERT_EQ(0, TREEGENKernel::TransformObservers(*model));
    GTSInstruction* made = model->GetInitialisations();
    ASSERT_NE(old, made);
    EXPECT_STREQ("Assertion", made->GetName().ToCString());
    // The lone assignment stays ahead of the observer's, giving "f down"; a skip contributes no
    // name, giving "down".
    EXPECT_EQ(assignment ? "f down" : "down", Assigned(*made));
    // The transitions compute the observers after their action too.
    auto* transition = static_cast<GTSTransition*>(model->GetTransitions()->GetCell(0));
    EXPECT_EQ(made, transition->GetAssertion());
  }
}

TEST(TREEGENKernel, ModelWithoutAssertionIsRefused) {
  auto model = LoadModel("e2e/no_assertion.xml");
  ASSERT_TRUE(model);
  int variables = model->GetVariableNumber();
  EXPECT_EQ(1, TREEGENKernel::TransformObservers(*model));
  // A refusal must leave the model without half-added observer variables.
  EXPECT_EQ(variables, model->GetVariableNumber());
}
