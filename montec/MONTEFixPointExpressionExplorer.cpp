// MONTEFixPointExpressionExplorer: flow-variable references of an expression.
#include "montec/MONTEFixPointExpressionExplorer.h"

#include "gtscore/GTSExpression.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "montec/MONTEDataMemory.h"
#include "montec/MONTEItems.h"
#include "utility/UTList.h"

// Collects the variables of kind 1 that an expression refers to. ExploreExpression points m_List
// at a working list and visits the tree; operators recurse and variable references append, so the
// order is that of the walk.
MONTEFixPointExpressionExplorer::MONTEFixPointExpressionExplorer(MONTEDataMemory const& memory)
    : m_Memory(memory), m_List(nullptr) {}

MONTEFixPointExpressionExplorer::~MONTEFixPointExpressionExplorer() {}

// The caller gets a separate copy that this class does not keep. The visit's result is not passed
// on, so after a failure the list holds what was found up to then.
UTList* MONTEFixPointExpressionExplorer::ExploreExpression(GTSExpression& expression) {
  UTList* working = new UTList();
  m_List = working;
  expression.Accept(*this);
  m_List = nullptr;
  UTList* copy = working->Copy();
  delete working;
  return copy;
}

// Operators read by name (no integer identifier) add nothing.
int MONTEFixPointExpressionExplorer::VisitOperator(GTSOperator& node) {
  if (!node.GetArguments())
    return 1;
  if (!node.GetIdentifier().IsInt())
    return 0;
  int result = 0;
  for (void* argument : MONTEItems(node.GetArguments())) {
    if (!MONTEIsGood(result))
      break;
    // A missing argument counts as a failure and ends the loop: with (x, missing, y), y is not
    // looked at.
    result = argument ? static_cast<GTSExpression*>(argument)->Accept(*this) : 1;
  }
  return result;
}

int MONTEFixPointExpressionExplorer::VisitVariableReference(GTSVariableReference& node) {
  GTSVariable* variable = node.GetVariable();
  // Repeated references are not filtered here.
  if (variable && m_List && m_Memory.getVariableKindFromName(variable->GetName()) == 1)
    m_List->InsertItemLast(variable);
  return 0;
}

int MONTEFixPointExpressionExplorer::VisitParameterReference(GTSParameterReference&) { return 0; }
int MONTEFixPointExpressionExplorer::VisitObserverReference(GTSObserverReference&) { return 0; }
int MONTEFixPointExpressionExplorer::VisitEventReference(GTSEventReference&) { return 0; }
int MONTEFixPointExpressionExplorer::VisitConstant(GTSConstant&) { return 0; }
