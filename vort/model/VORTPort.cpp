// VORTPort: definitions and the walks over the cone of a port.
#include "vort/model/VORTPort.h"

#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTTerm.h"
#include "vort/model/VORTVariable.h"

VORTPort::VORTPort(VORTContainer* parent, int kind, VORTPath* path)
    : VORTDeclaration(parent, kind, path), _definition(nullptr) {
  QUILMemoryManager::TraceNew(this, "VORTPort");
}

VORTPort::~VORTPort() { QUILMemoryManager::TraceDelete(this, "VORTPort"); }

void VORTPort::SetDefinition(VORTTerm* term) {
  if (term == _definition) return;
  if (_definition != nullptr) {
    _definition->GetAttributes()->SetAttribute("__DEFINED_PORT__", nullptr, nullptr);
    delete _definition;
  }
  _definition = term;
  if (term != nullptr) term->GetAttributes()->SetAttribute("__DEFINED_PORT__", this, QUILFunction::DoNothing);
}

void VORTPort::SetMark(int mark) {
  if (GetMark() == mark) return;
  SetMarkValue(mark);
  if (_definition != nullptr) _definition->SetMark(mark);
}

namespace {

void ForEachPort(QUILList* ports, void (*visit)(VORTPort*)) {
  VORTForEachItem(ports, [visit](void* port) { visit(static_cast<VORTPort*>(port)); });
}

void ForEachPort(std::vector<VORTPort*>* ports, void (*visit)(VORTPort*)) {
  for (VORTPort* port : *ports) visit(port);
}

void Append(QUILList* ports, VORTPort* port) { ports->InsertItemLast(port); }

void Append(std::vector<VORTPort*>* ports, VORTPort* port) { ports->push_back(port); }

// CollectPorts into a list or a vector. The ports already held are marked, so that they are not
// collected again. Marks are 0 at rest, so the ports marked by the walk and those held are the
// only ones to clear: no second walk through the cone (half of the cost on large trees).
template <class Ports> void CollectInto(VORTPort* top, QUILCompareFunction filter, Ports* ports) {
  ForEachPort(ports, [](VORTPort* port) { port->SetMarkValue(1); });
  std::vector<VORTPort*> visited;
  auto clear = [top, &visited, ports] {
    top->SetMarkValue(0);
    for (VORTPort* port : visited) port->SetMarkValue(0);
    ForEachPort(ports, [](VORTPort* port) { port->SetMarkValue(0); });
  };
  try {
    if (top->GetMark() != 1) {
      top->SetMarkValue(1);
      if (top->GetDefinition() != nullptr) top->GetDefinition()->CollectPorts(filter, nullptr, ports, &visited);
      if (filter == nullptr || filter(top, nullptr) == 0) Append(ports, top);
    }
  } catch (...) {
    // No later walk would clear what an interrupted one left marked.
    clear();
    throw;
  }
  clear();
}

}  // namespace

void VORTPort::CollectPorts(QUILCompareFunction filter, QUILList* list) { CollectInto(this, filter, list); }

void VORTPort::CollectPorts(QUILCompareFunction filter, std::vector<VORTPort*>* ports) {
  CollectInto(this, filter, ports);
}

void VORTPort::RemoveAttributeFromPorts(const char* name) {
  QUILList ports;
  CollectPorts(nullptr, &ports);
  VORTForEachItem(&ports, [name](void* port) {
    static_cast<VORTPort*>(port)->GetAttributes()->SetAttribute(name, static_cast<const char*>(nullptr));
  });
}

void VORTPort::CountParents() {
  if (!IsVariableKind(GetKind())) return;
  VORTVariable* variable = static_cast<VORTVariable*>(this);
  if (GetMark() == 1) {
    variable->SetNumberOfParents(variable->GetNumberOfParents() + 1);
    return;
  }
  SetMarkValue(1);
  variable->SetNumberOfParents(1);
  variable->SetIndependence(0);
  if (_definition != nullptr) _definition->CountParents();
}

int VORTPort::IsNotParameter(void* port, void*) {
  return static_cast<VORTPort*>(port)->GetKind() != VORT_PARAMETER;
}

int VORTPort::IsNotVariable(void* port, void*) {
  return !IsVariableKind(static_cast<VORTPort*>(port)->GetKind());
}

int VORTPort::IsNotBasicEvent(void* port, void*) {
  int kind = static_cast<VORTPort*>(port)->GetKind();
  return kind != VORT_EVENT && kind != VORT_BASIC_EVENT;
}

int VORTPort::IsNotGate(void* port, void*) {
  int kind = static_cast<VORTPort*>(port)->GetKind();
  return kind != VORT_EVENT && kind != VORT_GATE;
}

int VORTPort::KeepAll(void*, void*) { return 0; }
