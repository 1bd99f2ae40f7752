// VORTAliasing: embedding declarations.
#include "vort/model/VORTAliasing.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/model/VORTPath.h"

VORTAliasing::VORTAliasing(VORTContainer* parent, VORTPath* path, VORTPath* targetPath)
    : VORTDeclaration(parent, VORT_ALIASING, path), _targetPath(targetPath) {
  QUILMemoryManager::TraceNew(this, "VORTAliasing");
}

void VORTAliasing::SetTargetPath(VORTPath* path) {
  // Setting the path already held must do nothing; otherwise the delete below would free it and
  // leave _targetPath pointing at freed memory. A null path simply drops the old one.
  if (path == _targetPath) return;
  delete _targetPath;
  _targetPath = path;
}

VORTAliasing::~VORTAliasing() {
  delete _targetPath;
  QUILMemoryManager::TraceDelete(this, "VORTAliasing");
}
