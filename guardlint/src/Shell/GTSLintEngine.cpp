// GTSLintEngine: the type checker of guardlint.
#include "guardlint/src/Shell/GTSLintEngine.h"

#include "guardlint/src/Models/GTSBlock.h"
#include "guardlint/src/Models/GTSEvent.h"
#include "guardlint/src/Models/GTSExpression.h"
#include "guardlint/src/Models/GTSInstruction.h"
#include "guardlint/src/Models/GTSModel.h"
#include "guardlint/src/Models/GTSObserver.h"
#include "guardlint/src/Models/GTSParameter.h"
#include "guardlint/src/Models/GTSSymbol.h"
#include "guardlint/src/Models/GTSSymbolSet.h"
#include "guardlint/src/Models/GTSTransition.h"
#include "guardlint/src/Models/GTSType.h"
#include "guardlint/src/Models/GTSVariable.h"
#include "guardlint/src/Shell/GTSPrinter.h"
#include "guardlint/src/Shell/GTSShell.h"
#include "guardlint/src/Shell/GTSXMLParser.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Basics/QUILStringStream.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Messengers/QUILMessage.h"
#include "quil/src/Messengers/QUILMessenger.h"

namespace guardlint {

namespace {

// Type-checks a model block by block: declarations, then transitions, then the assertion. Types of
// expressions are computed from the leaves up and stored on the nodes, where the operator above
// reads them and compares them with what it expects through GTSType::Contains. A mismatch becomes
// a message and the walk goes on. The members for the current block, declaration, transition,
// instruction and position follow the walk, because _Raise builds the context in front of each
// message from them. Without a messenger nothing is checked.
bool IsReference(GTSExpression* expression) {
  return expression->GetType() == GTSExpression::VARIABLE_REFERENCE ||
         expression->GetType() == GTSExpression::PARAMETER_REFERENCE;
}

// Tests the exact kind, not containment, so a condition typed Any does not count as Boolean. A
// null type gives false.
bool IsOfKind(GTSType* type, GTSType::Type kind) {
  return type != nullptr && type->GetType() == kind;
}

// The operand counts an operator takes, as the simulators compute it: or, and, +, * and count
// take any number, min and max at least one; most = -1 means no upper bound. Distributions,
// curves and points are shaped by the reader and take any number here.
struct OperandCount {
  int least;
  int most;
};

OperandCount OperandCountOf(GTSExpression::Type type) {
  switch (type) {
    case GTSExpression::NOT:
    case GTSExpression::MINUS:
    case GTSExpression::ABS:
    case GTSExpression::CEIL:
    case GTSExpression::FLOOR:
    case GTSExpression::LOG:
    case GTSExpression::LOG10:
    case GTSExpression::EXP:
    case GTSExpression::SQRT:
    case GTSExpression::INTEGER_CAST:
    case GTSExpression::REAL_CAST:
      return {1, 1};
    case GTSExpression::EQ:
    case GTSExpression::DF:
    case GTSExpression::GT:
    case GTSExpression::LT:
    case GTSExpression::GEQ:
    case GTSExpression::LEQ:
    case GTSExpression::SUB:
    case GTSExpression::DIV:
    case GTSExpression::INT_DIV:
    case GTSExpression::MOD:
    case GTSExpression::POW:
      return {2, 2};
    case GTSExpression::ITE:
      return {3, 3};
    case GTSExpression::MIN:
    case GTSExpression::MAX:
      return {1, -1};
    // Every kind not listed above lands here and is never reported for its count, so a new
    // operator with a fixed number of operands needs its own case.
    default:
      return {0, -1};
  }
}

}  // namespace

GTSLintEngine::GTSLintEngine(GTSShell* shell)
    : _shell(shell),
      _messenger(nullptr),
      _model(nullptr),
      _fileName(nullptr),
      _position(DECLARATION),
      _currentBlock(nullptr),
      _currentDeclaration(nullptr),
      _currentTransition(nullptr),
      _currentInstruction(nullptr),
      _currentExpression(nullptr) {
  QUILMemoryManager::TraceNew(this, "GTSLintEngine");
  _printer = new GTSPrinter();
  _stream = new QUILStringStream(false, 8192, 8192);
  // Without a shell the messenger stays null; then no pattern is registered and CheckModel returns
  // before it checks anything.
  if (shell != nullptr) _messenger = shell->GetMessenger();
  _InitializeMessagePatterns();
}

GTSLintEngine::~GTSLintEngine() {
  // The shell, the messenger and the model are not deleted here; the engine owns only the file
  // name, the stream and the printer.
  QUILMemoryManager::TraceDelete(this, "GTSLintEngine");
  QUILRawString::Delete(_fileName);
  delete _stream;
  delete _printer;
}

// The number after each code matches the count of %n places in its text. The GTSParseError codes
// that the checks also raise get no pattern here.
void GTSLintEngine::_InitializeMessagePatterns() {
  if (_messenger == nullptr) return;
  _messenger->NewMessagePattern(GTSTypeError_TypeMismatch, 0, "Type mismatch.");
  _messenger->NewMessagePattern(GTSTypeError_ChildExpressionNotOfTheExpectedType, 1,
                                "Child expression of operator \"%1\" not of the expected type.");
  _messenger->NewMessagePattern(GTSTypeError_OperandsTypeMismatch, 1,
                                "Type mismatch in operands of \"%1\".");
  _messenger->NewMessagePattern(GTSTypeError_WrongNumberOfOperands, 1,
                                "Wrong number of operands of \"%1\".");
  _messenger->NewMessagePattern(GTSTypeError_TooManyOperands, 1,
                                "Too many operands of \"%1\".");
  _messenger->NewMessagePattern(GTSTypeError_AttributeNotOfTheExpectedType, 1,
                                "Attribute \"%1\" not of the expected type.");
  _messenger->NewMessagePattern(GTSTypeError_ExpressionNotOfTheExpectedType, 1,
                                "%1 not of the expected type.");
  _messenger->NewMessagePattern(GTSTypeWarning_OperandsTypeMismatch, 1,
                                "Possible type mismatch in operands of \"%1\".");
}

// After a check this is the context and text of the last message raised, since each message resets
// the stream before writing.
const char* GTSLintEngine::GetStreamString() { return _stream->GetAscii(); }

void GTSLintEngine::ResetStreamString() { _stream->Reset(); }

void GTSLintEngine::SetFileName(const char* fileName) {
  // The copy is taken before the old name is freed, so passing the engine's own current name
  // works.
  char* copy = QUILRawString::Copy(fileName);
  QUILRawString::Delete(_fileName);
  _fileName = copy;
}

void GTSLintEngine::CheckModel(GTSModel* model) {
  _model = model;
  if (model == nullptr || _messenger == nullptr) return;
  // A run leaves _currentDeclaration on the last declaration it visited, so the context is cleared
  // before the next model is walked.
  _currentBlock = nullptr;
  _currentDeclaration = nullptr;
  _currentTransition = nullptr;
  _currentInstruction = nullptr;
  _currentExpression = nullptr;
  QUILCursor* cursor = model->NewCursorOnBlocks();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    _currentBlock = static_cast<GTSBlock*>(cursor->GetItem());
    _CheckBlock(_currentBlock);
    _currentBlock = nullptr;
  }
  delete cursor;
}

// Sets the order in which messages appear. References take their types from declarations and not
// from earlier results, so a transition may use a variable whose own declaration raised a message.
void GTSLintEngine::_CheckBlock(GTSBlock* block) {
  QUILCursor* cursor = block->NewCursorOnVariables();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    _CheckVariableDeclaration(static_cast<GTSVariable*>(cursor->GetItem()));
  }
  delete cursor;
  cursor = block->NewCursorOnParameters();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    _CheckParameterDeclaration(static_cast<GTSParameter*>(cursor->GetItem()));
  }
  delete cursor;
  cursor = block->NewCursorOnEvents();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    _CheckEventDeclaration(static_cast<GTSEvent*>(cursor->GetItem()));
  }
  delete cursor;
  cursor = block->NewCursorOnObservers();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    _CheckObserverDeclaration(static_cast<GTSObserver*>(cursor->GetItem()));
  }
  delete cursor;
  cursor = block->NewCursorOnTransitions();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    _CheckTransition(static_cast<GTSTransition*>(cursor->GetItem()));
  }
  delete cursor;
  if (block->GetAssertion() != nullptr) {
    // The last declaration is still in _currentDeclaration, but the context names it only in the
    // DECLARATION position; switching the position keeps it out of messages about the assertion.
    _position = ASSERTION;
    _CheckInstruction(block->GetAssertion());
  }
}

void GTSLintEngine::_CheckVariableDeclaration(GTSVariable* variable) {
  _position = DECLARATION;
  _currentDeclaration = variable;
  // A variable without a type expects Any, which accepts whatever type its initial value has.
  GTSType* expected = variable->GetType() != nullptr ? variable->GetType() : _model->NewAnyType();
  // The init attribute wins: reset is looked at only when there is no init, and having neither is
  // itself reported.
  if (variable->HasAttribute("init")) {
    _MatchAttributeType(variable, "init", expected);
  } else if (variable->HasAttribute("reset")) {
    _MatchAttributeType(variable, "reset", expected);
  } else {
    _Raise(GTSXMLParser::GTSParseError_MissingAttribute, "init/reset");
  }
}

void GTSLintEngine::_CheckParameterDeclaration(GTSParameter* parameter) {
  _position = DECLARATION;
  _currentDeclaration = parameter;
  GTSExpression* definition = parameter->GetDefinition();
  if (definition == nullptr) return;
  // Synthesis comes first, so messages about operands inside the definition precede the one about
  // the definition as a whole.
  GTSType* type = _SynthesizeTypeOfExpression(definition);
  GTSType* expected = parameter->GetType() != nullptr ? parameter->GetType() : _model->NewAnyType();
  if (!expected->Contains(type)) _Raise(GTSTypeError_ExpressionNotOfTheExpectedType, "Definition");
}

void GTSLintEngine::_CheckEventDeclaration(GTSEvent* event) {
  _position = DECLARATION;
  _currentDeclaration = event;
  // Both attributes are optional. Expecting Real lets an Integer delay such as 3 pass, while a
  // Boolean or symbolic one is reported.
  _MatchAttributeType(event, "delay", _model->NewRealType());
  _MatchAttributeType(event, "expectation", _model->NewRealType());
}

void GTSLintEngine::_CheckObserverDeclaration(GTSObserver* observer) {
  _position = DECLARATION;
  _currentDeclaration = observer;
  GTSExpression* definition = observer->GetDefinition();
  if (definition == nullptr) return;
  GTSType* type = _SynthesizeTypeOfExpression(definition);
  GTSType* expected = observer->GetType() != nullptr ? observer->GetType() : _model->NewAnyType();
  if (!expected->Contains(type)) _Raise(GTSTypeError_ExpressionNotOfTheExpectedType, "Definition");
}

void GTSLintEngine::_MatchAttributeType(GTSElement* element, const char* name,
                                        GTSType* expected) {
  GTSExpression* value = element->GetAttribute(name);
  // An absent attribute is accepted in silence, which is why the variable check tests for init and
  // reset itself.
  if (value == nullptr) return;
  GTSType* type = _SynthesizeTypeOfExpression(value);
  if (!expected->Contains(type)) _Raise(GTSTypeError_AttributeNotOfTheExpectedType, name);
}

void GTSLintEngine::_CheckTransition(GTSTransition* transition) {
  _position = TRANSITION;
  _currentTransition = transition;
  if (transition->GetGuard() != nullptr) {
    GTSType* type = _SynthesizeTypeOfExpression(transition->GetGuard());
    // A missing guard is accepted, but a present one must be exactly Boolean. A guard that is just
    // an undeclared variable is typed Any and so raises two messages, one for the name and one for
    // the guard.
    if (!IsOfKind(type, GTSType::BOOLEAN)) {
      _Raise(GTSTypeError_ExpressionNotOfTheExpectedType, "Guard");
    }
  }
  // The action is checked while _currentTransition is still set, so messages about its
  // instructions name the triggering event. A null action is accepted by _CheckInstruction.
  _CheckInstruction(transition->GetAction());
  _currentTransition = nullptr;
}

void GTSLintEngine::_CheckInstruction(GTSInstruction* instruction) {
  if (instruction == nullptr) return;
  switch (instruction->GetType()) {
    case GTSInstruction::SKIP:
      return;
    case GTSInstruction::ASSIGNMENT: {
      const char* name = instruction->GetAssignmentVariableName();
      GTSVariable* variable =
          _currentBlock != nullptr && name != nullptr ? _currentBlock->LookForVariable(name)
                                                      : nullptr;
      if (variable == nullptr) {
        // Raised before _currentInstruction is set, so this message carries no instruction text.
        // With no variable there is no expected type, and the right hand side is not examined.
        _Raise(GTSXMLParser::GTSParseError_UndeclaredElement, "variable", name);
        return;
      }
      _currentInstruction = instruction;
      GTSExpression* value = instruction->GetAssignmentValue();
      if (value != nullptr) {
        GTSType* type = _SynthesizeTypeOfExpression(value);
        GTSType* expected =
            variable->GetType() != nullptr ? variable->GetType() : _model->NewAnyType();
        // The type of the variable must contain that of the value: assigning 2 to a Real variable
        // passes, assigning 2.5 to an Integer variable is reported.
        if (!expected->Contains(type)) {
          _Raise(GTSTypeError_ExpressionNotOfTheExpectedType, "Right hand side");
        }
      }
      _currentInstruction = nullptr;
      return;
    }
    case GTSInstruction::IFTHEN: {
      // Nested instructions come before the condition because an assignment among them sets
      // _currentInstruction back to null. Done after the line that stores this instruction, they
      // would wipe it out of the context for the condition.
      _CheckChildrenOfInstruction(instruction);
      GTSExpression* condition = instruction->GetIfThenCondition();
      if (condition == nullptr) return;
      _currentInstruction = instruction;
      GTSType* type = _SynthesizeTypeOfExpression(condition);
      _currentInstruction = nullptr;
      if (!IsOfKind(type, GTSType::BOOLEAN)) {
        _Raise(GTSTypeError_ExpressionNotOfTheExpectedType, "Condition");
      }
      return;
    }
    case GTSInstruction::BLOCK:
      _CheckChildrenOfInstruction(instruction);
      return;
  }
}

void GTSLintEngine::_CheckChildrenOfInstruction(GTSInstruction* instruction) {
  if (!instruction->HasChild()) return;
  QUILCursor* cursor = instruction->NewCursorOnChildren();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    _CheckInstruction(static_cast<GTSInstruction*>(cursor->GetItem()));
  }
  delete cursor;
}

void GTSLintEngine::_SynthesizeTypeOfChildrenOfExpression(GTSExpression* expression) {
  if (!expression->HasChild()) return;
  QUILCursor* cursor = expression->NewCursorOnChildren();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    _SynthesizeTypeOfExpression(static_cast<GTSExpression*>(cursor->GetItem()));
  }
  delete cursor;
}

// Types all the operands, then checks how many there are. It returns false only when there are too
// few, the case in which a caller that fetches operands by position must stop. For example, an
// if-then-else with 2 operands gives false, while one with 4 is reported but gives true.
bool GTSLintEngine::_SynthesizeOperands(GTSExpression* expression) {
  _SynthesizeTypeOfChildrenOfExpression(expression);
  OperandCount count = OperandCountOf(expression->GetType());
  int given = expression->GetNumberOfChildren();
  const char* name = GTSPrinter::GetFunctorAtOrvaneFormat(expression->GetType());
  if (given < count.least) {
    // Reachable only from a file: the operands that are there were typed above.
    _Raise(GTSTypeError_WrongNumberOfOperands, name);
    return false;
  }
  // Surplus operands do not stop the caller, since the positions it needs are filled: an equality
  // with 3 operands is still compared on its first two.
  if (count.most >= 0 && given > count.most) _Raise(GTSTypeError_TooManyOperands, name);
  return true;
}

void GTSLintEngine::_MatchTypeOfExpression(GTSExpression* expression, GTSType* expected) {
  GTSType* type = expression->GetSynthesizedType();
  if (type == nullptr) type = _SynthesizeTypeOfExpression(expression);
  if (!expected->Contains(type)) _Raise(GTSTypeError_TypeMismatch);
}

// Each operand that fails raises its own message, so adding two Booleans gives two, both naming
// the operator.
void GTSLintEngine::_MatchTypeOfChildrenOfExpression(GTSExpression* expression,
                                                     GTSType* expected) {
  if (!expression->HasChild()) return;
  QUILCursor* cursor = expression->NewCursorOnChildren();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    _MatchTypeOfChildExpression(expression, static_cast<GTSExpression*>(cursor->GetItem()),
                                expected);
  }
  delete cursor;
}

void GTSLintEngine::_MatchTypeOfChildExpression(GTSExpression* expression, GTSExpression* child,
                                                GTSType* expected) {
  // Relies on the type that _SynthesizeOperands has stored on the child. A child not yet typed
  // would give null, which Contains refuses, and so would be reported as a mismatch.
  if (!expected->Contains(child->GetSynthesizedType())) {
    _Raise(GTSTypeError_ChildExpressionNotOfTheExpectedType,
           GTSPrinter::GetFunctorAtOrvaneFormat(expression->GetType()));
  }
}

// Decides whether an arithmetic result stays Integer: 1 + 2 does, 1 + 2.5 does not. An operator
// without operands counts as all Integer. The loop stops at the first operand of another kind.
bool GTSLintEngine::_AreAllChildrenOfExpressionInteger(GTSExpression* expression) {
  if (!expression->HasChild()) return true;
  bool allInteger = true;
  QUILCursor* cursor = expression->NewCursorOnChildren();
  for (cursor->ResetOnFirstItem(); allInteger && !cursor->IsAfterLastItem(); cursor->Increment()) {
    GTSExpression* child = static_cast<GTSExpression*>(cursor->GetItem());
    allInteger = IsOfKind(child->GetSynthesizedType(), GTSType::INTEGER);
  }
  delete cursor;
  return allInteger;
}

GTSType* GTSLintEngine::_SynthesizeEquality(GTSExpression* expression) {
  const char* name = GTSPrinter::GetFunctorAtOrvaneFormat(expression->GetType());
  if (!_SynthesizeOperands(expression)) return _model->NewBooleanType();
  GTSExpression* operand1 = expression->GetChild(1);
  GTSExpression* operand2 = expression->GetChild(2);
  GTSType* type1 = operand1->GetSynthesizedType();
  GTSType* type2 = operand2->GetSynthesizedType();
  bool reference1 = IsReference(operand1);
  bool reference2 = IsReference(operand2);
  bool mismatch;
  // A reference brings a declared type that the other operand must fit: a Real variable compared
  // with 3 is fine, an Integer variable compared with 2.5 is not. Two references must contain each
  // other, so an Integer variable compared with a Real one is a mismatch too.
  if ((reference1 && !type1->Contains(type2)) ||
      (reference1 && reference2 && !type2->Contains(type1))) {
    mismatch = true;
  } else if (reference2) {
    // If both operands are references, the test above has already shown containment both ways and
    // this gives false. It therefore decides only the case in which the second operand alone is a
    // reference.
    mismatch = !type2->Contains(type1);
  } else if (!reference1) {
    // Two operands without a declared type need only some common type narrower than Any, so
    // comparing 1 with 2.5 does not depend on which side is wider.
    mismatch = IsOfKind(_model->Merge(type1, type2), GTSType::ANY);
  } else {
    mismatch = false;
  }
  // Only a warning is raised, and the result is Boolean either way, so an enclosing and, or or not
  // does not report the same operand again.
  if (mismatch) _Raise(GTSTypeWarning_OperandsTypeMismatch, name);
  return _model->NewBooleanType();
}

GTSType* GTSLintEngine::_SynthesizeIfThenElse(GTSExpression* expression) {
  const char* name = GTSPrinter::GetFunctorAtOrvaneFormat(expression->GetType());
  // With too few operands the branches may not exist, so none is fetched and the result is the
  // widest type.
  if (!_SynthesizeOperands(expression)) return _model->NewAnyType();
  if (!IsOfKind(expression->GetChild(1)->GetSynthesizedType(), GTSType::BOOLEAN)) {
    _Raise(GTSTypeError_ExpressionNotOfTheExpectedType, "If-then-else condition");
  }
  // The result is the common type of both branches. Any means that the model found nothing
  // narrower to cover them; it is reported here and still returned as the type.
  GTSType* merged = _model->Merge(expression->GetChild(2)->GetSynthesizedType(),
                                  expression->GetChild(3)->GetSynthesizedType());
  if (IsOfKind(merged, GTSType::ANY)) _Raise(GTSTypeError_OperandsTypeMismatch, name);
  return merged;
}

// Returns the type of the expression and also stores it on the node. For x + 1 with an Integer x,
// both operands are typed Integer, both fit the expected Real, and the sum becomes Integer; x >
// 1.5 becomes Boolean. A null expression counts as Any.
GTSType* GTSLintEngine::_SynthesizeTypeOfExpression(GTSExpression* expression) {
  if (expression == nullptr) return _model->NewAnyType();
  GTSType* type = nullptr;
  switch (expression->GetType()) {
    case GTSExpression::BOOLEAN:
      type = _model->NewBooleanType();
      break;
    case GTSExpression::INTEGER:
      type = _model->NewIntegerType();
      break;
    case GTSExpression::REAL:
      type = _model->NewRealType();
      break;
    case GTSExpression::SYMBOL: {
      // perf: a large model names the same few symbols hundreds of thousands of times; the
      // registry's answer for a symbol never changes, so it is asked once per symbol.
      GTSSymbol* symbol = expression->GetValue()->ToSymbol(nullptr);
      type = symbol != nullptr ? symbol->GetSingletonType() : nullptr;
      if (type != nullptr) break;
      // A symbol is typed as the set holding just itself, so that a domain can accept or refuse it
      // by set inclusion: open fits a domain of open and closed, broken does not.
      GTSSymbolSet* set = new GTSSymbolSet();
      set->AddSymbol(symbol);
      type = _model->NewSymbolSetType(set);
      // The model keeps one registered set for each content. If an equal set was there already,
      // the new one stays unregistered and is this method's to delete; a registered one must be
      // left alone because the shared type points to it.
      if (!set->IsRegistered()) delete set;
      if (symbol != nullptr) symbol->SetSingletonType(type);
      break;
    }
    case GTSExpression::VARIABLE_REFERENCE: {
      const char* path = expression->GetReferencePath();
      GTSVariable* variable =
          _currentBlock != nullptr && path != nullptr ? _currentBlock->LookForVariable(path)
                                                      : nullptr;
      // A declared variable without a type becomes Any in silence; an undeclared one is reported
      // and becomes Any too. Real does not contain Any, so an undeclared name inside a sum raises
      // a second message for the operator.
      if (variable != nullptr && variable->GetType() != nullptr) {
        type = variable->GetType();
      } else {
        if (variable == nullptr) {
          _Raise(GTSXMLParser::GTSParseError_UndeclaredElement, "variable", path);
        }
        type = _model->NewAnyType();
      }
      break;
    }
    case GTSExpression::PARAMETER_REFERENCE: {
      const char* path = expression->GetReferencePath();
      GTSParameter* parameter =
          _currentBlock != nullptr && path != nullptr ? _currentBlock->LookForParameter(path)
                                                      : nullptr;
      if (parameter != nullptr && parameter->GetType() != nullptr) {
        type = parameter->GetType();
      } else {
        if (parameter == nullptr) {
          _Raise(GTSXMLParser::GTSParseError_UndeclaredElement, "parameter", path);
        }
        type = _model->NewAnyType();
      }
      break;
    }
    case GTSExpression::NOT:
    case GTSExpression::OR:
    case GTSExpression::AND:
      // The result of the count check can be ignored here: the matching walks whatever operands
      // are present, and the operator is Boolean in any case.
      _SynthesizeOperands(expression);
      _MatchTypeOfChildrenOfExpression(expression, _model->NewBooleanType());
      type = _model->NewBooleanType();
      break;
    case GTSExpression::EQ:
    case GTSExpression::DF:
      type = _SynthesizeEquality(expression);
      break;
    case GTSExpression::GT:
    case GTSExpression::LT:
    case GTSExpression::GEQ:
    case GTSExpression::LEQ:
      _SynthesizeOperands(expression);
      // Real covers both Integer and Real operands, so 1 < 2.5 passes, while Boolean and symbolic
      // operands are reported one by one.
      _MatchTypeOfChildrenOfExpression(expression, _model->NewRealType());
      type = _model->NewBooleanType();
      break;
    case GTSExpression::MINUS:
    case GTSExpression::ADD:
    case GTSExpression::SUB:
    case GTSExpression::MUL:
    case GTSExpression::DIV:
    case GTSExpression::INT_DIV:
    case GTSExpression::MIN:
    case GTSExpression::MAX:
    case GTSExpression::ABS:
      _SynthesizeOperands(expression);
      _MatchTypeOfChildrenOfExpression(expression, _model->NewRealType());
      // The operands are checked against Real for both outcomes; only this test separates them:
      // max of 1 and 2 is Integer, max of 1 and 2.5 is Real.
      type = _AreAllChildrenOfExpressionInteger(expression) ? _model->NewIntegerType()
                                                             : _model->NewRealType();
      break;
    case GTSExpression::COUNT:
      _SynthesizeOperands(expression);
      _MatchTypeOfChildrenOfExpression(expression, _model->NewBooleanType());
      // The operands are Boolean but the result is a number, so a count can itself be an operand
      // of a sum or of a comparison.
      type = _model->NewIntegerType();
      break;
    case GTSExpression::ITE:
      type = _SynthesizeIfThenElse(expression);
      break;
    case GTSExpression::TIME:
      if (expression->HasChild()) {
        _Raise(GTSTypeError_ChildExpressionNotOfTheExpectedType,
               GTSPrinter::GetFunctorAtOrvaneFormat(GTSExpression::TIME));
        // Empty fits no expectation but Any, so an arithmetic operator above this node reports a
        // mismatch as well.
        type = _model->NewEmptyType();
      } else {
        type = _model->NewRealType();
      }
      break;
    case GTSExpression::INTEGER_CAST:
      _SynthesizeOperands(expression);
      _MatchTypeOfChildrenOfExpression(expression, _model->NewRealType());
      // Integer whatever the operand was, which is how a Real value can be made to fit an Integer
      // variable.
      type = _model->NewIntegerType();
      break;
    default:
      // Mathematical functions, the real cast, distributions, curves and points.
      _SynthesizeOperands(expression);
      _MatchTypeOfChildrenOfExpression(expression, _model->NewRealType());
      // Real even when all operands are Integer: pow of 2 and 3 fits an Integer variable only
      // inside the integer cast.
      type = _model->NewRealType();
      break;
  }
  // The operator above reads this stored type when it matches its operands. Synthesizing the
  // operand again instead would raise its messages twice.
  expression->SetSynthesizedType(type);
  return type;
}

// Relies on CheckModel having refused a null messenger. The context members must describe the
// current place before the call, since they are read here and not when the message is shown. If no
// message comes back for the code, nothing is added.
void GTSLintEngine::_Raise(int code, const char* argument1, const char* argument2) {
  QUILMessage* message = _messenger->NewMessageFromPattern(code, argument1, argument2);
  if (message != nullptr) _SetMessageContext(message);
}

// Puts the place in front of the text of the message, from the outside in. A bad guard in block
// Main under event failure reads: In block Main, In transition, failure, then Guard not of the
// expected type.
void GTSLintEngine::_SetMessageContext(QUILMessage* message) {
  _stream->Reset();
  if (_currentBlock != nullptr) {
    _stream->Put("In block ");
    _stream->Put(_currentBlock->GetPath());
    _stream->Put(":\n");
  }
  switch (_position) {
    case DECLARATION:
      if (_currentDeclaration != nullptr) {
        switch (_currentDeclaration->GetType()) {
          case GTSElement::BLOCK:
            _stream->Put("In block ");
            break;
          case GTSElement::VARIABLE:
            _stream->Put("In declaration of variable ");
            break;
          case GTSElement::EVENT:
            _stream->Put("In declaration of event ");
            break;
          case GTSElement::PARAMETER:
            _stream->Put("In declaration of parameter ");
            break;
          case GTSElement::OBSERVER:
            _stream->Put("In declaration of observer ");
            break;
        }
        _stream->Put(_currentDeclaration->GetPath());
        _stream->Put(":\n");
      }
      break;
    case TRANSITION:
      _stream->Put("In transition:\n");
      // A transition without an event still gets the line, which then begins at the colon.
      if (_currentTransition != nullptr && _currentTransition->GetEvent() != nullptr) {
        _stream->Put(_currentTransition->GetEvent()->GetName());
      }
      _stream->Put(": ...\n");
      break;
    case INITIALIZATION:
      _stream->Put("In initialization:\n");
      break;
    case ASSERTION:
      _stream->Put("In (global) assertion:\n");
      break;
  }
  // Independent of the position: an assignment inside a transition prints the transition first and
  // the instruction after it.
  if (_currentInstruction != nullptr) {
    _stream->Put("In instruction:\n");
    _printer->PrintInstructionAtOrvaneFormat(_currentInstruction, _stream);
  }
  // The original text has to be appended before SetText replaces it with the whole stream, or the
  // message would keep only its context.
  _stream->Put(message->GetText());
  message->SetText(_stream->GetAscii());
}

}  // namespace guardlint
