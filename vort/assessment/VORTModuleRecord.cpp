// VORTModuleRecord: visit dates of module detection and the module test.
#include "vort/assessment/VORTModuleRecord.h"

#include <climits>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/model/VORTPort.h"

VORTModuleRecord::VORTModuleRecord() : first(0), exit(0), last(0), minimum(INT_MAX), maximum(0) {
  QUILMemoryManager::TraceNew(this, "VORTModuleRecord");
}

VORTModuleRecord::~VORTModuleRecord() { QUILMemoryManager::TraceDelete(this, "VORTModuleRecord"); }

void VORTModuleRecord::Reset() {
  first = 0;
  last = 0;
  maximum = 0;
  // INT_MAX is the neutral start for a minimum, as 0 is for the maximum of positive dates.
  minimum = INT_MAX;
}

VORTModuleRecord* VORTModuleRecord::Of(VORTDeclaration* d) {
  if (d == nullptr) return nullptr;
  return static_cast<VORTModuleRecord*>(d->GetAttributes()->GetAttributeValue("__MODULE_RECORD__"));
}

bool VORTModuleRecord::IsModule(VORTDeclaration* d) {
  VORTModuleRecord* r = Of(d);
  // With first 3 and exit 10, a cone dated 4 to 9 passes, while a minimum of 2 fails. A newly
  // built record passes too, so the dates must be filled in beforehand.
  return r != nullptr && r->minimum >= r->first && r->exit >= r->maximum;
}

bool VORTModuleRecord::IsModuleGate(VORTDeclaration* d) {
  // Kind and port are checked before the cast to VORTPort below, which is itself unchecked.
  if (d == nullptr || d->GetKind() != VORT_GATE || !d->IsPort()) return false;
  if (static_cast<VORTPort*>(d)->GetDefinition() == nullptr) return false;
  return IsModule(d);
}

void VORTModuleRecord::Delete(void* record) { delete static_cast<VORTModuleRecord*>(record); }
