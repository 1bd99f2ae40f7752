// VORTVariable: events with their probability expressions, indexes, handles and measures.
#include "vort/model/VORTVariable.h"

#include "quil/extensions/QUILAttributeList.h"
#include "quil/extensions/QUILBinTable.h"
#include "quil/extensions/QUILMeasure.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTTerm.h"

// The handle tree is ordered by CompareHandles but searched by name with CompareWithName, so the
// two comparisons must agree on the order. The measure stays null until ResetMeasure first needs
// one.
VORTVariable::VORTVariable(VORTContainer* parent, int kind, VORTPath* path)
    : VORTPort(parent, kind, path),
      _probabilityExpression(nullptr),
      _bdtIndex(0),
      _bddIndex(0),
      _handles(new QUILAVLTree(VORTHandle::CompareHandles)),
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

// The handles go before the tree that holds them, because deleting them needs the tree to reach
// them.
VORTVariable::~VORTVariable() {
  SetDefinition(nullptr);
  DeleteHandles();
  delete _handles;
  delete _probabilityExpression;
  delete _measure;
  QUILMemoryManager::TraceDelete(this, "VORTVariable");
}

// Takes ownership of the term and deletes the former one. Passing the current term again must
// return early, or the variable would keep a pointer to a term just deleted.
void VORTVariable::SetProbabilityExpression(VORTTerm* term) {
  if (term == _probabilityExpression) return;
  delete _probabilityExpression;
  _probabilityExpression = term;
}

void VORTVariable::DeleteHandles() { _handles->DeleteItems(VORTHandle::Delete); }

// Keeps at most one handle per name: an old one is deleted before its successor is made. If making
// or inserting the new one then throws, the variable has no handle under that name.
VORTHandle* VORTVariable::_NewHandle(int type, const char* name, void* diagram, int method) {
  VORTHandle* old = static_cast<VORTHandle*>(_handles->LookForItem(VORTHandle::CompareWithName, const_cast<char*>(name)));
  if (old != nullptr) {
    _handles->RemoveItem(old);
    delete old;
  }
  VORTHandle* handle = new VORTHandle(type, this, name);
  handle->SetDiagram(diagram);
  handle->SetQuantificationMethod(method);
  try {
    _handles->InsertItem(handle);
  } catch (...) {
    // The diagram stays with the caller.
    handle->SetDiagram(nullptr);
    delete handle;
    throw;
  }
  return handle;
}

VORTHandle* VORTVariable::NewBDTHandle(const char* name, VORTBDTHandle* diagram) {
  return _NewHandle(VORTHandle::BDT, name, diagram, 2);
}

VORTHandle* VORTVariable::NewBDDHandle(const char* name, VORTBDDHandle* diagram) {
  return _NewHandle(VORTHandle::BDD, name, diagram, 1);
}

VORTHandle* VORTVariable::NewZBDDHandle(const char* name, VORTBDDHandle* diagram) {
  return _NewHandle(VORTHandle::ZBDD, name, diagram, 2);
}

VORTHandle* VORTVariable::NewSystemHandle(const char* name, VORTSystem* system) {
  return _NewHandle(VORTHandle::SYSTEM, name, system, 0);
}

VORTHandle* VORTVariable::FindHandle(const char* name) const {
  return static_cast<VORTHandle*>(_handles->LookForItem(VORTHandle::CompareWithName, const_cast<char*>(name)));
}

// Works in two stages: the basic events first, then the parameters in each event's expression. The
// term walk marks each port it meets, so a parameter shared by two expressions is appended once,
// and one already marked 1 on entry is missed.
void VORTVariable::CollectParameters(QUILList* list) {
  QUILList events;
  CollectPorts(VORTPort::IsNotBasicEvent, &events);
  VORTForEachItem(&events, [list](void* event) {
    VORTTerm* expression = static_cast<VORTVariable*>(event)->GetProbabilityExpression();
    if (expression != nullptr) expression->CollectPorts(VORTPort::IsNotParameter, nullptr, list);
  });
  // Without this reset, a later walk would take these parameters for visited and skip them.
  VORTForEachItem(list, [](void* item) {
    VORTPort* port = static_cast<VORTPort*>(item);
    if (port->GetKind() == VORT_PARAMETER) port->SetMarkValue(0);
  });
}

// The measure is made once and reused. A q or b of zero or less drops the quantiles or the bin
// table; b = 5 gives a table built with 100.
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

// As a collection filter, 0 keeps the port.
int VORTVariable::IsNotBasicEventOrModule(void* port, void*) {
  VORTPort* v = static_cast<VORTPort*>(port);
  if (v->GetKind() == VORT_BASIC_EVENT) return 0;
  if (v->GetKind() != VORT_GATE || v->GetDefinition() == nullptr) return 1;
  // The module record is five ints: first visit, exit, last visit, minimum, maximum.
  const int* record = static_cast<const int*>(v->GetAttributes()->GetAttributeValue("__MODULE_RECORD__"));
  if (record == nullptr) return 1;
  // The minimum and maximum must lie within first visit and exit: with 10 and 20, a range of 12 to
  // 18 gives 0, but 8 to 18 gives 1.
  return record[3] >= record[0] && record[1] >= record[4] ? 0 : 1;
}
