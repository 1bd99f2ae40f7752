// Dependency map, instruction walks, guard collection and parameter ordering.
#include "montec/MONTEAffectedMap.h"

#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gtscore/GTSInstructionManager.h"
#include "montec/MONTEAffectedGuardsVisitor.h"
#include "montec/MONTEAffectedInstructionVisitor.h"
#include "montec/MONTEAffectedMapCell.h"
#include "montec/MONTEParametersSorting.h"
#include "montec/MONTESortedParameter.h"
#include "montec/MONTEStoreDataMemory.h"
#include "tests/montec/MONTETestSupport.h"
#include "utility/UTListCell.h"

using namespace montectest;

namespace {

// y := x and z := y over identifiers 0, 1, 2.
TEST(MONTEAffectedMap, MarksFollowTheDependencies) {
  // Three cells take the identifiers 0 to 2. In InsertAffected the first argument is the variable
  // that changes and the second the one it reads, so (1, 0) stands for y := x.
  MONTEAffectedMap map(3);
  EXPECT_EQ(map.InsertAffected(1, 0), 0);
  EXPECT_EQ(map.InsertAffected(2, 1), 0);
  EXPECT_EQ(map.InsertAffected(2, 1), 0);
  // Cell 1 lists what reads it. The pair (2, 1) was inserted twice with result 0 both times, yet
  // it is held once.
  EXPECT_EQ(map.GetCell(1)->GetAffected().GetItemNumber(), 1);
  // Identifier 3 is just past the end of a map of three cells and is refused with 1.
  EXPECT_EQ(map.InsertAffected(3, 0), 1);
  // Marking covers the start cell itself and goes on through the readers: 0, then 1, then 2.
  EXPECT_EQ(map.MarkCells(0), 0);
  EXPECT_TRUE(map.IsCellAffected(0) && map.IsCellAffected(1) && map.IsCellAffected(2));
  // Marks stay until they are reset. Without this call, cells 0 and 1 would still carry the marks
  // of the first walk and the checks below would fail.
  map.ResetCells();
  EXPECT_EQ(map.MarkCells(2), 0);
  EXPECT_FALSE(map.IsCellAffected(0) || map.IsCellAffected(1));
  EXPECT_TRUE(map.IsCellAffected(2));
  // A start outside the map is an error, whereas asking about an identifier outside it just
  // answers false.
  EXPECT_EQ(map.MarkCells(3), 1);
  EXPECT_FALSE(map.IsCellAffected(-1));
}

TEST(MONTEAffectedMap, LongChainsNeedNoDeepStack) {
  // Each identifier reads the one before it, so the walk from 0 is 200000 links deep. A marking
  // that called itself for each link would need as many stack frames.
  int const n = 200000;
  MONTEAffectedMap map(n);
  for (int i = 1; i < n; ++i) map.InsertAffected(i, i - 1);
  EXPECT_EQ(map.MarkCells(0), 0);
  EXPECT_TRUE(map.IsCellAffected(n - 1));
}

// The same two instructions, a broken one and then y := x, are walked as a block and as a
// fixpoint. The block passes over the defect and returns 0, the fixpoint reports it with 1.
TEST(MONTEAffectedInstructionVisitor, BlocksAndFixpointsTreatDefectsApart) {
  MONTEDataMemory memory;
  Elements elements(memory);
  GTSVariable* x = elements.Variable("x", 0, 1);
  GTSVariable* y = elements.Variable("y", 1, 1);
  // This map receives the dependencies found by the visitor and is read back at the end of the
  // test.
  memory.initAffectedFlowVars();
  GTSInstructionManager manager;
  // An assignment to y with no right-hand side.
  GTSInstruction broken(Ref(y), nullptr);
  // Builds a new list at each call, so the block and the fixpoint do not share one. Both lists do
  // point to the same broken instruction.
  auto list = [&]() {
    UTList* instructions = new UTList();
    instructions->InsertItemLast(&broken);
    instructions->InsertItemLast(manager.CreateAssignment(Ref(y), Ref(x)));
    return instructions;
  };
  MONTEAffectedInstructionVisitor visitor(memory);
  EXPECT_EQ(visitor.visitNamedInstruction(*manager.CreateBlock(list())), 0);
  EXPECT_EQ(visitor.visitNamedInstruction(*manager.CreateFixPoint(list())), 1);
  // The broken instruction comes first in both lists, so finding y marked from x shows that a walk
  // went on past it.
  EXPECT_TRUE(memory.getAffectedFlowVars()->MarkCells(x->GetId()) == 0 &&
              memory.getAffectedFlowVars()->IsCellAffected(y->GetId()));
}

TEST(MONTEAffectedGuardsVisitor, ListsEveryReadWithRepeats) {
  MONTEDataMemory memory;
  Elements elements(memory);
  GTSVariable* x = elements.Variable("x", 0, 2);
  GTSParameter* p = elements.Parameter("p", 2);
  // The guard is x < p and x > 0. It gives two entries, both for x: the second read is not merged
  // with the first, and the parameter p is not listed.
  std::unique_ptr<GTSExpression> guard(
      Op(GTSOperator::And, {Op(GTSOperator::Lt, {Ref(x), Ref(p)}), Op(GTSOperator::Gt, {Ref(x), Int(0)})}));
  MONTEAffectedGuardsVisitor visitor;
  EXPECT_EQ(visitor.ExploreExpression(*guard), 0);
  EXPECT_EQ(visitor.GetList().GetItemNumber(), 2);
  // An operator whose operand list is null makes the exploration fail with 1.
  std::unique_ptr<GTSExpression> broken(new GTSOperator(UTVariant(1), nullptr, false));
  EXPECT_EQ(MONTEAffectedGuardsVisitor().ExploreExpression(*broken), 1);
}

// Joins the names in sorted order, each followed by ";". Cells are counted from 1 and the walk
// ends at the null after the last one.
std::string Sorted(MONTEParametersSorting& sorting) {
  std::string text;
  for (UTListCell* cell = sorting.GetSortedParameters().GetNthCell(1); cell;
       cell = cell->GetNextCell()) {
    text += Text(&static_cast<MONTESortedParameter*>(cell->GetItem())->GetName()) + ";";
  }
  return text;
}

TEST(MONTEParametersSorting, DefinitionsComeAfterWhatTheyRead) {
  MONTEDataMemory memory;
  Elements elements(memory);
  // By value, p2 = 3, p1 = p2 + 1 = 4 and p0 = p1 * p2 = 12. The tree walks by name as p0, p1, p2,
  // exactly the reverse of the order needed, so copying the tree's order would fail here.
  GTSParameter* p2 = elements.Parameter("p2", 2, Int(3));
  GTSParameter* p1 = elements.Parameter("p1", 2);
  p1->SetExpression(*Op(GTSOperator::Add, {Ref(p2), Int(1)}));
  GTSParameter* p0 = elements.Parameter("p0", 2);
  p0->SetExpression(*Op(GTSOperator::Mul, {Ref(p1), Ref(p2)}));
  UTAVLTree tree(GTSTypedElement::CompareByName);
  tree.InsertItem(p0);
  tree.InsertItem(p1);
  tree.InsertItem(p2);
  MONTEParametersSorting sorting;
  EXPECT_EQ(sorting.SortParameters(tree), 0);
  EXPECT_EQ(Sorted(sorting), "p2;p1;p0;");
}

TEST(MONTEParametersSorting, CyclicDefinitionIsReported) {
  std::unique_ptr<GTSModel> model(Load("cyclic_parameters.xml"));
  ASSERT_NE(model, nullptr);
  Messages messages;
  MONTEParametersSorting sorting;
  // A cycle must end the sort with an error instead of following the definitions round for ever.
  EXPECT_EQ(sorting.SortParameters(*model->GetParameters()), 1);
  EXPECT_EQ(messages.Text(), "Error: cyclic definition of the parameter \"p\".\n");
}

TEST(MONTEParametersSorting, ChainOfTenThousandParameters) {
  int const n = 10000;
  UTAVLTree tree(GTSTypedElement::CompareByName);
  std::vector<GTSParameter*> parameters;
  char name[16];
  for (int i = 0; i < n; ++i) {
    // The zero padding makes the order of the names equal to that of the indexes; unpadded, p10
    // would come before p2. A name takes 6 characters and the terminator, well within the buffer.
    std::snprintf(name, sizeof name, "p%05d", i);
    parameters.push_back(new GTSParameter(UTString(name), 2, nullptr, UTString()));
    tree.InsertItem(parameters.back());
  }
  // p00000 = p00001 + 1, ..., the last one 1: the first in name order reads the whole chain.
  for (int i = 0; i < n; ++i) {
    // Definitions are set in a second loop because each one refers to the next parameter, which
    // has to exist already. Counting back from p09999 = 1, p00000 comes to 10000.
    GTSExpression* definition = i + 1 < n ? static_cast<GTSExpression*>(Op(
                                                GTSOperator::Add, {Ref(parameters[i + 1]), Int(1)}))
                                          : Int(1);
    parameters[i]->SetExpression(*definition);
  }
  MONTEParametersSorting sorting;
  EXPECT_EQ(sorting.SortParameters(tree), 0);
  EXPECT_EQ(sorting.GetSortedParameters().GetItemNumber(), n);
  EXPECT_EQ(Text(&static_cast<MONTESortedParameter*>(sorting.GetSortedParameters().GetFirstItem())
                      ->GetName()),
            "p09999");
  // These parameters were made with new here and not through Elements, so the test releases them
  // itself.
  tree.DeleteItems(GTSParameter::Free);
}

TEST(MONTEParametersSorting, UnknownParameterFailsTheSort) {
  // Never inserted in the tree, so the definition of r refers to a parameter that the sort does
  // not know. It is declared before the reader and outlives it.
  GTSParameter stranger(UTString("s"), 2, Int(1), UTString());
  GTSParameter* reader = new GTSParameter(UTString("r"), 2, Ref(&stranger), UTString());
  UTAVLTree tree(GTSTypedElement::CompareByName);
  tree.InsertItem(reader);
  MONTEParametersSorting sorting;
  EXPECT_EQ(sorting.SortParameters(tree), 1);
  tree.DeleteItems(GTSParameter::Free);
}

}  // namespace
