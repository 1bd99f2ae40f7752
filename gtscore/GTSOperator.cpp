// GTSOperator: operator expression node and the three operator name tables.
#include "gtscore/GTSOperator.h"

#include <cstring>

#include "gtscore/GTSExpressionVisitor.h"
#include "gtscore/GTSResultCode.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

namespace {

// One row of kNames: the spellings of a single operator. Only the xml spelling is also used to
// read names back, in OperatorNameToVariant.
struct OperatorNames {
  char const* xml;
  char const* txt;
  char const* opsa;
};

// Indexed by operator id; the text names are not unique (+, - and div are shared or swapped).
OperatorNames const kNames[GTSOperator::OperatorNumber] = {
    {"not", "not", "not"},       {"or", "or", "or"},
    {"and", "and", "and"},       {"lt", "<", "lt"},
    {"leq", "<=", "leq"},        {"gt", ">", "gt"},
    {"geq", ">=", "geq"},        {"eq", "==", "eq"},
    {"df", "!=", "df"},          {"plus", "+", "pos"},
    {"minus", "-", "neg"},       {"add", "+", "add"},
    {"sub", "-", "sub"},         {"mul", "*", "mul"},
    {"div", "/", "div"},         {"ite", "ifThenElse", "ifThenElse"},
    {"min", "min", "min"},       {"max", "max", "max"},
    {"abs", "abs", "abs"},       {"ceil", "ceil", "ceil"},
    {"intdiv", "div", "intdiv"}, {"exp", "exp", "exp"},
    {"floor", "floor", "floor"}, {"log", "log", "log"},
    {"log10", "log10", "log10"}, {"mod", "mod", "mod"},
    {"pow", "pow", "pow"},       {"sqrt", "sqrt", "sqrt"},
    {"count", "#", "count"},     {"Real", "Real", "Real"},
    {"Integer", "Integer", "Integer"},
};

// Selects the column that NameOf reads.
enum NameTable { XmlTable, TxtTable, OpsaTable };

// An identifier that is not an integer is already a name and is returned as it is in all three
// forms. An integer picks a row: 20 gives "intdiv", "div" and "intdiv". An id outside the table
// gives an empty string.
UTString NameOf(UTVariant const& identifier, NameTable table) {
  if (!identifier.IsInt()) return identifier.ToString();
  int id = identifier.ToInteger();
  if (id < 0 || id >= GTSOperator::OperatorNumber) return UTString();
  OperatorNames const& names = kNames[id];
  return UTString(table == XmlTable ? names.xml : table == TxtTable ? names.txt : names.opsa);
}

}  // namespace

GTSOperator::GTSOperator(UTVariant const& identifier, UTList* arguments, bool builtin)
    : GTSExpression(0), m_Builtin(builtin), m_Identifier(identifier), m_Arguments(arguments) {}

// The node owns its arguments, so deleting the root frees the whole expression below it.
GTSOperator::~GTSOperator() {
  if (m_Arguments) m_Arguments->DeleteWithItems(GTSExpression::Free);
}

// Copies the argument tree recursively. An absent list stays absent instead of becoming empty, and
// null arguments are left out of the new list.
int GTSOperator::Copy(GTSExpression*& copy) {
  UTList* arguments = nullptr;
  if (m_Arguments) {
    arguments = new UTList();
    for (UTListCell* cell = m_Arguments->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      GTSExpression* argument = static_cast<GTSExpression*>(cell->GetItem());
      if (!argument) continue;
      GTSExpression* argumentCopy = nullptr;
      int result = argument->Copy(argumentCopy);
      if (!GTSResultCode::IsSuccess(result)) {
        // Frees the argument copies made so far, because no operator owns them yet.
        arguments->DeleteWithItems(GTSExpression::Free);
        return result;
      }
      if (argumentCopy) arguments->InsertItemLast(argumentCopy);
    }
  }
  copy = new GTSOperator(m_Identifier, arguments, m_Builtin);
  return 0;
}

int GTSOperator::Accept(GTSExpressionVisitor& visitor) { return visitor.VisitOperator(*this); }

// Searches the xml column because its names are unique: "add" gives 11, whereas the text "+"
// stands in rows 9 and 11. A name not found, such as "ifThenElse", stays a string, and the
// argument limits then treat it as unbounded.
UTVariant GTSOperator::OperatorNameToVariant(UTString const& name) {
  for (int id = 0; id < OperatorNumber; ++id) {
    if (std::strcmp(name.ToCString(), kNames[id].xml) == 0) return UTVariant(id);
  }
  return UTVariant(name);
}

UTString GTSOperator::OperatorNameToString(UTVariant const& identifier) {
  return NameOf(identifier, XmlTable);
}

UTString GTSOperator::OperatorNameToTxtString(UTVariant const& identifier) {
  return NameOf(identifier, TxtTable);
}

UTString GTSOperator::OperatorNameToOPSAString(UTVariant const& identifier) {
  return NameOf(identifier, OpsaTable);
}

int GTSOperator::GetLeastArgumentNumber(UTVariant const& identifier) {
  if (!identifier.IsInt()) return 0;
  switch (identifier.ToInteger()) {
    case Or:
    case And:
    case Add:
    case Mul:
    case Count: return 0;
    case Lt:
    case Leq:
    case Gt:
    case Geq:
    case Eq:
    case Df:
    case Sub:
    case Div:
    case IntDiv:
    case Mod:
    case Pow: return 2;
    case Ite: return 3;
    // Every other id in the table needs one argument, including Min and Max. Ids outside it need
    // none, like named functions.
    default: {
      int id = identifier.ToInteger();
      return id < 0 || id >= OperatorNumber ? 0 : 1;
    }
  }
}

// Returns -1 for no upper limit. Otherwise the most equals the least, so the count is exact: Ite
// gives 3 and 3, Sub gives 2 and 2, while Min gives 1 and -1.
int GTSOperator::GetMostArgumentNumber(UTVariant const& identifier) {
  if (!identifier.IsInt()) return -1;
  switch (identifier.ToInteger()) {
    case Or:
    case And:
    case Add:
    case Mul:
    case Count:
    case Min:
    case Max: return -1;
    default: {
      // 0 only for an Integer outside the table, which no table bounds either.
      int least = GetLeastArgumentNumber(identifier);
      return least == 0 ? -1 : least;
    }
  }
}

void GTSOperator::Free(void* node) { delete static_cast<GTSOperator*>(node); }
