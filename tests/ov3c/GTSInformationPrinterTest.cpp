// Tests of the GTS count printer on a small hand-built GTS model.
#include "ov3c/compiler/GTSInformationPrinter.h"

#include <string>

#include <gtest/gtest.h>

#include "gtscore/GTSConstant.h"
#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSInstructionManager.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSTypedElement.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "tests/ov3c/OV3CPrinterTestSupport.h"
#include "utility/UTArray.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTVariant.h"

namespace {

// Two state variables and one flow variable; the assertion is built by the caller.
struct SmallModel {
  // Builds the parts by hand in the form GTSModel takes them. The boolean sets x and y apart from
  // f: the first two are counted as init, the last as reset, which gives the 2 and 1 in Expected.
  SmallModel() {
    variables = new UTAVLTree(GTSTypedElement::CompareByName);
    x = new GTSVariable("x", 1, 1, nullptr, true, "");
    y = new GTSVariable("y", 1, 2, nullptr, true, "");
    f = new GTSVariable("f", 1, 3, nullptr, false, "");
    variables->InsertItem(x);
    variables->InsertItem(y);
    variables->InsertItem(f);
    manager = new GTSInstructionManager();
  }
  // The assigned value does not matter to the tests; what counts is that each call yields one more
  // assignment instruction.
  GTSInstruction* Assign(GTSVariable* v) {
    return manager->CreateAssignment(new GTSVariableReference(*v),
                                     new GTSConstant(UTVariant(true)));
  }
  // Wraps the variables and the given assertion in a model whose other collections are empty,
  // hence the zeros in Expected. The model is local and receives the very pointers of this struct,
  // so each test builds its own SmallModel and prints once.
  std::string Print(GTSInstruction* assertion) {
    GTSModel model(new UTAVLTree(GTSTypedElement::CompareByName), variables,
                   new UTAVLTree(GTSTypedElement::CompareByName),
                   new UTAVLTree(GTSTypedElement::CompareByName),
                   new UTAVLTree(GTSTypedElement::CompareByName), manager, assertion,
                   new UTArray());
    return ov3cprintertest::Printed(
        [&](UTStreamWriter& writer) { GTSInformationPrinter::PrintGTSInformation(writer, model); });
  }
  UTAVLTree* variables;
  GTSVariable* x;
  GTSVariable* y;
  GTSVariable* f;
  GTSInstructionManager* manager;
};

// Only the number of assignments differs between the tests; the rest of the text is fixed by the
// variables of SmallModel.
std::string Expected(int assignments) {
  return "  GTS model information:\n    Variable(s): 2 init(s) and 1 reset(s)\n"
         "    Parameter(s): 0\n    Event(s): 0\n    Transition(s): 0\n"
         "    Instruction(s) in assertion(s): " +
         std::to_string(assignments) + "\n    Observer(s): 0\n";
}

}  // namespace

TEST(GTSInformationPrinter, SkipAssertionCountsNoInstruction) {
  SmallModel m;
  // A skip is an instruction object but adds nothing to the count.
  EXPECT_EQ(Expected(0), m.Print(m.manager->CreateSkip()));
}

TEST(GTSInformationPrinter, BlocksAndFixpointsAreEntered) {
  SmallModel m;
  UTList* inner = new UTList();
  inner->InsertItemLast(m.Assign(m.y));
  inner->InsertItemLast(m.manager->CreateSkip());
  UTList* outer = new UTList();
  outer->InsertItemLast(m.Assign(m.f));
  outer->InsertItemLast(m.manager->CreateFixPoint(inner));
  outer->InsertItemLast(m.Assign(m.x));
  // The three are f, y and x. To find y the count must go through the block into the fixpoint; the
  // skip beside it, the fixpoint and the block themselves add nothing.
  EXPECT_EQ(Expected(3), m.Print(m.manager->CreateBlock(outer)));
}
