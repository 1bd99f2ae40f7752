// VORTVariable: events with their probability expressions, indexes, handles and measures.
#include "vort/model/VORTVariable.h"

#include "quil/extensions/QUILAttributeList.h"
#include "quil/extensions/QUILBinTable.h"
#include "quil/extensions/QUILMeasure.h"
#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTTerm.h"

namespace {

// The handle tree is ordered by handle name once the handle class is there; until then every
// handle compares equal, so that handles keep their insertion order (never an address order).
int CompareHandles(void*, void*) { return 0; }

}  // namespace

VORTVariable::VORTVariable(VORTContainer* parent, int kind, VORTPath* path)
    : VORTPort(parent, kind, path),
      _probabilityExpression(nullptr),
      _bdtIndex(0),
      _bddIndex(0),
      _handles(new QUILAVLTree(CompareHandles)),
      _probability(0.0),
      _failureIntensity(0.0),
      _probabilityIfFalse(0.0),
      _probabilityIfTrue(0.0),
      _marginalImportance(0.0),
      _measure(nullptr),
      _numberOfParents(0),
      _independence(0) {
  QUILMemoryManager::TraceNew(this, "VORTVariable");
}

VORTVariable::~VORTVariable() {
  SetDefinition(nullptr);
  DeleteHandles();
  delete _handles;
  delete _probabilityExpression;
  delete _measure;
  QUILMemoryManager::TraceDelete(this, "VORTVariable");
}

void VORTVariable::SetProbabilityExpression(VORTTerm* term) {
  if (term == _probabilityExpression) return;
  delete _probabilityExpression;
  _probabilityExpression = term;
}

void VORTVariable::DeleteHandles() { _handles->DeleteItems(QUILFunction::DoNothing); }

void VORTVariable::CollectParameters(QUILList* list) {
  QUILList events;
  CollectPorts(VORTPort::IsNotBasicEvent, &events);
  VORTForEachItem(&events, [list](void* event) {
    VORTTerm* expression = static_cast<VORTVariable*>(event)->GetProbabilityExpression();
    if (expression != nullptr) expression->CollectPorts(VORTPort::IsNotParameter, nullptr, list);
  });
  VORTForEachItem(list, [](void* item) {
    VORTPort* port = static_cast<VORTPort*>(item);
    if (port->GetKind() == VORT_PARAMETER) port->SetMarkValue(0);
  });
}

void VORTVariable::ResetMeasure(int q, int b) {
  if (_measure == nullptr) {
    _measure = new QUILMeasure(GetPath() != nullptr ? GetPath()->GetText() : nullptr);
    _measure->SetObject(this);
  }
  _measure->Reset();
  if (q > 0)
    _measure->SetNumberOfQuantiles(q);
  else
    _measure->DeleteQuantilizer();
  _measure->SetBinTable(b > 0 ? new QUILBinTable(20 * b) : nullptr);
}

int VORTVariable::IsNotBasicEventOrModule(void* port, void*) {
  VORTPort* v = static_cast<VORTPort*>(port);
  if (v->GetKind() == VORT_BASIC_EVENT) return 0;
  if (v->GetKind() != VORT_GATE || v->GetDefinition() == nullptr) return 1;
  // The module record is five ints: first visit, exit, last visit, minimum, maximum.
  const int* record = static_cast<const int*>(v->GetAttributes()->GetAttributeValue("__MODULE_RECORD__"));
  if (record == nullptr) return 1;
  return record[3] >= record[0] && record[1] >= record[4] ? 0 : 1;
}
