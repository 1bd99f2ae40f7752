// TREEGENFaultTreeOPSAPrinter: the Open-PSA document of the Boolean route.
#include "treegen/TREEGENFaultTreeOPSAPrinter.h"

#include <string>

#include "gtscore/GTSEvent.h"
#include "gtscore/GTSTypedElement.h"
#include "treegen/TREEGENBooleanEquation.h"
#include "treegen/TREEGENBooleanExpression.h"
#include "treegen/TREEGENOPSACreator.h"
#include "treegen/TREEGENOPSANames.h"
#include "utility/UTList.h"
#include "utility/UTListCursor.h"
#include "utility/UTTextWriter.h"
#include "utility/UTXMLTerm.h"

namespace {

// Converts Boolean equations into one XML document held in memory and written in a single call at
// the end. Each equation becomes a gate definition whose formula is built by visits that pass
// their result upward in a shared term field. Visiting literals also collects the events they use,
// so the event data can be added only after the equations. One name registry runs through both
// steps, and a clash stops the gate loop and is passed on to the second step.
UTXMLTerm* Node(const char* tag) { return new UTXMLTerm(UTXMLTerm::Node, UTString(tag)); }

UTXMLTerm* Named(const char* tag, const UTString& name) {
  UTXMLTerm* term = Node(tag);
  term->AddAttribute(UTString("name"), TREEGENOPSANames::ToIdentifier(name));
  return term;
}

UTXMLTerm* Constant(bool value) {
  UTXMLTerm* term = Node("constant");
  term->AddAttribute(UTString("value"), UTString(value ? "true" : "false"));
  return term;
}

}  // namespace

// Events are kept by name, so one event used in many gates is described once.
TREEGENFaultTreeOPSAPrinter::TREEGENFaultTreeOPSAPrinter(int depth)
    : _depth(depth),
      _term(nullptr),
      _events(GTSEvent::CompareByName),
      _messages(nullptr) {}

TREEGENFaultTreeOPSAPrinter::~TREEGENFaultTreeOPSAPrinter() { UTXMLTerm::Free(_term); }

int TREEGENFaultTreeOPSAPrinter::PrintFaultTree(UTAVLTree& equations, UTTextWriter& writer) {
  TREEGENOPSANames names;
  UTXMLTerm root(UTXMLTerm::Node, UTString("opsa-mef"));
  UTXMLTerm* faultTree = Named(
      "define-fault-tree", _faultTreeName.GetLength() > 0 ? _faultTreeName : UTString("FaultTree"));
  root.AddChild(faultTree);
  UTList items;
  equations.CollectItems(items);
  UTListCursor cursor(items);
  int result = 0;
  bool clash = false;
  for (cursor.ResetOnFirstItem(); !clash && !cursor.IsAfterLastItem(); cursor.Increment()) {
    TREEGENBooleanEquation* equation = static_cast<TREEGENBooleanEquation*>(cursor.GetItem());
    if (equation == nullptr || equation->GetVariable() == nullptr ||
        equation->GetExpression() == nullptr) {
      result = 1;
      continue;
    }
    // Registration fails if the name clashes with an earlier one. The current gate is still
    // completed, then the loop condition ends the run over the equations.
    clash = !names.Register(equation->GetVariable()->GetName(), TREEGENOPSANames::GATE);
    _term = nullptr;
    result = equation->GetExpression()->Accept(*this);
    UTXMLTerm* definition = Named("define-gate", equation->GetVariable()->GetName());
    definition->AddChild(_term);
    // The formula now belongs to the definition; clearing the field keeps the destructor from
    // freeing it a second time.
    _term = nullptr;
    faultTree->AddChild(definition);
  }
  UTList events;
  _events.CollectItems(events);
  // A failure here returns before anything has been written, so the writer never receives half a
  // document.
  if (!TREEGENOPSACreator::UploadModelData(events, true, clash, names, root, _messages)) return 1;
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE opsa-mef >\n";
  TREEGENOPSACreator::PrintTerm(text, &root, _depth, false);
  writer.Write(UTString(text.c_str()));
  return result;
}

int TREEGENFaultTreeOPSAPrinter::VisitBooleanOperator(TREEGENBooleanOperator& node) {
  UTList* arguments = node.GetArguments();
  int count = arguments ? arguments->GetItemNumber() : 0;
  if (node.GetIdentifier() == TREEGENBooleanOperator::NOT) {
    if (count == 0) {
      // A negation without operand is treated as the negation of false.
      _term = Constant(true);
      return 0;
    }
    int result = static_cast<TREEGENBooleanExpression*>(arguments->GetLastItem())->Accept(*this);
    UTXMLTerm* negation = Node("not");
    negation->AddChild(_term);
    _term = negation;
    return result;
  }
  // Identifiers other than NOT and AND are written as a disjunction.
  bool isAnd = node.GetIdentifier() == TREEGENBooleanOperator::AND;
  // The schema wants two operands or more: none is the neutral constant, one stands alone.
  if (count == 0) {
    // An empty conjunction is true and an empty disjunction false, the values that would change
    // nothing if joined to further operands.
    _term = Constant(isAnd);
    return 0;
  }
  if (count == 1) {
    return static_cast<TREEGENBooleanExpression*>(arguments->GetFirstItem())->Accept(*this);
  }
  UTXMLTerm* formula = Node(isAnd ? "and" : "or");
  UTListCursor cursor(arguments);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    // The previous operand already belongs to the formula, so the field is emptied before the next
    // visit fills it.
    _term = nullptr;
    static_cast<TREEGENBooleanExpression*>(cursor.GetItem())->Accept(*this);
    formula->AddChild(_term);
  }
  _term = formula;
  return 0;
}

int TREEGENFaultTreeOPSAPrinter::VisitBooleanVariableReference(
    TREEGENBooleanVariableReference& node) {
  if (node.GetBooleanVariable() == nullptr) {
    // A constant is left even though the code is 1, so an enclosing formula still receives a
    // child.
    _term = Constant(false);
    return 1;
  }
  _term = Named("gate", node.GetBooleanVariable()->GetName());
  return 0;
}

int TREEGENFaultTreeOPSAPrinter::VisitBooleanLiteral(TREEGENBooleanLiteral& node) {
  GTSEvent* event = node.GetEvent();
  if (event == nullptr) {
    _term = Constant(false);
    return 1;
  }
  // The event is recorded here, whether negated or not, because this set is the only source for
  // the event data added after the gates.
  if (!_events.Contains(event)) _events.InsertItem(event);
  _term = Named("basic-event", event->GetName());
  // The event keeps its positive name and the negation is wrapped around it, so both polarities
  // refer to the same basic event.
  if (node.IsANegation()) {
    UTXMLTerm* negation = Node("not");
    negation->AddChild(_term);
    _term = negation;
  }
  return 0;
}

int TREEGENFaultTreeOPSAPrinter::VisitBooleanConstant(TREEGENBooleanConstant& node) {
  _term = Constant(node.GetValue());
  return 0;
}
