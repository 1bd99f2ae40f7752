// KOVAPrinter: the Open-PSA gate definitions of one compiled fault tree.
#include "treegen/KOVAPrinter.h"

#include <string>

#include "treegen/TREEGENOPSANames.h"
#include "treegen/kova/KOVAConstant.h"
#include "treegen/kova/KOVAEvent.h"
#include "treegen/kova/KOVAHandle.h"
#include "treegen/kova/KOVAList.h"
#include "treegen/kova/KOVAVariable.h"
#include "utility/UTRawString.h"
#include "utility/UTXMLTerm.h"

namespace {

UTXMLTerm* Named(const char* tag, const std::string& name) {
  UTXMLTerm* term = new UTXMLTerm(UTXMLTerm::Node, UTString(tag));
  term->AddAttribute(UTString("name"), TREEGENOPSANames::ToIdentifier(UTString(name.c_str())));
  return term;
}

}  // namespace

void KOVAPrinter::UploadCompiledDecisionDiagramAtOpenPSAFormat(int& status, KOVAHandle* handle,
                                                               UTXMLTerm* parent,
                                                               UTAVLTree& events) {
  if (handle == nullptr || handle->GetRootEvent() == nullptr || parent == nullptr) return;
  KOVAList order;
  handle->GetRootEvent()->CollectDescendants(&order);
  KOVAListCursor cursor(&order);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    UploadEventAtOpenPSAFormat(status, static_cast<KOVAEvent*>(cursor.GetItem()), parent, events);
  }
}

void KOVAPrinter::UploadEventAtOpenPSAFormat(int& status, KOVAEvent* event, UTXMLTerm* parent,
                                             UTAVLTree& events) {
  if (event == nullptr || event->GetType() == KOVAEvent::BASIC) return;
  UTXMLTerm* definition = Named("define-gate", event->GetName());
  switch (event->GetType()) {
    case KOVAEvent::CONSTANT: {
      UTXMLTerm* constant = new UTXMLTerm(UTXMLTerm::Node, UTString("constant"));
      constant->AddAttribute(UTString("value"), UTString(event->GetValue() ? "true" : "false"));
      definition->AddChild(constant);
      break;
    }
    case KOVAEvent::GATE:
      _UploadEventChildrenAtOpenPSAFormat(status, event, definition, events);
      break;
    default: {
      const char* tag = event->GetType() == KOVAEvent::AND
                            ? "and"
                            : (event->GetType() == KOVAEvent::OR ? "or" : "not");
      UTXMLTerm* formula = new UTXMLTerm(UTXMLTerm::Node, UTString(tag));
      _UploadEventChildrenAtOpenPSAFormat(status, event, formula, events);
      definition->AddChild(formula);
    }
  }
  parent->AddChild(definition);
}

void KOVAPrinter::_UploadEventChildrenAtOpenPSAFormat(int&, KOVAEvent* event, UTXMLTerm* term,
                                                      UTAVLTree&) {
  KOVAListCursor cursor(&event->GetChildren());
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    KOVAEvent* child = static_cast<KOVAEvent*>(cursor.GetItem());
    if (child->GetType() != KOVAEvent::BASIC) {
      term->AddChild(Named("gate", child->GetName()));
      continue;
    }
    KOVAVariable* variable = child->GetVariable();
    KOVAConstant* constant = child->GetConstant();
    if (variable == nullptr || constant == nullptr) {
      term->AddChild(Named("basic-event", child->GetName()));
      continue;
    }
    if (!variable->IsBasicEvent()) {
      char* value = constant->ToString();
      term->AddChild(Named("gate", std::string(variable->GetName()) + "_" + value));
      UTRawString::Free(value);
      continue;
    }
    UTXMLTerm* literal = Named("basic-event", variable->GetName());
    if (constant->GetType() == KOVAConstant::BOOLEAN && !constant->GetBool()) {
      UTXMLTerm* negation = new UTXMLTerm(UTXMLTerm::Node, UTString("not"));
      negation->AddChild(literal);
      literal = negation;
    }
    term->AddChild(literal);
  }
}
