// OV3CReplaceElements: inlining of user operator and function calls over the whole model, then
// the embeds substitution and the clones expansion.
#include "ov3c/compiler/OV3CReplaceElements.h"

#include <cstddef>

#include "ov3c/compiler/OV3CBlocksCloner.h"
#include "ov3c/compiler/OV3CSubstitution.h"
#include "ov3c/compiler/OV3CWalk.h"
#include "ov3c/frontend/OV3Attribute.h"
#include "ov3c/frontend/OV3CDataMemory.h"
#include "ov3c/frontend/OV3CGrammarManager.h"
#include "ov3c/frontend/OV3CMessenger.h"
#include "ov3c/frontend/OV3Event.h"
#include "ov3c/frontend/OV3Expression.h"
#include "ov3c/frontend/OV3ExpressionFactory.h"
#include "ov3c/frontend/OV3ExtendedElement.h"
#include "ov3c/frontend/OV3Function.h"
#include "ov3c/frontend/OV3Instruction.h"
#include "ov3c/frontend/OV3InstructionFactory.h"
#include "ov3c/frontend/OV3Model.h"
#include "ov3c/frontend/OV3Observer.h"
#include "ov3c/frontend/OV3Operator.h"
#include "ov3c/frontend/OV3Parameter.h"
#include "ov3c/frontend/OV3Record.h"
#include "ov3c/frontend/OV3StructuralNode.h"
#include "ov3c/frontend/OV3SynchronizedEvent.h"
#include "ov3c/frontend/OV3Transition.h"
#include "ov3c/frontend/OV3Variable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

using ov3cwalk::Find;
using ov3cwalk::ForList;
using ov3cwalk::ForTree;
using ov3cwalk::IsGood;

namespace {

OV3CMessenger* Messenger() { return OV3CMessenger::Get(); }

// The BUILTIN identifier marks a call by name of either kind, a declared operator or a name such
// as "min". Which of the two it is gets settled in ReplaceOperatorCallsInOperatorExpression, by
// looking the name up.
bool IsNamedCall(const OV3Expression* expression) {
  return expression && expression->GetType() == OV3Expression::OPERATOR &&
         expression->GetOperatorIdentifier() == OV3Expression::BUILTIN;
}

// Elements and parameters are the expressions whose name can begin or continue a dotted path, so
// an actual has to pass this test before a path is built from it.
bool IsReference(const OV3Expression* expression) {
  return expression && (expression->GetType() == OV3Expression::ELEMENT ||
                        expression->GetType() == OV3Expression::PARAMETER);
}

bool NameIn(const UTString& name, const char* const* names, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (name.Equals(UTString(names[i]))) return true;
  return false;
}

// Whether the expression holds a named call anywhere; iterative, as inlined bodies can be long.
bool HoldsNamedCall(OV3Expression* expression) {
  // Nodes that are not operators end the descent and null items are skipped, so a null expression
  // simply gives false.
  std::vector<OV3Expression*> pending{expression};
  while (!pending.empty()) {
    OV3Expression* current = pending.back();
    pending.pop_back();
    if (!current || current->GetType() != OV3Expression::OPERATOR) continue;
    if (current->GetOperatorIdentifier() == OV3Expression::BUILTIN) return true;
    for (UTListCell* cell = current->GetElements() ? current->GetElements()->GetNthCell(1)
                                                   : nullptr;
         cell; cell = cell->GetNextCell())
      pending.push_back(static_cast<OV3Expression*>(cell->GetItem()));
  }
  return false;
}

// The names of the named calls in an expression, in no particular order.
void CollectCalls(OV3Expression* expression, std::vector<const UTString*>& calls) {
  std::vector<OV3Expression*> pending{expression};
  while (!pending.empty()) {
    OV3Expression* current = pending.back();
    pending.pop_back();
    if (!current || current->GetType() != OV3Expression::OPERATOR) continue;
    // The arguments of a named call are pushed as well, so f(g(x)) yields both f and g. The stored
    // pointers refer to names inside the expression, which must stay unchanged while the list is
    // in use.
    if (current->GetOperatorIdentifier() == OV3Expression::BUILTIN)
      calls.push_back(&current->GetName());
    for (UTListCell* cell = current->GetElements() ? current->GetElements()->GetNthCell(1)
                                                   : nullptr;
         cell; cell = cell->GetNextCell())
      pending.push_back(static_cast<OV3Expression*>(cell->GetItem()));
  }
}

// Order of the trees of operators by address: only membership matters.
int CompareAddresses(void* a, void* b) {
  if (a == b) return 0;
  return a < b ? -1 : 1;
}

// Without a grammar manager this gives null, and ReplaceElements then skips both the embeds and
// the clones steps.
OV3CDataMemory* DataMemory() {
  OV3CGrammarManager* manager = OV3CGrammarManager::Get();
  return manager ? manager->GetDataMemory() : nullptr;
}

}  // namespace

// The declaration trees are taken from the model once, here, and used by both passes, while the
// factories are fetched when ReplaceElements starts. The model is held by reference and must
// outlive this object.
OV3CReplaceElements::OV3CReplaceElements(OV3Model& model)
    : m_Model(model), m_Pass(OPERATOR_PASS), m_Operators(model.GetOperators()),
      m_Functions(model.GetFunctions()), m_Records(model.GetRecords()),
      m_Parameters(model.GetParameters()), m_Instructions(nullptr), m_Expressions(nullptr),
      m_InDelay(false), m_Rewalk(false) {}

// The order of the steps matters. The recursion check comes first because the operator pass
// repeats until no declared call is left and would not end on a cycle. The operator pass precedes
// the function pass so that function bodies and call arguments are already free of operator calls
// when they are copied. Embeds and clones then work on the expanded model.
int OV3CReplaceElements::ReplaceElements() {
  m_Instructions = OV3InstructionFactory::Get();
  m_Expressions = OV3ExpressionFactory::Get();
  if (!m_Instructions || !m_Expressions) return 1;
  // The operator pass runs even without declared operators: it is also where calls of
  // operators declared nowhere are found.
  int result = CheckRecursiveOperators();
  if (!IsGood(result)) return result;
  m_Pass = OPERATOR_PASS;
  result = ReplaceElementCalls();
  if (!IsGood(result)) return result;
  // The function pass runs even when no function is declared: a call then names an undefined
  // function and is reported at its line rather than failing a later step without a word.
  m_Pass = FUNCTION_PASS;
  result = ReplaceElementCalls();
  if (!IsGood(result)) return result;
  // Each of the two last steps needs its flag in the data memory. The code returned is that of the
  // last step that ran, so a passing 3 or 5 can reach the caller.
  OV3CDataMemory* memory = DataMemory();
  if (memory && memory->GetHasEmbeds()) {
    OV3CSubstitution substitution(m_Model);
    result = substitution.SubstituteElements();
    if (!IsGood(result)) return result;
  }
  if (memory && memory->GetHasClones()) {
    OV3CBlocksCloner cloner(m_Model);
    result = cloner.CloneClones();
  }
  return result;
}

// An operator that calls itself, directly or through others, would be inlined for ever: the
// call graph of the operator bodies is searched for a cycle first (iterative depth-first
// search; each operator is finished once).
int OV3CReplaceElements::CheckRecursiveOperators() {
  // One operator on the path being explored, with the names its body calls and the index of the
  // next one to follow.
  struct Frame {
    OV3Operator* op;
    std::vector<const UTString*> calls;
    size_t next;
  };
  std::vector<OV3Operator*> operators;
  int result = ForTree(m_Operators, [&](void* item) -> int {
    if (!item) return 1;
    operators.push_back(static_cast<OV3Operator*>(item));
    return 0;
  });
  if (result == 1) return 1;
  // This tree mirrors the stack so that a callee can be tested for being on the path without
  // scanning the frames. Both must be changed together.
  UTAVLTree state(CompareAddresses);     // operators on the current call path
  UTAVLTree finished(CompareAddresses);  // operators whose calls are all explored
  for (OV3Operator* start : operators) {
    if (finished.Contains(start)) continue;
    std::vector<Frame> stack;
    stack.push_back(Frame{start, {}, 0});
    CollectCalls(start->GetExpression(), stack.back().calls);
    // The operator goes on the path before its calls are looked at, which is what catches one that
    // calls itself directly.
    state.InsertItem(start);
    while (!stack.empty()) {
      // This reference is dead once a child is pushed at the end of the loop, since the vector may
      // then move its frames. Anything needed from the frame has to be read before that.
      Frame& frame = stack.back();
      // All calls of this operator have been followed without meeting a cycle, so it leaves the
      // path and is never explored again. With A calling B and C, which both call D, D is finished
      // through B and skipped through C.
      if (frame.next == frame.calls.size()) {
        state.RemoveItem(frame.op);
        finished.InsertItem(frame.op);
        stack.pop_back();
        continue;
      }
      // The index moves on before any test, so each "continue" below resumes with the following
      // call when this frame is on top again.
      OV3Operator* callee = Find<OV3Operator>(m_Operators, *frame.calls[frame.next++]);
      // A name without a declared operator is a built-in or undefined one and adds no edge to the
      // graph. Undefined names are reported later, by the operator pass.
      if (!callee || finished.Contains(callee)) continue;
      // The callee is still on the path, so the path from it to here closes a loop. If A calls B
      // and B calls A, the path holds A and B when A is met again, and the error is placed at the
      // declaration of A.
      if (state.Contains(callee)) {
        if (Messenger()) {
          UTString text("The operator \"");
          text.Append(callee->GetName());
          text.Append("\" calls itself, directly or through other operators.\n");
          Messenger()->ReportGenericError(text.ToCString(), callee->GetFileDeclaration(),
                                          callee->GetLineDeclaration());
        }
        return 1;
      }
      state.InsertItem(callee);
      Frame child{callee, {}, 0};
      CollectCalls(callee->GetExpression(), child.calls);
      stack.push_back(child);
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// The walk of the model.

int OV3CReplaceElements::ReplaceElementCalls() {
  int result = 0;
  // Operators, functions, records and model parameters are visited in the operator pass alone.
  // Function bodies need no visit in the function pass: a body is examined when it is copied into
  // a call, and a call nested in it is refused there.
  if (m_Pass == OPERATOR_PASS) {
    result = ReplaceElementCallsInOperators();
    if (IsGood(result)) result = ReplaceElementCallsInFunctions();
    if (IsGood(result)) result = ReplaceElementCallsInRecords();
    if (IsGood(result)) result = ReplaceElementCallsInModelParameters();
    if (!IsGood(result)) return result;
  }
  result = ReplaceElementCallsInClasses();
  if (IsGood(result)) result = ReplaceElementCallsInBlocks(m_Model.GetBlocks());
  if (!IsGood(result)) return result;
  // The main element is held apart from the trees of classes and blocks, so it gets its own visit.
  // A model without one passes.
  if (OV3StructuralNode* main = m_Model.GetMainElement())
    result = main->IsBlock() ? ReplaceElementCallsInBlock(*main) : ReplaceElementCallsInClass(*main);
  return result;
}

int OV3CReplaceElements::ReplaceElementCallsInOperators() {
  return ForTree(m_Operators, [&](void* item) { return ReplaceElementCallsInOperator(item); });
}

// The body is expanded in place, so later copies of this operator start from the expanded form.
// The tree order may still put a caller before its callee; WalkWithRewalk makes the result
// independent of that order.
int OV3CReplaceElements::ReplaceElementCallsInOperator(void* item) {
  OV3Operator* op = static_cast<OV3Operator*>(item);
  if (!op || !op->GetExpression()) return 1;
  return WalkWithRewalk(op->GetExpression());
}

int OV3CReplaceElements::ReplaceElementCallsInFunctions() {
  return ForTree(m_Functions, [&](void* item) -> int {
    OV3Function* function = static_cast<OV3Function*>(item);
    if (!function) return 1;
    // A function without instructions is accepted as a declaration. A call to one fails later, in
    // ReplaceFunctionCallInInstruction.
    if (!function->GetInstructions() || function->GetInstructions()->IsEmpty()) return 0;
    return ReplaceElementCallsInInstructions(function->GetInstructions());
  });
}

int OV3CReplaceElements::ReplaceElementCallsInRecords() {
  return ForTree(m_Records, [&](void* item) -> int {
    OV3Record* record = static_cast<OV3Record*>(item);
    if (!record) return 1;
    return ReplaceElementCallsInVariables(record->GetVariables());
  });
}

// The model's own parameters are walked too, so that no operator call is left for the
// flattener, which copies the used ones as they stand.
int OV3CReplaceElements::ReplaceElementCallsInModelParameters() {
  return ReplaceElementCallsInParameters(m_Parameters);
}

int OV3CReplaceElements::ReplaceElementCallsInClasses() {
  return ForTree(m_Model.GetClasses(), [&](void* item) -> int {
    if (!item) return 1;
    return ReplaceElementCallsInClass(*static_cast<OV3StructuralNode*>(item));
  });
}

int OV3CReplaceElements::ReplaceElementCallsInBlocks(UTAVLTree* blocks) {
  return ForTree(blocks, [&](void* item) -> int {
    if (!item) return 1;
    return ReplaceElementCallsInBlock(*static_cast<OV3StructuralNode*>(item));
  });
}

int OV3CReplaceElements::ReplaceElementCallsInClass(OV3StructuralNode& node) {
  return ReplaceElementCallsInBlock(node);
}

// Attributes, parameters and observers hold no function call: the function pass visits only
// actions and assertions.
int OV3CReplaceElements::ReplaceElementCallsInBlock(OV3StructuralNode& node) {
  int result = 0;
  if (m_Pass == OPERATOR_PASS) {
    result = ReplaceElementCallsInVariables(node.GetVariables());
    if (IsGood(result)) result = ReplaceElementCallsInEvents(node.GetEvents());
    if (IsGood(result)) result = ReplaceElementCallsInParameters(node.GetParameters());
    if (IsGood(result)) result = ReplaceElementCallsInObservers(node.GetObservers());
    if (!IsGood(result)) return result;
  }
  // Nested blocks are walked by the same method, so the recursion goes as deep as the blocks are
  // declared and each level applies the rules of the current pass.
  result = ReplaceElementCallsInBlocks(node.GetDeclaredBlocks());
  if (IsGood(result)) result = ReplaceElementCallsInTransitions(node.GetTransitions());
  if (IsGood(result)) result = ReplaceElementCallsInInstructions(node.GetAssertion());
  // What an extended class contributes here is its attributes, which are expressions, so the
  // function pass has nothing to do with them.
  if (IsGood(result) && m_Pass == OPERATOR_PASS)
    result = ReplaceElementCallsInExtendedClasses(node.GetExtendedClasses());
  return result;
}

int OV3CReplaceElements::ReplaceElementCallsInVariables(UTAVLTree* variables) {
  return ForTree(variables, [&](void* item) -> int {
    OV3Variable* variable = static_cast<OV3Variable*>(item);
    if (!variable || !variable->GetAttributes()) return 1;
    return ReplaceElementCallsInAttributes(variable->GetAttributes());
  });
}

int OV3CReplaceElements::ReplaceElementCallsInEvents(UTAVLTree* events) {
  return ForTree(events, [&](void* item) { return ReplaceElementCallsInEvent(item); });
}

int OV3CReplaceElements::ReplaceElementCallsInEvent(void* item) {
  OV3Event* event = static_cast<OV3Event*>(item);
  if (!event || !event->GetAttributes()) return 1;
  return ReplaceElementCallsInAttributes(event->GetAttributes());
}

int OV3CReplaceElements::ReplaceElementCallsInExtendedClasses(UTList* extended) {
  return ForList(extended, [&](void* item) -> int {
    OV3ExtendedElement* element = static_cast<OV3ExtendedElement*>(item);
    if (!element || !element->GetAttributes()) return 1;
    return ReplaceElementCallsInAttributes(element->GetAttributes());
  });
}

int OV3CReplaceElements::ReplaceElementCallsInAttributes(UTAVLTree* attributes) {
  return ForTree(attributes, [&](void* item) {
    return ReplaceElementCallsInAttribute(static_cast<OV3Attribute*>(item));
  });
}

int OV3CReplaceElements::ReplaceElementCallsInAttribute(OV3Attribute* attribute) {
  if (!attribute || !attribute->GetExpression()) return 1;
  // The flag selects which built-in names are accepted without a warning, and holds for the whole
  // expression, repeated walks included. It has to be cleared afterwards, also on failure, or the
  // guards and assertions walked next would be judged by the delay names.
  m_InDelay = attribute->GetName().Contains(UTString("delay"));
  int result = WalkWithRewalk(attribute->GetExpression());
  m_InDelay = false;
  return result;
}

int OV3CReplaceElements::ReplaceElementCallsInParameters(UTAVLTree* parameters) {
  return ForTree(parameters, [&](void* item) -> int {
    OV3Parameter* parameter = static_cast<OV3Parameter*>(item);
    if (!parameter || !parameter->GetExpression()) return 1;
    return WalkWithRewalk(parameter->GetExpression());
  });
}

int OV3CReplaceElements::ReplaceElementCallsInObservers(UTAVLTree* observers) {
  return ForTree(observers, [&](void* item) -> int {
    OV3Observer* observer = static_cast<OV3Observer*>(item);
    if (!observer || !observer->GetExpression()) return 1;
    return WalkWithRewalk(observer->GetExpression());
  });
}

int OV3CReplaceElements::ReplaceElementCallsInTransitions(UTList* transitions) {
  return ForList(transitions, [&](void* item) {
    return ReplaceElementCallsInTransition(static_cast<OV3Transition*>(item));
  });
}

int OV3CReplaceElements::ReplaceElementCallsInTransition(OV3Transition* transition) {
  // A transition must synchronize at least one event, so an empty list is treated as a malformed
  // model rather than as nothing to do.
  if (!transition || !transition->GetSynchronizedEvents() ||
      transition->GetSynchronizedEvents()->IsEmpty())
    return 1;
  return ForList(transition->GetSynchronizedEvents(), [&](void* item) -> int {
    OV3SynchronizedEvent* member = static_cast<OV3SynchronizedEvent*>(item);
    if (!member) return 1;
    int result = 0;
    // Guard and action are both optional. The guard is an expression and belongs to the operator
    // pass, while the action is walked in both passes.
    if (m_Pass == OPERATOR_PASS && member->GetGuard()) result = WalkWithRewalk(member->GetGuard());
    if (IsGood(result) && member->GetAction())
      result = ReplaceElementCallsInInstruction(member->GetAction());
    return result;
  });
}

int OV3CReplaceElements::ReplaceElementCallsInInstructions(UTList* instructions) {
  return ForList(instructions, [&](void* item) {
    return ReplaceElementCallsInInstruction(static_cast<OV3Instruction*>(item));
  });
}

// Both passes share the walk of the model and part here, on m_Pass.
int OV3CReplaceElements::ReplaceElementCallsInInstruction(OV3Instruction* instruction) {
  if (!instruction) return 1;
  return m_Pass == OPERATOR_PASS ? ReplaceOperatorCallsInInstruction(instruction)
                                 : ReplaceFunctionCallsInInstruction(instruction);
}

// ---------------------------------------------------------------------------------------------
// Operator pass.

int OV3CReplaceElements::WalkWithRewalk(OV3Expression* expression) {
  // The flag is raised by ReplaceOperatorCallsInOperatorExpression when inlined content may hold
  // further calls, and the whole expression is then walked again from its root. Suppose twice(x)
  // is add(x, x), add(a, b) is a + b, and neither body is expanded yet: twice(y) becomes add(y, y)
  // in the first walk and y + y in the second. The loop ends because cyclic operators were refused
  // beforehand. This method must not be called from inside an expression walk, as it clears the
  // flag.
  m_Rewalk = false;
  int result = ReplaceOperatorCallsInExpression(expression);
  while (IsGood(result) && m_Rewalk) {
    m_Rewalk = false;
    result = ReplaceOperatorCallsInExpression(expression);
  }
  m_Rewalk = false;
  return result;
}

int OV3CReplaceElements::ReplaceOperatorCallsInInstruction(OV3Instruction* instruction) {
  int result = 0;
  // A chain of nested conditions is followed in a loop, each condition being expanded on the way,
  // and the switch below handles the instruction at its end. A condition without an instruction to
  // guard is an error.
  while (instruction && instruction->GetType() == OV3Instruction::IF_THEN) {
    result = WalkWithRewalk(instruction->GetCondition());
    if (!IsGood(result)) return result;
    instruction = instruction->GetThenInstruction();
    if (!instruction) return 1;
  }
  if (!instruction) return 1;
  switch (instruction->GetType()) {
    case OV3Instruction::FUNCTION_CALL:
      // The arguments are inlined here, since the function pass copies them into the body as
      // they stand.
      return ForList(instruction->GetFunctionArguments(), [&](void* item) {
        return WalkWithRewalk(static_cast<OV3Expression*>(item));
      });
    case OV3Instruction::ASSIGNMENT:
    case OV3Instruction::BIDIRECTIONAL:
      // A missing side is skipped here, whereas the substitution into a copied function body
      // requires both sides.
      if (instruction->GetLeftHandSide()) result = WalkWithRewalk(instruction->GetLeftHandSide());
      if (IsGood(result) && instruction->GetRightHandSide())
        result = WalkWithRewalk(instruction->GetRightHandSide());
      return result;
    case OV3Instruction::BLOCK:
      if (!instruction->GetBlockOfInstructions()) return 1;
      return ForList(instruction->GetBlockOfInstructions(), [&](void* item) {
        return ReplaceOperatorCallsInInstruction(static_cast<OV3Instruction*>(item));
      });
    default:
      return result;
  }
}

// Anything that is not an operator has no operands to search, and a null expression counts as
// done. Callers that need an expression to be present test for it themselves.
int OV3CReplaceElements::ReplaceOperatorCallsInExpression(OV3Expression* expression) {
  if (!expression || expression->GetType() != OV3Expression::OPERATOR) return 0;
  // A named call deals with its own arguments: they are substituted into the body of a declared
  // operator, or walked in place under a built-in one.
  if (IsNamedCall(expression)) return ReplaceOperatorCallsInOperatorExpression(*expression);
  return ForList(expression->GetElements(), [&](void* item) -> int {
    if (!item) return 1;
    return ReplaceOperatorCallsInExpression(static_cast<OV3Expression*>(item));
  });
}

int OV3CReplaceElements::ReplaceOperatorCallsInOperatorExpression(OV3Expression& call) {
  const UTString& name = call.GetName();
  // Declared operators are looked up before the built-in names, so a declared operator called
  // "min" takes precedence over the built-in.
  if (OV3Operator* op = Find<OV3Operator>(m_Operators, name)) {
    UTList* formals = op->GetArguments();
    UTList* actuals = call.GetElements();
    if (!formals || !actuals) return 1;
    // Formals and actuals are paired by position, and the substitution reads the actuals at the
    // index of a formal, so the two counts must agree before anything is bound.
    if (formals->GetItemNumber() != actuals->GetItemNumber()) {
      if (Messenger())
        Messenger()->ReportErrorOperatorCallArgumentNumber(name, call.GetFileDeclaration(),
                                                           call.GetLineDeclaration());
      return 1;
    }
    if (!op->GetExpression()) return 1;
    // The substitution overwrites nodes, so it works on a copy and leaves the declared body intact
    // for the other calls.
    OV3Expression* copy = m_Expressions->CreateExpression(*op->GetExpression());
    if (!copy) return 2;
    // The binding holds pointers, not copies: the formals lie in the declaration, while the
    // actuals and the file name lie in the call. It is therefore valid only until the call is
    // overwritten.
    Binding binding{&op->GetName(), &call.GetFileDeclaration(), call.GetLineDeclaration(), {}, {}};
    int result = ForList(formals, [&](void* item) -> int {
      if (!item) return 1;
      binding.formals.push_back(&static_cast<OV3NamedElement*>(item)->GetName());
      return 0;
    });
    if (IsGood(result))
      result = ForList(actuals, [&](void* item) -> int {
        if (!item) return 1;
        binding.actuals.push_back(static_cast<OV3Expression*>(item));
        return 0;
      });
    if (IsGood(result)) result = ReplaceOperatorCallsArguments(*copy, binding);
    if (!IsGood(result)) return result;
    // The call node itself takes the new content, so whatever holds the call needs no update. This
    // must follow the substitution, because the name and the actuals belong to the call being
    // overwritten.
    call = *copy;
    // Nested calls in the inlined content, from the body or from the arguments, are reached by
    // walking the expression again.
    if (HoldsNamedCall(&call)) m_Rewalk = true;
    return result;
  }
  static const char* const kDelays[] = {"constant", "Dirac", "exponential", "Weibull", "uniform"};
  static const char* const kBuiltins[] = {"min",   "max",  "abs", "ceil",  "div",  "exp",
                                          "floor", "log",  "log10", "mod", "pow",  "sqrt",
                                          "#",     "Real", "Integer", "intdiv"};
  const bool accepted =
      m_InDelay ? NameIn(name, kDelays, sizeof kDelays / sizeof *kDelays)
                : NameIn(name, kBuiltins, sizeof kBuiltins / sizeof *kBuiltins);
  // A name known in the other context is only out of place; a name that no context knows
  // would be written as an element that no GTS reader accepts, so it stops the compilation.
  const bool known = NameIn(name, kDelays, sizeof kDelays / sizeof *kDelays) ||
                     NameIn(name, kBuiltins, sizeof kBuiltins / sizeof *kBuiltins);
  // An unknown name such as foo in foo(x) stops here with code 1. A known name in the wrong
  // context, such as "Dirac" outside a delay or "min" inside one, gets the warning below and the
  // walk goes on.
  if (!known) {
    if (Messenger())
      Messenger()->ReportErrorOperatorCallUndefined(name, call.GetFileDeclaration(),
                                                    call.GetLineDeclaration());
    return 1;
  }
  if (!accepted && Messenger())
    Messenger()->ReportWarningOperatorCallUndefined(name, call.GetFileDeclaration(),
                                                    call.GetLineDeclaration());
  if (!call.GetElements()) return 1;
  // The call stays, but its arguments may hold declared operators: in min(f(x), y) only f(x) is
  // replaced.
  return ForList(call.GetElements(), [&](void* item) -> int {
    if (!item) return 1;
    return ReplaceOperatorCallsInExpression(static_cast<OV3Expression*>(item));
  });
}

int OV3CReplaceElements::ReplaceOperatorCallsArguments(OV3Expression& copy, Binding& binding) {
  return ReplaceArgumentInExpression(&copy, binding);
}

// ---------------------------------------------------------------------------------------------
// Substitution of the formals, all at once: what an actual brings in is never searched for
// another formal.

int OV3CReplaceElements::ReplaceArgumentInExpression(OV3Expression* expression,
                                                     Binding& binding) {
  if (!expression) return 1;
  switch (expression->GetType()) {
    // Only the operands are searched. The name of a called operator is never taken for a formal,
    // even when the two are spelled alike.
    case OV3Expression::OPERATOR:
      return ForList(expression->GetElements(), [&](void* item) {
        return ReplaceArgumentInExpression(static_cast<OV3Expression*>(item), binding);
      });
    case OV3Expression::ELEMENT:
    case OV3Expression::PARAMETER:
      break;
    default:
      return 0;
  }
  const UTString& name = expression->GetName();
  // A formal standing alone can be replaced by any expression, so this comes before the path case,
  // which accepts references only. Returning at once keeps the substitution simultaneous: with
  // f(a, b) as a - b, the call f(b, a) gives b - a, while replacing one formal after the other
  // would give a - a.
  for (size_t i = 0; i < binding.formals.size(); ++i) {
    if (name.Equals(*binding.formals[i])) {
      *expression = *binding.actuals[i];
      return 0;
    }
  }
  // The formal may also be one piece of a dotted name. With formal c bound to the element
  // Unit.pump, "c.state" becomes "Unit.pump.state". A negative index means that no piece matched,
  // and the expression keeps its name as written.
  UTString rebuilt;
  const int first = ReplaceStringInPath(name, binding, rebuilt);
  if (first < 0) return 0;
  // The actual of the formal replaced first along the path gives the new reference its type and
  // its source position.
  OV3Expression* actual = binding.actuals[first];
  OV3Expression* reference =
      IsReference(actual) ? m_Expressions->CreateExpression(actual->GetFileDeclaration(),
                                                            actual->GetLineDeclaration(),
                                                            actual->GetType(), rebuilt)
                          : nullptr;
  if (!reference) {
    // A null reference has two causes. If the actual is no reference, for example a sum bound to c
    // in "c.state", the call is at fault and is reported at its own line with code 1. Otherwise
    // the factory gave nothing and the code is 2.
    if (!IsReference(actual)) {
      if (Messenger()) {
        UTString text("The argument given for \"");
        text.Append(*binding.formals[first]);
        text.Append("\" in the call of \"");
        text.Append(*binding.call);
        text.Append("\" is not an element, so the path \"");
        text.Append(name);
        text.Append("\" cannot be built.\n");
        Messenger()->ReportGenericError(text.ToCString(), *binding.file, binding.line);
      }
      return 1;
    }
    return 2;
  }
  *expression = *reference;
  return 0;
}

int OV3CReplaceElements::ReplaceStringInPath(const UTString& name, Binding& binding,
                                             UTString& result) {
  // Keeps the index, among the formals, of the one replaced earliest in the path.
  int first = -1;
  const int length = name.GetLength();
  int start = 0;
  bool pieceWritten = false;
  // The loop runs one step past the last character, so that the end of the name closes the last
  // piece as a dot would. For "c.v" the pieces are cut at i = 1 and i = 3. An inner empty piece is
  // dropped, so "c..v" is rebuilt like "c.v", while "c." keeps its final dot.
  for (int i = 0; i <= length; ++i) {
    if (i < length && name.GetChar(i) != '.') continue;
    // Empty pieces are skipped, except the last one.
    if (i > start || i == length) {
      UTString piece = name.Extract(start, i - start);
      for (size_t f = 0; f < binding.formals.size(); ++f) {
        if (piece.Equals(*binding.formals[f])) {
          // The actual's name may itself contain dots and goes in whole. Leaving the loop here
          // matters: the remaining formals would otherwise be compared with the replacement
          // instead of the original piece.
          piece = binding.actuals[f]->GetName();
          if (first < 0) first = static_cast<int>(f);
          break;
        }
      }
      if (pieceWritten) result.Append('.');
      result.Append(piece);
      pieceWritten = true;
    }
    start = i + 1;
  }
  return first;
}

// ---------------------------------------------------------------------------------------------
// Function pass.

int OV3CReplaceElements::ReplaceFunctionCallsInInstruction(OV3Instruction* instruction) {
  // Conditions are passed over because a function call is an instruction and cannot occur in an
  // expression. Only the instruction at the end of the chain can be or contain one.
  while (instruction && instruction->GetType() == OV3Instruction::IF_THEN) {
    instruction = instruction->GetThenInstruction();
    if (!instruction) return 1;
  }
  if (!instruction) return 1;
  switch (instruction->GetType()) {
    case OV3Instruction::BLOCK:
      if (!instruction->GetBlockOfInstructions()) return 1;
      return ForList(instruction->GetBlockOfInstructions(), [&](void* item) -> int {
        if (!item) return 1;
        return ReplaceFunctionCallsInInstruction(static_cast<OV3Instruction*>(item));
      });
    case OV3Instruction::FUNCTION_CALL:
      // The inlined result is not walked again, unlike in the operator pass, since a body
      // containing a function call is refused while it is being copied.
      return ReplaceFunctionCallInInstruction(*instruction);
    default:
      return 0;
  }
}

int OV3CReplaceElements::ReplaceFunctionCallInInstruction(OV3Instruction& call) {
  const UTString& name = call.GetFunctionName();
  OV3Function* function = Find<OV3Function>(m_Functions, name);
  if (!function) {
    if (Messenger())
      Messenger()->ReportErrorFunctionCallUndefined(name, call.GetFileDeclaration(),
                                                    call.GetLineDeclaration());
    return 1;
  }
  UTList* formals = function->GetArguments();
  UTList* body = function->GetInstructions();
  UTList* actuals = call.GetFunctionArguments();
  if (!formals || !body || !actuals) return 1;
  if (formals->GetItemNumber() != actuals->GetItemNumber()) {
    if (Messenger())
      Messenger()->ReportErrorFunctionCallArgumentNumber(name, call.GetFileDeclaration(),
                                                         call.GetLineDeclaration());
    return 1;
  }
  // There would be nothing to put in place of the call, so calling a function with an empty body
  // is an error.
  if (body->IsEmpty()) return 1;
  Binding binding{&function->GetName(), &call.GetFileDeclaration(), call.GetLineDeclaration(),
                  {}, {}};
  int result = ForList(formals, [&](void* item) -> int {
    if (!item) return 1;
    binding.formals.push_back(&static_cast<OV3NamedElement*>(item)->GetName());
    return 0;
  });
  if (IsGood(result))
    result = ForList(actuals, [&](void* item) -> int {
      if (!item) return 1;
      binding.actuals.push_back(static_cast<OV3Expression*>(item));
      return 0;
    });
  if (!IsGood(result)) return result;
  // The body is built aside, and the call is changed only once every instruction has been copied
  // and substituted. A failure midway thus leaves the call as it was.
  UTList* copies = new UTList();
  result = ForList(body, [&](void* item) -> int {
    if (!item) return 1;
    OV3Instruction* copy = m_Instructions->CreateInstruction(*static_cast<OV3Instruction*>(item));
    if (!copy) return 2;
    int code = ReplaceFunctionCallsArguments(*copy, binding);
    if (IsGood(code)) copies->InsertItemLast(copy);
    return code;
  });
  if (!IsGood(result)) {
    delete copies;
    return result;
  }
  // A single instruction replaces the call directly, without a block around it. With set(s, v) as
  // s := v, the call set(pump.on, true) becomes pump.on := true.
  if (copies->GetItemNumber() == 1) {
    call = *static_cast<OV3Instruction*>(copies->GetFirstItem());
    delete copies;
    return result;
  }
  // Several instructions become one block, placed at the file and line of the call so that it
  // still fits where one instruction stood. The list is passed to that block and is deleted here
  // only when no block comes back.
  OV3Instruction* block =
      m_Instructions->CreateInstruction(call.GetFileDeclaration(), call.GetLineDeclaration(), copies);
  if (!block) {
    delete copies;
    return 2;
  }
  call = *block;
  return result;
}

// The copy is walked even for a function without formals, so that a call nested in a body is
// always reported.
int OV3CReplaceElements::ReplaceFunctionCallsArguments(OV3Instruction& instruction,
                                                       Binding& binding) {
  return ReplaceFunctionCallsArgument(&instruction, binding);
}

int OV3CReplaceElements::ReplaceFunctionCallsArgument(OV3Instruction* instruction,
                                                      Binding& binding) {
  while (instruction && instruction->GetType() == OV3Instruction::IF_THEN) {
    // A copied condition must be present, because the substitution gives 1 for a null expression.
    int result = ReplaceArgumentInExpression(instruction->GetCondition(), binding);
    if (!IsGood(result)) return result;
    instruction = instruction->GetThenInstruction();
  }
  if (!instruction) return 1;
  switch (instruction->GetType()) {
    case OV3Instruction::FUNCTION_CALL:
      // Every call inside a body is refused, whether it names the same function or another one.
      // The function pass does not return to inlined content, so an accepted call would remain in
      // the model.
      if (Messenger())
        Messenger()->ReportErrorFunctionCallRecursive(instruction->GetFunctionName(),
                                                      instruction->GetFileDeclaration(),
                                                      instruction->GetLineDeclaration());
      return 1;
    case OV3Instruction::ASSIGNMENT:
    case OV3Instruction::BIDIRECTIONAL: {
      // The target of an assignment is substituted like any other expression, which lets a
      // function write to an element passed as an argument.
      int result = ReplaceArgumentInExpression(instruction->GetLeftHandSide(), binding);
      if (!IsGood(result)) return result;
      return ReplaceArgumentInExpression(instruction->GetRightHandSide(), binding);
    }
    case OV3Instruction::BLOCK:
      // The nested blocks of a body are walked with the same binding, so a formal is replaced at
      // any depth.
      return ForList(instruction->GetBlockOfInstructions(), [&](void* item) {
        return ReplaceFunctionCallsArgument(static_cast<OV3Instruction*>(item), binding);
      });
    default:
      return 0;
  }
}
