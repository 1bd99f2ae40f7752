// VORTAliasing: an embedding declaration (kind 107): a name for the declaration at a target path.
#pragma once

#include "vort/model/VORTDeclaration.h"

// Never indexed by name. Counted as "VORTAliasing".
class VORTAliasing : public VORTDeclaration {
public:
  // Both paths pass to the declaration.
  VORTAliasing(VORTContainer* parent, VORTPath* path, VORTPath* targetPath);
  // Deletes the target path, then as a declaration.
  ~VORTAliasing() override;

  VORTPath* GetTargetPath() const { return _targetPath; }
  // Deletes the former target path; the new one passes to the declaration.
  void SetTargetPath(VORTPath* path);

private:
  VORTPath* _targetPath;
};
