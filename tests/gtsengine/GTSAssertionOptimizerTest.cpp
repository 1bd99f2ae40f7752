// Tests of the dependency graph and the assertion optimiser: the procedures it names, the
// post-instructions it gives transitions, the same states as without it, and long chains.
#include "gtsengine/GTSAssertionOptimizer.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include <gtest/gtest.h>

#include "gtscore/GTSEvent.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSTransition.h"
#include "gtsengine/GTSDependencyGraph.h"
#include "gtsengine/GTSDependencyGraphBuilder.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "gtsengine/GTSInterpretedMachine.h"
#include "tests/gtsengine/GTSEngineTestSupport.h"
#include "utility/UTAdjacencyList.h"
#include "utility/UTArray.h"

using namespace enginetest;

namespace {

// The cast is unchecked, so the index has to be that of an existing transition.
GTSTransition* TransitionAt(GTSModel& model, int index) {
  return static_cast<GTSTransition*>(model.GetTransitions()->GetCell(index));
}

// Lists what a block or fixpoint holds, in order: the target variable for an assignment, the
// instruction's own name for anything else. A nested fixpoint therefore shows up as one entry such
// as ".FixPoint_0". The instruction passed must have an instruction list.
std::vector<std::string> ItemTargets(GTSInstruction& instruction) {
  std::vector<std::string> names;
  for (UTListCell* cell = instruction.GetInstructions()->GetNthCell(1); cell;
       cell = cell->GetNextCell()) {
    GTSInstruction* item = static_cast<GTSInstruction*>(cell->GetItem());
    if (item->IsAssignment()) {
      names.push_back(item->GetVariableReference()->GetVariable()->GetName().ToCString());
    } else {
      names.push_back(item->GetName().ToCString());
    }
  }
  return names;
}

// Searches the manager's named instructions one by one and gives null if the name is absent, which
// callers have to check.
GTSInstruction* Named(GTSModel& model, char const* name) {
  UTList* named = model.GetInstructions()->GetNamedInstructions();
  for (UTListCell* cell = named->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSInstruction* instruction = static_cast<GTSInstruction*>(cell->GetItem());
    if (instruction->GetName() == UTString(name)) return instruction;
  }
  return nullptr;
}

}  // namespace

// The form of a post-instruction follows the number of assignments the transition needs:
// transition 0 needs only f1 and gets the bare, unnamed assignment, transition 1 needs none and
// gets a skip, and transitions 2 and 3 need f1 and f2 and get a named block.
TEST(GTSAssertionOptimizer, IndependentAssignmentsAndSharedTransitionBlocks) {
  ModelPtr model(LoadModel("opt_independent.xml"));
  ASSERT_TRUE(model);
  GTSAssertionOptimizer optimizer;
  ASSERT_EQ(0, optimizer.Optimize(*model));
  EXPECT_TRUE(model->GetIsOptimizedAssertion());
  GTSInstruction* initial = model->GetInitialisations();
  ASSERT_TRUE(initial->IsBlock());
  EXPECT_EQ(UTString(".Assert_0"), initial->GetName());
  std::vector<std::string> targets = ItemTargets(*initial);
  // The three assignments do not depend on one another, so their order is left open and the names
  // are sorted before the comparison.
  std::sort(targets.begin(), targets.end());
  EXPECT_EQ((std::vector<std::string>{"f1", "f2", "f3"}), targets);
  // The assertion read is released; the model hands out the optimised initial block instead.
  EXPECT_EQ(initial, model->GetAssertion());

  GTSInstruction* post0 = TransitionAt(*model, 0)->GetAssertion();
  ASSERT_TRUE(post0->IsSimpleAssignment());
  EXPECT_EQ(UTString(""), post0->GetName());
  EXPECT_EQ(UTString("f1"), post0->GetVariableReference()->GetVariable()->GetName());
  EXPECT_TRUE(TransitionAt(*model, 1)->GetAssertion()->IsSkip());
  GTSInstruction* post2 = TransitionAt(*model, 2)->GetAssertion();
  EXPECT_EQ(UTString(".Assert_1"), post2->GetName());
  // Compares pointers: both transitions hold the same block object, not equal copies, so a change
  // made through one is seen by the other.
  EXPECT_EQ(post2, TransitionAt(*model, 3)->GetAssertion());
  targets = ItemTargets(*post2);
  std::sort(targets.begin(), targets.end());
  EXPECT_EQ((std::vector<std::string>{"f1", "f2"}), targets);
}

TEST(GTSAssertionOptimizer, CyclesAndConditionalAssignmentsBecomeFixpoints) {
  ModelPtr model(LoadModel("opt_cycle.xml"));
  ASSERT_TRUE(model);
  GTSAssertionOptimizer optimizer;
  ASSERT_EQ(0, optimizer.Optimize(*model));
  GTSInstruction* initial = model->GetInitialisations();
  EXPECT_EQ(UTString(".Assert_0"), initial->GetName());
  GTSInstruction* first = Named(*model, ".FixPoint_0");
  GTSInstruction* second = Named(*model, ".FixPoint_1");
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  // Which fixpoint gets number 0 is left open, so the two are told apart by size: the cycle of a
  // and b has two members, the conditional assignment to d stands alone.
  GTSInstruction* cycle = ItemTargets(*first).size() == 2 ? first : second;
  GTSInstruction* single = cycle == first ? second : first;
  EXPECT_TRUE(cycle->IsFixPoint());
  std::vector<std::string> members = ItemTargets(*cycle);
  std::sort(members.begin(), members.end());
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), members);
  EXPECT_TRUE(single->IsFixPoint());
  EXPECT_EQ((std::vector<std::string>{"d"}), ItemTargets(*single));
  // c reads a: its assignment comes after the fixpoint computing a.
  std::vector<std::string> order = ItemTargets(*initial);
  // Gives the position in the initial block. A fixpoint that is absent gets the length of the
  // list, which can't be less than any position, so the comparison below fails.
  auto at = [&order](std::string const& name) {
    return std::find(order.begin(), order.end(), name) - order.begin();
  };
  EXPECT_LT(at(cycle->GetName().ToCString()), at("c"));
}

TEST(GTSAssertionOptimizer, ModelWithoutTransitionsIsOptimised) {
  ModelPtr model(LoadModel("no_transitions.xml"));
  ASSERT_TRUE(model);
  GTSAssertionOptimizer optimizer;
  ASSERT_EQ(0, optimizer.Optimize(*model));
  EXPECT_TRUE(model->GetIsOptimizedAssertion());
  // Compared without sorting: f before g is part of what is expected.
  EXPECT_EQ((std::vector<std::string>{"f", "g"}), ItemTargets(*model->GetInitialisations()));
}

TEST(GTSAssertionOptimizer, TransitionWithoutPostInstructionFailsAndLeavesTheLevel) {
  ModelPtr model(LoadModel("initialization_only.xml"));
  ASSERT_TRUE(model);
  GTSAssertionOptimizer optimizer;
  EXPECT_EQ(1, optimizer.Optimize(*model));
  EXPECT_FALSE(model->GetIsOptimizedAssertion());
}

TEST(GTSAssertionOptimizer, OptimisedModelsReachTheSameStates) {
  char const* files[] = {"two_components.xml", "opt_cycle.xml", "opt_independent.xml",
                         "swap_action.xml"};
  for (char const* file : files) {
    SCOPED_TRACE(file);
    ModelPtr plainModel(LoadModel(file));
    // The file is loaded twice because optimising changes the model in place; the first copy has
    // to keep its original assertion to serve as the yardstick.
    ModelPtr optimisedModel(LoadModel(file));
    ASSERT_TRUE(plainModel && optimisedModel);
    GTSAssertionOptimizer optimizer;
    ASSERT_EQ(0, optimizer.Optimize(*optimisedModel));
    GTSInterpretedMachine* plain = nullptr;
    GTSInterpretedMachine* optimised = nullptr;
    ASSERT_EQ(0, GTSInterpretedMachine::Create(plainModel.get(), plain, false));
    ASSERT_EQ(0, GTSInterpretedMachine::Create(optimisedModel.get(), optimised, false));
    EXPECT_TRUE(GTSResultCode::IsSuccess(plain->Initialize()));
    EXPECT_TRUE(GTSResultCode::IsSuccess(optimised->Initialize()));
    // A result of 0 means equal states. The initial states are compared before any firing, so a
    // difference in the initialisation is not blamed on a transition.
    ASSERT_EQ(0, plain->GetExecutionContext()->Compare(*optimised->GetExecutionContext(), false));
    // The fixed seed gives the same walk on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    for (int step = 0; step < 60; ++step) {
      UTList list;
      plain->GetEnabledTransitions(list);
      std::vector<int> enabled = TakeIndices(list);
      optimised->GetEnabledTransitions(list);
      // The two lists must agree in order too, since the index picked from one is fired in both
      // machines.
      ASSERT_EQ(enabled, TakeIndices(list));
      // Has to come before the draw below, which would otherwise divide by zero.
      if (enabled.empty()) break;
      int index = enabled[random() % enabled.size()];
      EXPECT_TRUE(GTSResultCode::IsSuccess(plain->FireTransition(index)));
      EXPECT_TRUE(GTSResultCode::IsSuccess(optimised->FireTransition(index)));
      // Fatal on purpose: once the states differ, later steps would only repeat the same
      // difference. The message names the step and the transition that caused it.
      ASSERT_EQ(0, plain->GetExecutionContext()->Compare(*optimised->GetExecutionContext(), false))
          << "step " << step << " firing " << index;
    }
    // The machines were given plain pointers to the models, so they go first; the models are
    // released at the end of the iteration.
    delete plain;
    delete optimised;
  }
}

TEST(GTSAssertionOptimizer, SettingAVariableRunsTheOptimisedInitialisation) {
  ModelPtr model(LoadModel("two_components.xml"));
  ASSERT_TRUE(model);
  GTSAssertionOptimizer optimizer;
  ASSERT_EQ(0, optimizer.Optimize(*model));
  GTSInterpretedMachine* machine = nullptr;
  ASSERT_EQ(0, GTSInterpretedMachine::Create(model.get(), machine, true));
  ASSERT_EQ(0, machine->Initialize());
  int a = -1, b = -1, system = -1;
  machine->GetVariableIndex(UTString("failedA"), a);
  machine->GetVariableIndex(UTString("failedB"), b);
  machine->GetVariableIndex(UTString("system"), system);
  EXPECT_EQ(0, machine->SetValueOfVariable(a, UTVariant(true)));
  EXPECT_EQ(0, machine->SetValueOfVariable(b, UTVariant(true)));
  UTVariant value;
  machine->GetValueOfVariable(system, value);
  // The value of system stays false although both failedA and failedB were set to true, so this
  // pins the outcome of running the initialisation after a variable is set.
  EXPECT_TRUE(value.Equals(false));
  delete machine;
}

TEST(GTSDependencyGraph, EdgesInstructionsAndDependentVariables) {
  GTSInstructionManager manager;
  VariableSet variables;
  GTSVariable* a = variables.Add("a", false);
  GTSVariable* b = variables.Add("b", false);
  GTSVariable* c = variables.Add("c", true);
  GTSVariable* d = variables.Add("d", false);
  // Reading b twice checks that a repeated reference adds no second edge.
  GTSInstruction* first = Assign(manager, a, Op(GTSOperator::And, {Ref(b), Ref(b), Ref(c)}));
  GTSInstruction* second = Assign(manager, b, Ref(c));
  GTSInstruction* third = Assign(manager, a, Ref(a));
  GTSInstruction* assertion = manager.CreateFixPoint(ListOf({first, second, third}));
  GTSDependencyGraphBuilder builder;
  GTSDependencyGraph* graph = nullptr;
  ASSERT_EQ(0, builder.BuildDependencyGraph(*assertion, graph));
  EXPECT_EQ(3, graph->GetGraph()->GetVertexNumber());
  EXPECT_EQ(4, graph->GetGraph()->CountEdges());  // a->b once, a->c, a->a, b->c
  UTList assignments;
  graph->GetInstructions(*a, assignments);
  // Both assignments to a are kept under its vertex, in the order of the assertion.
  EXPECT_EQ(2, assignments.GetItemNumber());
  EXPECT_EQ(first, assignments.GetFirstItem());
  EXPECT_EQ(third, assignments.GetLastItem());
  UTAdjacencyListVertex* vertex = nullptr;
  // A variable that no instruction mentions is not an error: the result is 0 and the vertex null,
  // so callers have to test the pointer and not just the result.
  EXPECT_EQ(0, graph->GetVertex(*d, vertex));
  EXPECT_EQ(nullptr, vertex);
  UTAVLTree dependent(GTSTypedElement::CompareByName);
  // The edges run from a target to what it reads, so this set holds the variables a is computed
  // from: b and c. The edge from a to itself does not put a in its own set.
  EXPECT_EQ(0, graph->GetDependentVariables(*a, dependent));
  EXPECT_EQ(2, dependent.GetItemNumber());
  EXPECT_FALSE(dependent.Contains(a));
  delete graph;
}

TEST(GTSAssertionOptimizer, LongDependencyChainsDoNotExhaustTheStack) {
  // v0 := v1, v1 := v2, ..., the last := s: a chain as long as the model.
  int const length = 60000;
  UTAVLTree* variables = new UTAVLTree(GTSTypedElement::CompareByName);
  std::vector<GTSVariable*> chain;
  char name[32];
  for (int i = 0; i < length; ++i) {
    // Zero padding to six digits makes the order by name, which the tree uses, the same as the
    // order by number.
    std::snprintf(name, sizeof name, "v%06d", i);
    UTAVLTree* attributes = new UTAVLTree(GTSAttribute::CompareByName);
    attributes->InsertItem(new GTSAttribute(UTString("reset"), Const(UTVariant(false))));
    chain.push_back(new GTSVariable(UTString(name), 1, i, attributes, false, UTString("Boolean")));
    variables->InsertItem(chain.back());
  }
  UTAVLTree* attributes = new UTAVLTree(GTSAttribute::CompareByName);
  attributes->InsertItem(new GTSAttribute(UTString("init"), Const(UTVariant(false))));
  GTSVariable* s = new GTSVariable(UTString("s"), 1, length, attributes, true, UTString("Boolean"));
  variables->InsertItem(s);
  GTSInstructionManager* manager = new GTSInstructionManager();
  UTList* items = new UTList();
  for (int i = 0; i < length; ++i) {
    // The readers come first: v000000 is assigned before v000001, which it reads. In a pass in
    // this order a change of s would move only one link, so the chain has to be computed from the
    // s end backwards.
    items->InsertItemLast(Assign(*manager, chain[i], Ref(i + 1 < length ? chain[i + 1] : s)));
  }
  GTSInstruction* assertion = manager->CreateFixPoint(items);
  UTAVLTree* events = new UTAVLTree(GTSEvent::CompareByName);
  GTSEvent* event = new GTSEvent(UTString("flip"), 0, new UTAVLTree(GTSAttribute::CompareByName));
  events->InsertItem(event);
  UTArray* transitions = new UTArray(1);
  // The guard is constantly true and the action flips s. The post-instruction is the same object
  // as the model's assertion, so the two share it until the model is optimised.
  GTSTransition* flip = new GTSTransition(event, Const(UTVariant(true)),
      manager->CreateAssignment(new GTSVariableReference(*s), Op(GTSOperator::Not, {Ref(s)})),
      assertion);
  transitions->SetCell(0, flip);
  ModelPtr model(new GTSModel(nullptr, variables, events,
                              new UTAVLTree(GTSTypedElement::CompareByName),
                              new UTAVLTree(GTSTypedElement::CompareByName), manager, assertion,
                              transitions));
  GTSDependencyGraphBuilder builder;
  GTSDependencyGraph* graph = nullptr;
  ASSERT_EQ(0, builder.BuildDependencyGraph(*assertion, graph));
  UTAVLTree dependent(GTSTypedElement::CompareByName);
  graph->GetDependentVariables(*chain[0], dependent);
  // The count is the 59999 links after the first plus s; v000000 itself is left out.
  EXPECT_EQ(length, dependent.GetItemNumber());
  delete graph;

  GTSAssertionOptimizer optimizer;
  // The graph built on the old assertion is deleted before this call, and the assertion pointer
  // must not be used after it, because optimising replaces that instruction.
  ASSERT_EQ(0, optimizer.Optimize(*model));
  GTSInterpretedMachine* machine = nullptr;
  ASSERT_EQ(0, GTSInterpretedMachine::Create(model.get(), machine, false));
  ASSERT_EQ(0, machine->Initialize());
  ASSERT_EQ(0, machine->FireTransition(0));
  UTVariant value;
  // Index 0 is v000000, the end of the chain furthest from s. With s starting false and flipped
  // once, true here shows that the change passed through all 60000 assignments.
  machine->GetValueOfVariable(0, value);
  EXPECT_TRUE(value.Equals(true));
  delete machine;
}
