// OV3ExpressionFactory: creation and recording of expressions, one record per kind.
#include "ov3c/frontend/OV3ExpressionFactory.h"

namespace {

// Builds expression nodes on the heap and keeps a pointer to each one it returns, so that one
// teardown can release them all. The CreateExpression overloads differ only in the constructor
// they pick; each then goes through Record, which files the node by its kind. SetUp has to run
// before Get gives a usable factory, and after TearDown every expression pointer handed out
// earlier is dangling.
void DeleteAll(std::vector<OV3Expression*>& recorded) {
  for (OV3Expression* item : recorded) delete item;
  recorded.clear();
}

}  // namespace

OV3ExpressionFactory* OV3ExpressionFactory::m_Factory = nullptr;

int OV3ExpressionFactory::SetUp() {
  if (!m_Factory) m_Factory = new OV3ExpressionFactory();
  return 0;
}

void OV3ExpressionFactory::TearDown() {
  if (!m_Factory) return;
  // An expression owns its argument list but not the arguments in it, so each node is deleted
  // once, from its own record, and the six calls may run in any order.
  DeleteAll(m_Factory->m_Operators);
  DeleteAll(m_Factory->m_Calls);
  DeleteAll(m_Factory->m_Constants);
  DeleteAll(m_Factory->m_Elements);
  DeleteAll(m_Factory->m_Parameters);
  DeleteAll(m_Factory->m_Curves);
  delete m_Factory;
  m_Factory = nullptr;
}

OV3Expression* OV3ExpressionFactory::Record(OV3Expression* expression) {
  switch (expression->GetType()) {
    case OV3Expression::OPERATOR:
      // Named calls share the kind OPERATOR with built-in operators, so the operator decides: ADD
      // (11) goes to m_Operators, BUILTIN (16) to m_Calls.
      if (expression->GetOperatorIdentifier() == OV3Expression::BUILTIN)
        m_Calls.push_back(expression);
      else
        m_Operators.push_back(expression);
      break;
    case OV3Expression::CONSTANT: m_Constants.push_back(expression); break;
    case OV3Expression::ELEMENT: m_Elements.push_back(expression); break;
    case OV3Expression::PARAMETER: m_Parameters.push_back(expression); break;
    default: m_Curves.push_back(expression); break;
  }
  return expression;
}

OV3Expression* OV3ExpressionFactory::CreateExpression(const UTString& file, int line,
                                                      const UTVariant& value) {
  return Record(new OV3Expression(file, line, value));
}

OV3Expression* OV3ExpressionFactory::CreateExpression(const UTString& file, int line,
                                                      OV3Expression::OV3OperatorName op,
                                                      UTList* arguments) {
  return Record(new OV3Expression(file, line, op, arguments));
}

OV3Expression* OV3ExpressionFactory::CreateExpression(const UTString& file, int line,
                                                      const UTString& name, UTList* arguments) {
  return Record(new OV3Expression(file, line, name, arguments));
}

OV3Expression* OV3ExpressionFactory::CreateExpression(const UTString& file, int line,
                                                      UTList* points) {
  return Record(new OV3Expression(file, line, points));
}

OV3Expression* OV3ExpressionFactory::CreateExpression(const UTString& file, int line,
                                                      OV3Expression::OV3ExpressionType kind,
                                                      const UTString& name) {
  OV3Expression* expression = new OV3Expression(file, line, kind, name);
  // A refused node is deleted before it reaches Record; once recorded, it would be deleted again
  // by TearDown.
  if (kind != OV3Expression::ELEMENT && kind != OV3Expression::PARAMETER) {
    delete expression;
    return nullptr;
  }
  return Record(expression);
}

OV3Expression* OV3ExpressionFactory::CreateExpression(const OV3Expression& source) {
  // The copy constructor copies the arguments through this factory first, so copying a sum of two
  // constants adds three records, the sum last.
  return Record(new OV3Expression(source));
}

void* OV3ExpressionFactory::CopyExpression(void* source) {
  if (!source || !m_Factory) return nullptr;
  return m_Factory->CreateExpression(*static_cast<OV3Expression*>(source));
}
