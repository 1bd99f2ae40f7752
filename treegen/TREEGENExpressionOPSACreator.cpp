// TREEGENExpressionOPSACreator: the Open-PSA term of a GTS expression.
#include "treegen/TREEGENExpressionOPSACreator.h"

#include "gtscore/GTSConstant.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSParameterReference.h"
#include "gtscore/GTSTypedElement.h"
#include "treegen/TREEGENOPSANames.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCursor.h"
#include "utility/UTVariant.h"
#include "utility/UTXMLTerm.h"

namespace {

// Parameters referring to one another deeper than this are given no form: the check recurses
// once per level.
const int kMaxParameterNesting = 1000;

// Operator codes of the GTS model.
enum Code { PLUS = 9, ITE = 15, INTDIV = 20, COUNT = 28, REAL = 29, INTEGER = 30 };

}  // namespace

// Translates an expression tree by recursive visits that each leave their result in one shared
// term field, which the parent visit then moves into its own term. Parameters are written by name,
// but their definitions are translated too, as a trial whose term is thrown away. The outcome of
// that trial is remembered for the creator's lifetime, and a nesting counter tells trial visits
// from visits to the expression itself. Used parameters collect in a set that belongs to the
// current upload, so visits must start from the upload method.
TREEGENExpressionOPSACreator::TREEGENExpressionOPSACreator(int depth)
    : _depth(depth), _term(nullptr), _parameters(nullptr), _nesting(0) {}

TREEGENExpressionOPSACreator::~TREEGENExpressionOPSACreator() {}

int TREEGENExpressionOPSACreator::UploadOPSAExpression(GTSExpression& expression,
                                                       UTXMLTerm*& term,
                                                       UTAVLTree* usedParameters) {
  // Parameters are gathered in a set of this call and handed over only on success.
  UTAVLTree met(GTSTypedElement::CompareByName);
  UTAVLTree* outer = _parameters;
  // The set is a local of this call, so the previous pointer is put back before returning and none
  // is left to a dead object.
  _parameters = &met;
  _term = nullptr;
  int result = expression.Accept(*this);
  _parameters = outer;
  if (result != 0) {
    UTXMLTerm::Free(_term);
    _term = nullptr;
    term = nullptr;
    return 1;
  }
  term = _term;
  _term = nullptr;
  AddParameters(met, usedParameters);
  return 0;
}

void TREEGENExpressionOPSACreator::AddParameters(UTAVLTree& from, UTAVLTree* into) {
  if (into == nullptr) return;
  // The items are copied to a list first, and the source set itself is left as it was.
  UTList items;
  from.CollectItems(items);
  while (!items.IsEmpty()) {
    void* parameter = items.RemoveFirstItem();
    if (into->LookForItem(GTSTypedElement::CompareByName, parameter) == nullptr) {
      into->InsertItem(parameter);
    }
  }
}

int TREEGENExpressionOPSACreator::VisitOperator(GTSOperator& node) {
  const UTVariant& identifier = node.GetIdentifier();
  UTList* arguments = node.GetArguments();
  if (!identifier.IsInt() || arguments == nullptr || arguments->IsEmpty()) return 1;
  int code = identifier.ToInteger();
  // The range check comes before the operator name is looked up, so codes outside 0 to 30 never
  // reach that lookup.
  if (code < 0 || code > INTEGER || code == INTDIV || code == COUNT || code == INTEGER) return 1;
  // Unary plus and the conversion to Real stand for their argument.
  if (code == PLUS || code == REAL) {
    // No term is made for the operator: the argument's own term takes its place. With any other
    // number of arguments there is no such replacement, and the form is refused.
    if (arguments->GetItemNumber() != 1) return 1;
    return static_cast<GTSExpression*>(arguments->GetFirstItem())->Accept(*this);
  }
  UTString tag = code == ITE ? UTString("ite") : GTSOperator::OperatorNameToOPSAString(identifier);
  UTXMLTerm* term = new UTXMLTerm(UTXMLTerm::Node, tag);
  UTListCursor cursor(arguments);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    GTSExpression* argument = static_cast<GTSExpression*>(cursor.GetItem());
    // After a successful round _term still points to the child just added. Clearing it keeps the
    // failure branch from freeing that child once here and again with its parent.
    _term = nullptr;
    if (argument == nullptr || argument->Accept(*this) != 0) {
      UTXMLTerm::Free(_term);
      UTXMLTerm::Free(term);
      _term = nullptr;
      return 1;
    }
    term->AddChild(_term);
  }
  _term = term;
  return 0;
}

int TREEGENExpressionOPSACreator::VisitVariableReference(GTSVariableReference&) { return 1; }

int TREEGENExpressionOPSACreator::VisitObserverReference(GTSObserverReference&) { return 1; }

int TREEGENExpressionOPSACreator::VisitEventReference(GTSEventReference&) { return 1; }

int TREEGENExpressionOPSACreator::VisitParameterReference(GTSParameterReference& node) {
  GTSParameter* parameter = node.GetParameter();
  if (parameter == nullptr || parameter->GetExpression() == nullptr) return 1;
  // A parameter is written only with a form of its own: check it before referring to it.
  auto checked = _checked.find(parameter);
  if (checked == _checked.end()) {
    if (_nesting >= kMaxParameterNesting) return 1;
    // Marked before descending, which ends cycles: if a uses b and b uses a, the inner visit to a
    // finds 0 and fails, so b and then a become 2.
    _checked[parameter] = 0;
    ++_nesting;
    // The trial writes to the same field, so the current content is set aside and restored once
    // the trial term is freed.
    UTXMLTerm* saved = _term;
    _term = nullptr;
    int result = parameter->GetExpression()->Accept(*this);
    UTXMLTerm::Free(_term);
    _term = saved;
    --_nesting;
    _checked[parameter] = result == 0 ? 1 : 2;
  }
  if (_checked[parameter] != 1) return 1;
  // Only the parameters the expression names itself: those a parameter uses follow it.
  if (_nesting == 0 &&
      _parameters->LookForItem(GTSTypedElement::CompareByName, parameter) == nullptr) {
    _parameters->InsertItem(parameter);
  }
  _term = new UTXMLTerm(UTXMLTerm::Node, UTString("parameter"));
  _term->AddAttribute(UTString("name"), TREEGENOPSANames::ToIdentifier(parameter->GetName()));
  return 0;
}

int TREEGENExpressionOPSACreator::VisitConstant(GTSConstant& node) {
  const UTVariant& value = node.GetConstant();
  // Booleans and integers use the variant's own text, while reals take a separate conversion meant
  // to survive reading back. Other kinds leave before a term is created.
  const char* tag = nullptr;
  UTString text;
  if (value.IsBool()) {
    tag = "bool";
    text = value.ToString();
  } else if (value.IsInt()) {
    tag = "int";
    text = value.ToString();
  } else if (value.IsDouble()) {
    tag = "float";
    text = UTString::ToRoundTripString(value.ToReal());
  } else {
    return 1;
  }
  _term = new UTXMLTerm(UTXMLTerm::Node, UTString(tag));
  _term->AddAttribute(UTString("value"), text);
  return 0;
}
