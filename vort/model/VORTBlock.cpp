// VORTBlock: blocks, classes, instances, extensions and clones; their destruction order.
#include "vort/model/VORTBlock.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTCCFGroup.h"
#include "vort/model/VORTParameter.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTVariable.h"

VORTBlock::VORTBlock(VORTContainer* parent, int kind, VORTPath* path, VORTPath* targetPath)
    : VORTContainer(parent, kind, path), _pure(0), _targetPath(targetPath) {
  QUILMemoryManager::TraceNew(this, "VORTBlock");
}

namespace {

// Undoes the links of one declaration; never matches, so that LookForItem walks the whole list
// without the allocation of a cursor (a destructor must not allocate).
int Unlink(void* item, void*) {
  VORTDeclaration* d = static_cast<VORTDeclaration*>(item);
  switch (d->GetKind()) {
  case VORT_PARAMETER: static_cast<VORTParameter*>(d)->SetDefinition(nullptr); break;
  case VORT_BASIC_EVENT: {
    VORTVariable* v = static_cast<VORTVariable*>(d);
    v->SetProbabilityExpression(nullptr);
    v->DeleteHandles();
    break;
  }
  case VORT_GATE: {
    VORTVariable* v = static_cast<VORTVariable*>(d);
    v->SetDefinition(nullptr);
    v->DeleteHandles();
    break;
  }
  case VORT_HOUSE_EVENT: static_cast<VORTVariable*>(d)->DeleteHandles(); break;
  case VORT_BETA_FACTOR:
  case VORT_MGL:
  case VORT_ALPHA_FACTOR:
  case VORT_PHI_FACTOR: static_cast<VORTCCFGroup*>(d)->ClearMembersAndFactors(); break;
  default: break;
  }
  return 1;
}

}  // namespace

VORTBlock::~VORTBlock() {
  // Formulas refer to declarations of this block; undoing the links first means that no term
  // outlives, or is deleted after, a declaration it names.
  GetDeclarations()->LookForItem(Unlink, nullptr);
  delete _targetPath;
  QUILMemoryManager::TraceDelete(this, "VORTBlock");
}

void VORTBlock::SetTargetPath(VORTPath* path) {
  if (path == _targetPath) return;
  delete _targetPath;
  _targetPath = path;
}
