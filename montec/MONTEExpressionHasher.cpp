// MONTEExpressionHasher: exact canonical texts of right-hand sides and conditions.
#include "montec/MONTEExpressionHasher.h"

#include <cstring>

#include "gtscore/GTSConstant.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSEventReference.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSObserverReference.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSParameterReference.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "montec/MONTECodeText.h"
#include "montec/MONTEDataMemory.h"
#include "montec/MONTEObfuscation.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTVariant.h"

namespace {

// Markers of a missing argument before the last one: right-hand side, condition.
char const* const kNaryMarkers[2][6] = {
    {" ::NOK::24:: ", " ::NOK::25:: ", " ::NOK::26:: ", " ::NOK::27:: ", " ::NOK::28:: ",
     " ::NOK::29:: "},
    {" ::NOK::9:: ", " ::NOK::10:: ", " ::NOK::11:: ", " ::NOK::12:: ", " ::NOK::13:: ",
     " ::NOK::14:: "}};

// Turns an expression tree into a text that can be compared as a key. HashExpression empties the
// shared buffer m_Text and sends the visitor to the root; each visit method appends its piece, and
// VisitOperator recurses into the arguments, so the text grows in reading order. The same code
// serves two forms: without a data memory, variables appear under their bare names; with one, they
// take a prefix by kind and a suffix. Names and strings go through Name and Quote, which keep
// model text from being mistaken for the punctuation around it.
bool IsPlainCharacter(char c, bool first) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') return true;
  // Digits and these signs count after the first position, so "x1.a-b" is plain while "1x" and
  // "-x" are not.
  return !first && ((c >= '0' && c <= '9') || c == '.' || c == ':' || c == '-');
}

}  // namespace

// The null memory selects the bare-name form and the first row of kNaryMarkers.
MONTEExpressionHasher::MONTEExpressionHasher(EXPRESSION_PRINTER_TYPE type)
    : MONTEExpressionHasher(nullptr, type) {}

// A type other than 0 is fixed from the start, so later FixType calls leave it alone.
MONTEExpressionHasher::MONTEExpressionHasher(MONTEDataMemory const* memory,
                                             EXPRESSION_PRINTER_TYPE type)
    : m_Text(new UTString()),
      m_Memory(memory),
      m_Type(type),
      m_TypeFixed(type != 0),
      m_InOperator(false) {}

MONTEExpressionHasher::~MONTEExpressionHasher() { delete m_Text; }

// The same buffer is returned each time, so a second call overwrites the text of the first. Result
// codes of the visits are not passed on: a missing argument shows up as a marker in the text, not
// as an error.
UTString* MONTEExpressionHasher::HashExpression(GTSExpression& expression) {
  m_Text->Clear();
  // VisitOperator sets the flag and leaves it set, so without this reset a lone variable hashed
  // after an operator would lose its parentheses.
  m_InOperator = false;
  expression.Accept(*this);
  return m_Text;
}

// The first call wins. A node calls this before its arguments are visited, so the root decides:
// for a + 1 the type becomes 1, and the later calls with 2 and 4 change nothing.
void MONTEExpressionHasher::FixType(EXPRESSION_PRINTER_TYPE type) {
  if (m_TypeFixed) return;
  m_Type = type;
  m_TypeFixed = true;
}

UTString MONTEExpressionHasher::Quote(UTString const& text) {
  UTString quoted("\"");
  quoted.Append(MONTECodeText::Literal(text));
  quoted.Append('"');
  return quoted;
}

// The loop stops at the first character that is not plain. "flow.rate" comes back unchanged, while
// "2nd" and the empty name come back quoted.
UTString MONTEExpressionHasher::Name(UTString const& name) {
  bool plain = !name.IsEmpty();
  for (int i = 0; plain && i < name.GetLength(); ++i) {
    plain = IsPlainCharacter(name.GetChar(i), i == 0);
  }
  // These words are spelled like plain identifiers; a variable called NIL must not get the text
  // that VisitConstant writes for a nil value.
  for (char const* word : {"true", "false", "NIL"}) {
    if (plain && std::strcmp(name.ToCString(), word) == 0) plain = false;
  }
  return plain ? name : Quote(name);
}

int MONTEExpressionHasher::VisitVariableReference(GTSVariableReference& node) {
  FixType(2);
  if (!node.GetVariable()) return 1;
  UTString const& name = node.GetVariable()->GetName();
  if (!m_Memory) {
    m_Text->Append(Name(name));
    return 0;
  }
  // The parentheses mark a variable that is the whole expression: x of kind 0 alone gives "(
  // g_s_x_value )", but inside an operator just "g_s_x_value".
  if (!m_InOperator) m_Text->Append("( ");
  m_Text->Append(m_Memory->getVariableKindFromName(name) == 1 ? "g_f_" : "g_s_");
  m_Text->Append(Name(name));
  m_Text->Append("_value");
  if (!m_InOperator) m_Text->Append(" )");
  return 0;
}

// The name comes from the renamer, not from the model. The "->" in the suffix cannot occur in an
// unquoted model name, which keeps parameters apart from variables.
int MONTEExpressionHasher::VisitParameterReference(GTSParameterReference& node) {
  FixType(3);
  MONTEObfuscation* renamer = MONTEObfuscation::Get();
  if (!renamer || !node.GetParameter()) return 1;
  UTString* name = nullptr;
  int result = renamer->GetParameterName(*node.GetParameter(), name);
  if (!GTSResultCode::IsSuccess(result) || !name) return result;
  m_Text->Append(*name);
  m_Text->Append("->I3Q0CEJ2");
  return result;
}

// The prefix before the quote separates an observer from a variable or event of the same name. A
// missing observer is still written, with a default string in the quotes, and gives 0.
int MONTEExpressionHasher::VisitObserverReference(GTSObserverReference& node) {
  m_Text->Append("OBSERVER");
  m_Text->Append(Quote(node.GetObserver() ? node.GetObserver()->GetName() : UTString()));
  return 0;
}

int MONTEExpressionHasher::VisitEventReference(GTSEventReference& node) {
  m_Text->Append("EVENT");
  m_Text->Append(Quote(node.GetEvent() ? node.GetEvent()->GetName() : UTString()));
  return 0;
}

int MONTEExpressionHasher::VisitConstant(GTSConstant& node) {
  FixType(4);
  UTVariant& value = node.GetConstant();
  switch (value.GetType()) {
    case 0: m_Text->Append("NIL"); break;
    // Two reals that differ in a late digit must not share a text, hence the round-trip form.
    case 3: m_Text->Append(UTString::ToRoundTripString(value.ToReal())); break;
    case 4:
      // The prefix and quotes keep the string 12, written STRING"12", apart from the number 12.
      m_Text->Append("STRING");
      m_Text->Append(Quote(value.ToString()));
      break;
    case 5:
      m_Text->Append("SYMBOLMAPPING_");
      m_Text->Append(Quote(value.ToString()));
      break;
    default: m_Text->Append(value.ToString()); break;
  }
  return 0;
}

int MONTEExpressionHasher::VisitOperator(GTSOperator& node) {
  FixType(1);
  m_InOperator = true;
  UTVariant const& identifier = node.GetIdentifier();
  // An identifier that is not an integer becomes -1 and ends in the form that quotes its name.
  int op = identifier.IsInt() ? identifier.ToInteger() : -1;
  UTList* arguments = node.GetArguments();
  int style = m_Memory ? 1 : 0;
  auto argument = [&](int i) -> GTSExpression* {
    return arguments ? static_cast<GTSExpression*>(arguments->GetNthItem(i)) : nullptr;
  };
  int result = 0;
  auto visit = [&](GTSExpression* expression) {
    if (expression) {
      result = expression->Accept(*this);
    } else {
      m_Text->Append(" ::NOK:: ");
      result = 1;
    }
  };
  char const* const separators[] = {" || ", " && ", " + ", " - ", " * ", " / "};
  // The index picks both the separator and the marker, so separators and the rows of kNaryMarkers
  // must keep the same order.
  int nary = op == GTSOperator::Or    ? 0
             : op == GTSOperator::And ? 1
             : op == GTSOperator::Add ? 2
             : op == GTSOperator::Sub ? 3
             : op == GTSOperator::Mul ? 4
             : op == GTSOperator::Div ? 5
                                      : -1;
  if (nary >= 0) {
    m_Text->Append("( ");
    for (UTListCell* cell = arguments ? arguments->GetNthCell(1) : nullptr; cell;
         cell = cell->GetNextCell()) {
      GTSExpression* expression = static_cast<GTSExpression*>(cell->GetItem());
      bool last = cell->GetNextCell() == nullptr;
      if (expression) {
        result = expression->Accept(*this);
        if (!last) m_Text->Append(separators[nary]);
      } else if (!last) {
        // The marker takes the place of the operand and its separator: a + (missing) + b gives "(
        // a +  ::NOK::26:: b )" in the bare-name form.
        m_Text->Append(kNaryMarkers[style][nary]);
      }
    }
    m_Text->Append(" )");
    return result;
  }
  char const* const comparisons[] = {" < ", " <= ", " > ", " >= ", " == ", " != "};
  // Relies on the codes from Lt to Df being consecutive and in the order of the comparisons table.
  if (op >= GTSOperator::Lt && op <= GTSOperator::Df) {
    m_Text->Append("( ");
    visit(argument(1));
    m_Text->Append(comparisons[op - GTSOperator::Lt]);
    visit(argument(2));
    m_Text->Append(" )");
    return result;
  }
  switch (op) {
    case GTSOperator::Not:
      m_Text->Append("!( ");
      visit(argument(1));
      m_Text->Append(" )");
      return result;
    case GTSOperator::Plus: visit(argument(1)); return result;
    case GTSOperator::Minus:
      m_Text->Append("-");
      visit(argument(1));
      return result;
    case GTSOperator::Ite:
      // Parenthesised: bare, ite(ite(a, b, c), d, e) and ite(a, b, ite(c, d, e)) would meet.
      m_Text->Append("( ");
      visit(argument(1));
      m_Text->Append(" ? ");
      visit(argument(2));
      m_Text->Append(" : ");
      visit(argument(3));
      m_Text->Append(" )");
      return result;
    default: break;
  }
  // min .. Integer, unknown codes and operators kept by name: the name with every argument.
  if (op >= GTSOperator::Min && op <= GTSOperator::Integer) {
    m_Text->Append(GTSOperator::OperatorNameToString(identifier));
  } else {
    // The quoted identifier follows the marker, so two unknown operators with the same arguments
    // still differ by name.
    m_Text->Append(style ? "::NOK::15::" : "::NOK::30::");
    m_Text->Append(Quote(identifier.ToString()));
  }
  m_Text->Append("( ");
  for (UTListCell* cell = arguments ? arguments->GetNthCell(1) : nullptr; cell;
       cell = cell->GetNextCell()) {
    visit(static_cast<GTSExpression*>(cell->GetItem()));
    // The separator stands between neighbours even when one is missing, so the number of arguments
    // stays visible in the text.
    if (cell->GetNextCell()) m_Text->Append(" , ");
  }
  m_Text->Append(" )");
  return result;
}
