// VORTVariableComparator: kind-first and parents-first orders of variables.
#include "vort/assessment/VORTVariableComparator.h"

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTModuleRecord.h"
#include "vort/model/VORTObject.h"
#include "vort/model/VORTVariable.h"

// Orders two variables by two keys, kind and number of parents, where the mode decides which key
// leads and which only breaks ties. The constructor binds the function of the mode once and
// Compare forwards to it. Both keys are read from the variables at each call, so their attributes
// must not change during a sort.
VORTVariableComparator::VORTVariableComparator(VORTOrderingManager* manager, int mode)
    : _manager(manager),
      _mode(mode),
      _compare(mode == KIND_FIRST ? CompareByKindFirst : mode == PARENTS_FIRST ? CompareByParentsFirst : nullptr) {}

VORTVariableComparator::~VORTVariableComparator() {}

int VORTVariableComparator::Compare(void* a, void* b) {
  return _compare != nullptr ? _compare(static_cast<VORTVariable*>(a), static_cast<VORTVariable*>(b)) : 0;
}

bool VORTVariableComparator::IsBasicEvent(VORTVariable* v) {
  return v->GetKind() == VORT_BASIC_EVENT || (v->GetKind() == VORT_EVENT && v->GetDefinition() == nullptr);
}

bool VORTVariableComparator::IsModuleGate(VORTVariable* v) { return VORTModuleRecord::IsModuleGate(v); }

int VORTVariableComparator::GetNumberOfParents(VORTVariable* v) {
  // The attribute value is untyped, so whatever is stored under this name must be a QUILList.
  QUILList* parents = static_cast<QUILList*>(v->GetAttributes()->GetAttributeValue("_PARENT"));
  return parents != nullptr ? parents->GetNumberOfItems() : 0;
}

namespace {

int CompareKinds(VORTVariable* a, VORTVariable* b) {
  // The order of the tests matters: a module gate against a basic event gives -1, because b is
  // tested as a basic event before a is tested as a module gate.
  if (VORTVariableComparator::IsBasicEvent(a)) return 1;
  if (VORTVariableComparator::IsBasicEvent(b)) return -1;
  if (VORTVariableComparator::IsModuleGate(a)) return 1;
  if (VORTVariableComparator::IsModuleGate(b)) return -1;
  return 0;
}

int CompareParents(VORTVariable* a, VORTVariable* b) {
  int x = VORTVariableComparator::GetNumberOfParents(a);
  int y = VORTVariableComparator::GetNumberOfParents(b);
  // Gives -1, 0 or 1 without a subtraction of the counts: 3 parents against 5 gives 0 - 1 = -1, so
  // fewer parents come first.
  return (x > y) - (x < y);
}

}  // namespace

int VORTVariableComparator::CompareByKindFirst(VORTVariable* a, VORTVariable* b) {
  int c = CompareKinds(a, b);
  return c != 0 ? c : CompareParents(a, b);
}

int VORTVariableComparator::CompareByParentsFirst(VORTVariable* a, VORTVariable* b) {
  int c = CompareParents(a, b);
  return c != 0 ? c : CompareKinds(a, b);
}
