// GTSVariableReference: variable reference node.
#include "gtscore/GTSVariableReference.h"

#include "gtscore/GTSExpressionVisitor.h"
#include "gtscore/GTSVariable.h"

// Only the address is kept, so the variable has to outlive the reference.
GTSVariableReference::GTSVariableReference(GTSVariable& variable)
    : GTSExpression(0), m_Variable(&variable) {}

GTSVariableReference::~GTSVariableReference() {}

int GTSVariableReference::SetVariable(GTSVariableReference& other) {
  GTSVariable* source = other.m_Variable;
  // A missing variable on either side, or two references to the same variable, leaves everything
  // as it was and still returns 0.
  if (!m_Variable || !source || source == m_Variable) return 0;
  // The values go into the variable object itself and m_Variable keeps its address, so every other
  // reference to that variable sees the new name, id and type too.
  m_Variable->m_Name = source->m_Name;
  m_Variable->m_Id = source->m_Id;
  m_Variable->m_Type = source->m_Type;
  m_Variable->m_TypeName = source->m_TypeName;
  m_Variable->m_Attributes = source->m_Attributes;
  m_Variable->m_IsState = source->m_IsState;
  return 0;
}

int GTSVariableReference::Copy(GTSExpression*& copy) {
  // The copy is a new node that the caller must free; the variable behind it is shared and not
  // duplicated.
  copy = new GTSVariableReference(*m_Variable);
  return 0;
}

int GTSVariableReference::Copy(GTSVariableReference*& copy) {
  copy = new GTSVariableReference(*m_Variable);
  return 0;
}

int GTSVariableReference::Accept(GTSExpressionVisitor& visitor) {
  return visitor.VisitVariableReference(*this);
}

void GTSVariableReference::Free(void* reference) {
  delete static_cast<GTSVariableReference*>(reference);
}
