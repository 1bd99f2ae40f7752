// VORTSystemBuilder: equation systems from the flat formulas below a gate, module by module.
// Invariant of a build: list position i is system variable i; every listed variable with a
// formula that is not a collapsed module defines exactly one equation, in list order.
#include "vort/assessment/VORTSystemBuilder.h"

#include <cstddef>
#include <utility>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTCalculator.h"
#include "vort/assessment/VORTModuleRecord.h"
#include "vort/assessment/VORTSystem.h"
#include "vort/assessment/VORTSystemEquation.h"
#include "vort/assessment/VORTSystemVariable.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTTerm.h"
#include "vort/model/VORTVariable.h"

namespace {

bool IsVariable(VORTPort* port) {
  if (port == nullptr) return false;
  int kind = port->GetKind();
  return kind >= VORT_EVENT && kind <= VORT_HOUSE_EVENT;
}

// The variable a reference term refers to, or null.
VORTVariable* ReferredVariable(VORTTerm* term) {
  if (term == nullptr || term->GetKind() != VORTGate::REFERENCE) return nullptr;
  VORTPort* port = term->GetReferredPort();
  return IsVariable(port) ? static_cast<VORTVariable*>(port) : nullptr;
}

// The gate that a single-reference formula refers to, or null.
VORTVariable* SingleReferenceToGate(VORTVariable* variable) {
  VORTVariable* referred = ReferredVariable(variable->GetDefinition());
  return referred != nullptr && referred->GetKind() == VORT_GATE ? referred : nullptr;
}

// The child terms in order.
void ChildrenOf(VORTTerm* term, std::vector<VORTTerm*>& children) {
  children.clear();
  if (term->GetChildren() == nullptr) return;
  VORTForEachItem(term->GetChildren(), [&children](void* child) {
    children.push_back(static_cast<VORTTerm*>(child));
  });
}

const int kVisited = 1;

}  // namespace

VORTSystemBuilder::VORTSystemBuilder(VORTInterpreter* interpreter)
    : _interpreter(interpreter), _top(nullptr), _effectiveTop(nullptr), _calculator(nullptr) {
  _calculator = new VORTCalculator();
  QUILMemoryManager::TraceNew(this, "VORTSystemBuilder");
}

VORTSystemBuilder::~VORTSystemBuilder() {
  QUILMemoryManager::TraceDelete(this, "VORTSystemBuilder");
  delete _calculator;
}

VORTVariable* VORTSystemBuilder::EndOfChain(VORTVariable* variable) {
  // Brent's cycle test: a loop of single references (which the checker reports) stops the walk
  // instead of turning forever.
  VORTVariable* saved = variable;
  size_t power = 1;
  size_t steps = 0;
  for (;;) {
    VORTVariable* next = SingleReferenceToGate(variable);
    if (next == nullptr || next == saved) return variable;
    variable = next;
    if (++steps == power) {
      saved = variable;
      power *= 2;
      steps = 0;
    }
  }
}

bool VORTSystemBuilder::_IsCollapsedModule(VORTVariable* variable, bool modules) const {
  return modules && variable != _top && variable != _effectiveTop &&
         VORTModuleRecord::IsModuleGate(variable);
}

void VORTSystemBuilder::CollectVariablesOfTerm(VORTTerm* term,
                                               std::vector<VORTVariable*>& referred) {
  if (term == nullptr) return;
  // Children first, in order, then the term itself: a reference term is a leaf, so the
  // referred variables come in the order of the leaves.
  std::vector<std::pair<VORTTerm*, size_t>> stack;
  std::vector<std::vector<VORTTerm*>> children;
  stack.emplace_back(term, 0);
  children.emplace_back();
  ChildrenOf(term, children.back());
  while (!stack.empty()) {
    size_t next = stack.back().second;
    if (next < children.back().size()) {
      VORTTerm* child = children.back()[next];
      ++stack.back().second;
      stack.emplace_back(child, 0);
      children.emplace_back();
      ChildrenOf(child, children.back());
      continue;
    }
    VORTVariable* variable = ReferredVariable(stack.back().first);
    if (variable != nullptr) referred.push_back(variable);
    stack.pop_back();
    children.pop_back();
  }
}

void VORTSystemBuilder::CollectVariables(VORTVariable* variable,
                                         std::vector<VORTVariable*>& list, bool modules) {
  if (variable->GetMark() == kVisited) return;
  // One frame per variable being entered: the variables its formula refers to and the next one
  // to collect.
  struct Frame {
    VORTVariable* variable;
    std::vector<VORTVariable*> referred;
    size_t next;
  };
  std::vector<Frame> stack;
  variable->SetMarkValue(kVisited);
  _marked.push_back(variable);
  stack.push_back(Frame{variable, {}, 0});
  if (variable->GetDefinition() != nullptr && !_IsCollapsedModule(variable, modules))
    CollectVariablesOfTerm(variable->GetDefinition(), stack.back().referred);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next < frame.referred.size()) {
      VORTVariable* child = frame.referred[frame.next++];
      if (child->GetMark() == kVisited) continue;
      child->SetMarkValue(kVisited);
      _marked.push_back(child);
      stack.push_back(Frame{child, {}, 0});
      if (child->GetDefinition() != nullptr && !_IsCollapsedModule(child, modules))
        CollectVariablesOfTerm(child->GetDefinition(), stack.back().referred);
      continue;
    }
    VORTVariable* done = frame.variable;
    stack.pop_back();
    // A gate that only passes on another gate gets no slot: references to it are bent to the
    // end of its chain. A collapsed module is a leaf whatever its formula.
    if (_IsCollapsedModule(done, modules) || SingleReferenceToGate(done) == nullptr)
      list.push_back(done);
  }
}

void VORTSystemBuilder::_ClearMarks() {
  for (VORTVariable* variable : _marked) variable->SetMarkValue(0);
  _marked.clear();
}

VORTSystemVariable* VORTSystemBuilder::_SystemVariableOf(VORTVariable* variable) const {
  auto found = _links.find(EndOfChain(variable));
  if (found != _links.end()) return found->second;
  // A chain that runs through a collapsed module ends on the module's own slot.
  found = _links.find(variable);
  return found != _links.end() ? found->second : nullptr;
}

void VORTSystemBuilder::FillLiterals(VORTTerm* formula, VORTSystemEquation* equation) {
  std::vector<VORTTerm*> children;
  ChildrenOf(formula, children);
  equation->ResizeLiterals(static_cast<int>(children.size()));
  for (size_t i = 0; i < children.size(); ++i) {
    VORTTerm* child = children[i];
    unsigned char sign = 1;
    if (child->GetKind() == VORTGate::NOT) {
      std::vector<VORTTerm*> grandchildren;
      ChildrenOf(child, grandchildren);
      child = grandchildren.empty() ? nullptr : grandchildren[0];
      sign = 0;
    }
    VORTVariable* referred = ReferredVariable(child);
    if (referred == nullptr) continue;
    equation->GetLiterals()[i].variable = _SystemVariableOf(referred);
    equation->GetLiterals()[i].sign = sign;
  }
}

void VORTSystemBuilder::BuildEquation(VORTVariable* variable, VORTSystemEquation* equation) {
  VORTVariable* slot = variable == _effectiveTop ? _top : variable;
  VORTSystemVariable* defined = _links.at(slot);
  equation->SetDefinedVariable(defined);
  defined->SetEquation(equation);
  VORTTerm* formula = variable->GetDefinition();
  if (formula == nullptr) return;
  switch (formula->GetKind()) {
  case VORTGate::REFERENCE: {
    VORTVariable* referred = ReferredVariable(formula);
    if (referred == nullptr) return;
    equation->ResizeLiterals(1);
    equation->GetLiterals()[0].variable = _SystemVariableOf(referred);
    equation->GetLiterals()[0].sign = 1;
    equation->SetThreshold(1);
    return;
  }
  case VORTGate::AND:
    FillLiterals(formula, equation);
    equation->SetThreshold(formula->GetNumberOfChildren());
    return;
  case VORTGate::OR:
    FillLiterals(formula, equation);
    equation->SetThreshold(1);
    return;
  case VORTGate::ATLEAST:
    FillLiterals(formula, equation);
    equation->SetThreshold(formula->GetAttributes()->GetAttributeValueAsInt("__min__", 0));
    return;
  case VORTGate::NOT: {
    std::vector<VORTTerm*> children;
    ChildrenOf(formula, children);
    VORTVariable* referred = children.empty() ? nullptr : ReferredVariable(children[0]);
    if (referred == nullptr) return;
    equation->ResizeLiterals(1);
    equation->GetLiterals()[0].variable = _SystemVariableOf(referred);
    equation->GetLiterals()[0].sign = 0;
    equation->SetThreshold(1);
    return;
  }
  default: return;
  }
}

void VORTSystemBuilder::BuildSystem(VORTModel* model, VORTVariable* top, const char* name,
                                    bool modules) {
  if (top == nullptr || name == nullptr) return;
  VORTVariable* effective = EndOfChain(top);
  _top = top;
  _effectiveTop = effective;

  std::vector<VORTVariable*> list;
  try {
    CollectVariables(effective, list, modules);
  } catch (...) {
    _ClearMarks();
    throw;
  }
  _ClearMarks();

  if (modules) {
    // Each module's system holds everything below it, nested modules included.
    for (VORTVariable* variable : list) {
      if (!_IsCollapsedModule(variable, modules) || variable->GetDefinition() == nullptr)
        continue;
      BuildSystem(model, variable, name, false);
      _top = top;
      _effectiveTop = effective;
    }
  }

  int numberOfEquations = 0;
  for (VORTVariable* variable : list)
    if (variable->GetDefinition() != nullptr && !_IsCollapsedModule(variable, modules))
      ++numberOfEquations;
  VORTSystem* system = new VORTSystem(static_cast<int>(list.size()), numberOfEquations);
  try {
    system->SetName(name);
    _links.reserve(list.size() + 1);
    for (size_t i = 0; i < list.size(); ++i) {
      VORTVariable* stands = list[i] == effective ? top : list[i];
      VORTSystemVariable* slot = system->GetVariable(static_cast<int>(i));
      slot->SetName(stands->GetName());
      system->GetNameIndex()->InsertItem(slot);
      slot->SetVariable(stands);
      _links[stands] = slot;
      // References bent to the end of the top's chain reach the top's slot.
      if (list[i] == effective) _links[effective] = slot;
    }
    int j = 0;
    for (VORTVariable* variable : list) {
      if (variable->GetDefinition() == nullptr || _IsCollapsedModule(variable, modules)) continue;
      BuildEquation(variable, system->GetEquation(j++));
    }
    _links.clear();
    system->BuildOccurrences();
    VORTSystemVariable* systemTop = system->GetTopVariable();
    if (systemTop != nullptr) {
      system->ComputeValueCodes(systemTop);
      systemTop->ClearVisitMarks();
    }
    top->NewSystemHandle(name, system);
  } catch (...) {
    _links.clear();
    delete system;
    throw;
  }
}
