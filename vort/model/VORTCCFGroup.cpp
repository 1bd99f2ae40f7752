// VORTCCFGroup: common-cause groups with members and factors by level.
#include "vort/model/VORTCCFGroup.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILArray.h"
#include "vort/model/VORTTerm.h"

namespace {

void DeleteTerm(void* term) { delete static_cast<VORTTerm*>(term); }

}  // namespace

VORTCCFGroup::VORTCCFGroup(VORTContainer* parent, int kind, VORTPath* path)
    : VORTConnection(parent, kind, path), _members(new QUILArray(8)), _factors(nullptr), _total(nullptr) {
  // An exception here means that the destructor of this class will not run, so the first array has
  // to be freed by hand before the exception goes on.
  try {
    _factors = new QUILArray(8);
  } catch (...) {
    delete _members;
    throw;
  }
  QUILMemoryManager::TraceNew(this, "VORTCCFGroup");
}

VORTCCFGroup::~VORTCCFGroup() {
  ClearMembersAndFactors();
  delete _members;
  delete _factors;
  QUILMemoryManager::TraceDelete(this, "VORTCCFGroup");
}

int VORTCCFGroup::GetNumberOfMembers() { return _members->GetNumberOfItems(); }

void VORTCCFGroup::SetTotal(VORTTerm* total) {
  if (total == _total) return;
  delete _total;
  _total = total;
}

void VORTCCFGroup::AddMember(VORTTerm* term) {
  // The count of members is also the position of the next one: with members at 0, 1 and 2 the new
  // term goes to position 3.
  int n = _members->GetNumberOfItems();
  VORTTerm* old = static_cast<VORTTerm*>(_members->GetItem(n));
  if (old == term) return;
  try {
    _members->SetItem(n, term);
  } catch (...) {
    // The group takes the term even when the array cannot store it, so a caller must not delete it
    // after an exception.
    delete term;
    throw;
  }
  delete old;
}

void VORTCCFGroup::MoveFactor(int from, int to) {
  if (from < 0 || from >= _factors->GetSize() || from == to) return;
  VORTTerm* factor = static_cast<VORTTerm*>(_factors->GetItem(from));
  if (factor == nullptr || to < 0) return;
  VORTTerm* old = static_cast<VORTTerm*>(_factors->GetItem(to));
  // The old position is emptied before the new one is filled, so the factor never sits at two
  // positions, which would make ClearMembersAndFactors delete it twice.
  _factors->SetItem(from, nullptr);
  _factors->SetItem(to, factor);
  delete old;
}

void VORTCCFGroup::ClearMembersAndFactors() {
  int n = _members->GetSize();
  for (int i = 0; i < n; i++) _members->DeleteItem(i, DeleteTerm);
  n = _factors->GetSize();
  for (int i = 0; i < n; i++) _factors->DeleteItem(i, DeleteTerm);
  delete _total;
  _total = nullptr;
}
