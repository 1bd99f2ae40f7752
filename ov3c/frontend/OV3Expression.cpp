// OV3Expression: construction, deep copy and operator spellings of expression nodes.
#include "ov3c/frontend/OV3Expression.h"

#include "ov3c/frontend/OV3CurvePoint.h"
#include "ov3c/frontend/OV3ExpressionFactory.h"
#include "utility/UTFixedPool.h"
#include "utility/UTList.h"

// Builds expression nodes whose kind tells what m_Elements holds: curve points for CURVE,
// sub-expressions otherwise. The constructors store the list they are given without copying it,
// and the node deletes it later. Copying goes through CopyContent and release through
// ReleaseElements, both of which pick their callbacks by m_Kind, so kind and list must always
// change together.
OV3Expression::OV3Expression(const UTString& file, int line, OV3ExpressionType kind,
                             const UTString& name)
    : OV3DeclarationInformation(file, line), m_Kind(kind), m_Operator(NONE), m_Name(name),
      m_Elements(nullptr) {}

OV3Expression::OV3Expression(const UTString& file, int line, const UTVariant& value)
    : OV3DeclarationInformation(file, line), m_Kind(CONSTANT), m_Operator(NONE),
      m_Constant(value), m_Name(UTString::Empty()), m_Elements(nullptr) {}

OV3Expression::OV3Expression(const UTString& file, int line, OV3OperatorName op,
                             UTList* arguments)
    : OV3DeclarationInformation(file, line), m_Kind(OPERATOR), m_Operator(op),
      m_Name(UTString::Empty()), m_Elements(arguments) {}

// Built-in operators share the operator BUILTIN and are told apart by m_Name.
OV3Expression::OV3Expression(const UTString& file, int line, const UTString& name,
                             UTList* arguments)
    : OV3DeclarationInformation(file, line), m_Kind(OPERATOR), m_Operator(BUILTIN), m_Name(name),
      m_Elements(arguments) {}

OV3Expression::OV3Expression(const UTString& file, int line, UTList* points)
    : OV3DeclarationInformation(file, line), m_Kind(CURVE), m_Operator(NONE),
      m_Name(UTString::Empty()), m_Elements(points) {}

// Of the three compiler flags only the embedded mark is carried over; the copy starts with the
// other two false.
OV3Expression::OV3Expression(const OV3Expression& other)
    : OV3DeclarationInformation(other.GetFileDeclaration(), other.GetLineDeclaration()),
      OV3CompilerFlags(), m_Kind(other.m_Kind), m_Operator(NONE), m_Name(other.m_Name),
      m_Elements(nullptr) {
  if (other.GetIsEmbedded()) SetIsEmbedded();
  CopyContent(other);
}

// The old elements are released first, while m_Kind still describes them. Location and compiler
// flags stay those of the target.
OV3Expression& OV3Expression::operator=(const OV3Expression& other) {
  if (this == &other) return *this;
  ReleaseElements();
  CopyContent(other);
  return *this;
}

OV3Expression::~OV3Expression() { ReleaseElements(); }

void* OV3Expression::operator new(std::size_t size) {
  return UTFixedPool<sizeof(OV3Expression)>::AllocateFor(size);
}

// The virtual destructor makes size that of the real object, matching the one given to operator
// new.
void OV3Expression::operator delete(void* expression, std::size_t size) {
  UTFixedPool<sizeof(OV3Expression)>::ReleaseFor(expression, size);
}

// Overwrites m_Elements without freeing it, so callers must have released it or never set it.
void OV3Expression::CopyContent(const OV3Expression& other) {
  m_Kind = other.m_Kind;
  m_Operator = other.m_Operator;
  m_Constant.Set(other.m_Constant);
  m_Name = other.m_Name;
  m_Elements = nullptr;
  if (!other.m_Elements) return;
  if (m_Kind == CURVE)
    m_Elements = other.m_Elements->CopyWithItems(OV3CurvePoint::Copy);
  else
    m_Elements = other.m_Elements->CopyWithItems(OV3ExpressionFactory::CopyExpression);
}

// Curve points are freed with their list; for other kinds only the list is deleted, with no
// callback for its items.
void OV3Expression::ReleaseElements() {
  if (!m_Elements) return;
  if (m_Kind == CURVE)
    m_Elements->DeleteWithItems(OV3CurvePoint::Free);
  else
    delete m_Elements;
  m_Elements = nullptr;
}

// The table is indexed by the enum value, so both must keep the same order. Entries 9 and 11 are
// both "+".
UTString OV3Expression::OperatorNameToString(OV3OperatorName op) {
  static const char* const kSpellings[] = {"not", "or", "and", "<", "<=", ">", ">=", "==", "!=",
                                           "+", "-", "+", "-", "*", "/", "ifThenElse",
                                           "builtin"};
  if (op < NOT || op >= NONE) return UTString("");
  return UTString(kSpellings[op]);
}

// Same indexing as above, but entries 9 and 11 differ here: "plus" and "add".
UTString OV3Expression::OperatorNameToGTS(OV3OperatorName op) {
  static const char* const kNames[] = {"not", "or", "and", "lt", "leq", "gt", "geq", "eq", "df",
                                       "plus", "minus", "add", "sub", "mul", "div", "ite",
                                       "builtin"};
  if (op < NOT || op >= NONE) return UTString("");
  return UTString(kNames[op]);
}

void OV3Expression::Free(void* expression) { delete static_cast<OV3Expression*>(expression); }
