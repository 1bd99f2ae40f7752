// OV3CTypeChecker: the type walk over a generated GTS model and the context of its messages.
#include "ov3c/compiler/OV3CTypeChecker.h"

#include "gtscore/GTSAttribute.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSTypedElement.h"
#include "gtscore/GTSVariable.h"
#include "ov3c/compiler/OV3CSynthesizeGTSExpressionType.h"
#include "ov3c/frontend/UTMessage.h"
#include "ov3c/frontend/UTStringStream.h"
#include "utility/UTAVLTree.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

namespace {

// Types the distributions attached to a model's variables and prefixes messages with the place in
// the model they concern. The typing itself is done by an OV3CSynthesizeGTSExpressionType visitor
// created for each expression. The Check methods for whole groups of elements record their
// position in m_Context and m_Kind, and SetMessageContext reads both, so a message must be given
// its context before the next such method runs.
bool IsGood(int r) { return r == 0 || r == 3 || r == 5; }

void TypeDistribution(GTSDistribution* distribution) {
  // Only distributions that are themselves expressions are typed. A null distribution also ends
  // here, because dynamic_cast of null gives null.
  GTSExpression* expression = dynamic_cast<GTSExpression*>(distribution);
  if (expression == nullptr) return;
  OV3CSynthesizeGTSExpressionType visitor;
  visitor.SynthesizeTypeOfGTSExpression(*expression);
}

}  // namespace

OV3CTypeChecker::OV3CTypeChecker(GTSModel* model)
    : m_Model(model), m_Context(NO_CONTEXT), m_Kind(KIND_NONE) {}

int OV3CTypeChecker::CheckModel() {
  int r = CheckVariables();
  if (!IsGood(r)) return r;
  // After a successful check the context stays on the global assertion, so a message completed
  // later gets that heading. After a failure it stays on the variable declarations.
  m_Context = GLOBAL_ASSERTION;
  m_Kind = KIND_NONE;
  return 0;
}

int OV3CTypeChecker::CheckVariables() {
  // The context is set before the null tests, so it changes even when there is no model or no
  // variable tree.
  m_Context = DECLARATIONS;
  m_Kind = KIND_VARIABLE;
  int r = 0;
  if (m_Model == nullptr || m_Model->GetVariables() == nullptr) return r;
  UTAVLTreeCursor cursor(m_Model->GetVariables());
  // The result is tested before each step, so the walk ends at the first variable whose code is
  // not good.
  for (cursor.ResetOnFirstItem(); IsGood(r) && !cursor.IsAfterLastItem(); cursor.Increment())
    r = CheckVariable(static_cast<GTSVariable*>(cursor.GetItem()));
  return r;
}

int OV3CTypeChecker::CheckVariable(GTSVariable* variable) {
  if (variable == nullptr || variable->GetAttributes() == nullptr) return 0;
  // A state variable is typed through its "init" attribute, any other through "reset". The address
  // of this string serves as the search key for CompareToName.
  UTString name(variable->IsStateVariable() ? "init" : "reset");
  GTSAttribute* attribute = static_cast<GTSAttribute*>(
      variable->GetAttributes()->LookForItem(GTSAttribute::CompareToName, &name));
  if (attribute != nullptr) TypeDistribution(attribute->GetDistribution());
  return 0;
}

int OV3CTypeChecker::CheckParameters() {
  m_Context = DECLARATIONS;
  m_Kind = KIND_PARAMETER;
  return 0;
}

int OV3CTypeChecker::CheckParameter(GTSParameter*) { return 0; }

int OV3CTypeChecker::CheckEvents() {
  m_Context = DECLARATIONS;
  m_Kind = KIND_EVENT;
  return 0;
}

int OV3CTypeChecker::CheckEvent(GTSEvent*) { return 0; }

int OV3CTypeChecker::CheckObservers() {
  m_Context = DECLARATIONS;
  m_Kind = KIND_OBSERVER;
  return 0;
}

int OV3CTypeChecker::CheckTransitions() {
  // m_Kind is left alone, since SetMessageContext reads it only for declarations.
  m_Context = TRANSITIONS;
  return 0;
}

int OV3CTypeChecker::CheckTransition(GTSTransition*) { return 0; }

int OV3CTypeChecker::CheckAssertion() {
  m_Context = GLOBAL_ASSERTION;
  m_Kind = KIND_NONE;
  return 0;
}

int OV3CTypeChecker::CheckInstruction(GTSInstruction*) { return 0; }

void OV3CTypeChecker::SynthesizeTypeOfExpression(GTSExpression* expression) {
  if (expression == nullptr) return;
  OV3CSynthesizeGTSExpressionType visitor;
  visitor.SynthesizeTypeOfGTSExpression(*expression);
}

int OV3CTypeChecker::MatchAttributeType(GTSAttribute* attribute, int attributeType,
                                        AtomicType) {
  // Only attribute types 0 and 1 lead to typing; for others the attribute is left as it is and the
  // result is still 0.
  if (attribute != nullptr && (attributeType == 0 || attributeType == 1))
    TypeDistribution(attribute->GetDistribution());
  return 0;
}

OV3CTypeChecker::AtomicType OV3CTypeChecker::GetElementType(GTSTypedElement* element) {
  if (element == nullptr) return NONE;
  // The numbers match those in TypeOfValue of the type synthesizer, so a change to one switch must
  // be made in the other.
  switch (element->GetType()) {
    case 1:
      return BOOLEAN;
    case 2:
      return INTEGER;
    case 3:
      return REAL;
    case 5:
      return SYMBOL;
    default:
      return NONE;
  }
}

// The new text is a heading followed by the message's old text. For model M and transition t the
// heading has the lines "In block M:", "In transition:" and "t: ...".
void OV3CTypeChecker::SetMessageContext(UTMessage& message, const UTString& elementName) {
  UTStringStream stream(false, 8192, 8192);
  UTString text("In block ");
  if (m_Model != nullptr) text.Append(m_Model->GetName());
  text.Append(":\n");
  switch (m_Context) {
    case TRANSITIONS:
      text.Append("In transition:\n");
      text.Append(elementName);
      text.Append(": ...\n");
      break;
    case GLOBAL_ASSERTION:
      text.Append("In (global) assertion:\n");
      break;
    case DECLARATIONS: {
      // The array is indexed by m_Kind, so its order must follow the kind values from KIND_BLOCK
      // up to KIND_NONE, and a new kind needs its own entry.
      static const char* const heads[] = {"In block ", "In declaration of variable ",
                                          "In declaration of event ",
                                          "In declaration of parameter ",
                                          "In declaration of observer "};
      // Keeps KIND_NONE, which has no entry, from indexing past the array; the message then gets
      // only the model line.
      if (m_Kind >= KIND_BLOCK && m_Kind < KIND_NONE) {
        text.Append(heads[m_Kind]);
        text.Append(elementName);
        text.Append(":\n");
      }
      break;
    }
    default:
      break;
  }
  // The old text has to be read before SetText replaces it; a message without text ends up with
  // the heading alone.
  if (message.GetText() != nullptr) text.Append(message.GetText());
  // Characters go in unchanged: names may hold a backslash, which escape processing would eat.
  stream.Reset();
  for (int i = 0; i < text.GetLength(); ++i) stream.Put(text.GetChar(i));
  message.SetText(stream.GetString()->ToCString());
}

void OV3CTypeChecker::InitializeMessagePatterns() {
  OV3CSynthesizeGTSExpressionType::InitializeMessagePatterns();
}

bool OV3CTypeChecker::IsTypeErrorCode(int code) {
  return OV3CSynthesizeGTSExpressionType::IsTypeErrorCode(code);
}

bool OV3CTypeChecker::IsTypeWarningCode(int code) {
  return OV3CSynthesizeGTSExpressionType::IsTypeWarningCode(code);
}
