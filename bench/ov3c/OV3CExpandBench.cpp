// Benchmark of the model check and the expansion: a main block holding n component blocks, each
// with variables, an event, a transition whose guard calls an operator, an embeds declaration
// and a clones declaration; reports the time of each step for n and 10 n.
#include <cstdio>
#include <cstdlib>

#include <chrono>
#include <string>

#include "ov3c/compiler/OV3CChecker.h"
#include "ov3c/compiler/OV3CReplaceElements.h"
#include "ov3c/frontend/OV3Attribute.h"
#include "ov3c/frontend/OV3AttributeFactory.h"
#include "ov3c/frontend/OV3Block.h"
#include "ov3c/frontend/OV3CDataMemory.h"
#include "ov3c/frontend/OV3CGrammarManager.h"
#include "ov3c/frontend/OV3CMessenger.h"
#include "ov3c/frontend/OV3CloneElement.h"
#include "ov3c/frontend/OV3EmbeddedElement.h"
#include "ov3c/frontend/OV3Event.h"
#include "ov3c/frontend/OV3Expression.h"
#include "ov3c/frontend/OV3ExpressionFactory.h"
#include "ov3c/frontend/OV3Instruction.h"
#include "ov3c/frontend/OV3InstructionFactory.h"
#include "ov3c/frontend/OV3Model.h"
#include "ov3c/frontend/OV3Operator.h"
#include "ov3c/frontend/OV3SynchronizedEvent.h"
#include "ov3c/frontend/OV3Transition.h"
#include "ov3c/frontend/OV3Variable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

namespace {

const UTString kFile("bench.ov");

// Elements in these trees are ordered and looked up by name, so the same comparison serves blocks,
// variables, events, attributes and operators.
UTAVLTree* Tree() { return new UTAVLTree(OV3NamedElement::CompareByName); }

// Each call makes new containers, so no two blocks share one. The caller still has to set the
// parent and insert the block into its declared blocks.
OV3Block* NewBlock(const UTString& name) {
  return new OV3Block(kFile, 1, name, Tree(), Tree(), Tree(), Tree(), new UTList(), new UTList(),
                      new UTList(), new UTList(), Tree(), new UTList(), new UTList());
}

// Refers to an element by its name or dotted path, as in "s.ok"; nothing is looked up here.
OV3Expression* Ref(const char* name) {
  return OV3ExpressionFactory::Get()->CreateExpression(kFile, 1, OV3Expression::ELEMENT,
                                                       UTString(name));
}

// A basic variable whose init attribute is the constant false.
OV3Variable* Boolean(const char* name) {
  UTAVLTree* attributes = Tree();
  attributes->InsertItem(OV3AttributeFactory::Get()->NewAttribute(
      kFile, 1, UTString("init"),
      OV3ExpressionFactory::Get()->CreateExpression(kFile, 1, UTVariant(false)), false));
  OV3TypedElement::Type type = OV3TypedElement::BOOLEAN;
  OV3Variable::Kind kind = OV3Variable::BASIC;
  return new OV3Variable(kFile, 1, UTString(name), type, kind, attributes, UTString());
}

// Returns a model that the caller must delete. In each component the transition reads, in effect,
// fail: both(up, s.ok) -> up := false, where s is the alias of the block shared and both is the
// operator added at the end.
OV3Model* BuildModel(int n) {
  OV3Block* main = NewBlock(UTString("Main"));
  OV3Block* shared = NewBlock(UTString("shared"));
  shared->GetVariables()->InsertItem(Boolean("ok"));
  shared->SetParent(main);
  main->GetDeclaredBlocks()->InsertItem(shared);
  for (int i = 0; i < n; ++i) {
    OV3Block* component = NewBlock(UTString(("c" + std::to_string(i)).c_str()));
    component->GetVariables()->InsertItem(Boolean("up"));
    // No guard or assignment uses this variable; it just adds to the number of elements to
    // process.
    component->GetVariables()->InsertItem(Boolean("down"));
    UTAVLTree* attributes = Tree();
    UTList* rate = new UTList();
    rate->InsertItemLast(OV3ExpressionFactory::Get()->CreateExpression(kFile, 1, UTVariant(0.1)));
    attributes->InsertItem(OV3AttributeFactory::Get()->NewAttribute(
        kFile, 1, UTString("delay"),
        OV3ExpressionFactory::Get()->CreateExpression(kFile, 1, UTString("exponential"), rate),
        false));
    component->GetEvents()->InsertItem(new OV3Event(kFile, 1, UTString("fail"), attributes));
    // The first argument is local to the component. The second goes through the alias s, so
    // resolving it depends on the embeds declaration below.
    UTList* arguments = new UTList();
    arguments->InsertItemLast(Ref("up"));
    arguments->InsertItemLast(Ref("s.ok"));
    OV3Expression* guard =
        OV3ExpressionFactory::Get()->CreateExpression(kFile, 1, UTString("both"), arguments);
    OV3Instruction* action = OV3InstructionFactory::Get()->CreateInstruction(
        kFile, 1, OV3Instruction::ASSIGNMENT, Ref("up"),
        OV3ExpressionFactory::Get()->CreateExpression(kFile, 1, UTVariant(false)));
    UTList* members = new UTList();
    // The transition has two members: the event by its name, and the guard with its action.
    members->InsertItemLast(new OV3SynchronizedEvent(kFile, 1, UTString("fail"), true));
    members->InsertItemLast(new OV3SynchronizedEvent(kFile, 1, guard, action, true));
    component->GetTransitions()->InsertItemLast(
        new OV3Transition(kFile, 1, UTString("failing"), members));
    // The path starts at the component's owner, the main block, and leads to the one block shared
    // that all components embed.
    component->GetEmbeds()->InsertItemLast(
        new OV3EmbeddedElement(kFile, 1, UTString("owner.shared"), UTString("s"), false));
    component->SetParent(main);
    main->GetDeclaredBlocks()->InsertItem(component);
    // One component in ten is cloned, beginning with the first: n = 25 gives copy0, copy10 and
    // copy20, and n = 10000 gives 1000 clones.
    if (i % 10 == 0)
      main->GetClones()->InsertItemLast(new OV3CloneElement(
          kFile, 1, UTString(("c" + std::to_string(i)).c_str()),
          UTString(("copy" + std::to_string(i)).c_str()), Tree(), false));
  }
  OV3Model* model = new OV3Model(Tree(), Tree(), Tree(), Tree(), Tree(), Tree(), Tree(), main);
  // The operator takes a and b and returns a and b, so a guard both(up, s.ok) stands for up and
  // s.ok. The formals' names must match the references in the body.
  UTList* formals = new UTList();
  OV3TypedElement::Type type = OV3TypedElement::BOOLEAN;
  formals->InsertItemLast(new OV3TypedElement(kFile, 1, UTString("a"), type));
  formals->InsertItemLast(new OV3TypedElement(kFile, 1, UTString("b"), type));
  UTList* body = new UTList();
  body->InsertItemLast(Ref("a"));
  body->InsertItemLast(Ref("b"));
  model->GetOperators()->InsertItem(new OV3Operator(
      kFile, 1, UTString("both"), type, UTString(), formals,
      OV3ExpressionFactory::Get()->CreateExpression(kFile, 1, OV3Expression::AND, body)));
  return model;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The factories must be set up before BuildModel, which gets them through Get(). Setting them up
// and tearing them down here gives each size new ones.
void Run(int n) {
  OV3InstructionFactory::SetUp();
  OV3ExpressionFactory::SetUp();
  OV3AttributeFactory::SetUp();
  // The model holds embeds and clones declarations but comes from no parser, so these two flags
  // are set by hand before the check and the expansion.
  OV3CGrammarManager::Get()->GetDataMemory()->SetHasEmbeds(true);
  OV3CGrammarManager::Get()->GetDataMemory()->SetHasClones(true);
  auto start = std::chrono::steady_clock::now();
  OV3Model* model = BuildModel(n);
  double build = Seconds(start);
  // The clock restarts before each step, so no time covers another step or the printing.
  start = std::chrono::steady_clock::now();
  // The result is printed in parentheses and not tested: the expansion is run and timed whatever
  // the check returns, so read both numbers before trusting the times.
  int checked = OV3CChecker::CheckOV3Model(*model);
  double check = Seconds(start);
  start = std::chrono::steady_clock::now();
  int expanded = OV3CReplaceElements(*model).ReplaceElements();
  double expand = Seconds(start);
  std::printf("n=%7d build %.3fs check %.3fs (%d) expand %.3fs (%d)\n", n, build, check, checked,
              expand, expanded);
  // Deleted outside the timed steps and before the factories that made its parts are torn down.
  delete model;
  OV3ExpressionFactory::TearDown();
  OV3InstructionFactory::TearDown();
  OV3AttributeFactory::TearDown();
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
  // Run reaches the data memory through the grammar manager, so this comes first. Both singletons
  // span the two runs and are torn down in reverse order.
  OV3CGrammarManager::SetUp();
  OV3CMessenger::SetUp();
  Run(n);
  // Ten times the components: a step that took 0.05 s should take about 0.5 s if its cost is
  // linear, and about 5 s if it is quadratic.
  Run(10 * n);
  OV3CMessenger::TearDown();
  OV3CGrammarManager::TearDown();
  return 0;
}
