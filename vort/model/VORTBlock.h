// VORTBlock: a container of kind block, class, instance, extension or clone (and the base of the
// model), with the pure flag of flat models and the target path of instances, extensions and
// clones.
#pragma once

#include "vort/model/VORTContainer.h"

// Counted as "VORTBlock".
class VORTBlock : public VORTContainer {
public:
  // Both paths pass to the block; targetPath is null for blocks and classes.
  VORTBlock(VORTContainer* parent, int kind, VORTPath* path, VORTPath* targetPath);
  // Undoes the links between its declarations first (parameter definitions, probability
  // expressions, formulas, handles, group members and factors), then the target path, then
  // the container.
  ~VORTBlock() override;

  // 1 only for a model whose declarations are all at the top level under their whole names.
  int GetPure() const { return _pure; }
  bool IsPure() const { return _pure != 0; }
  void SetPure(bool pure) { _pure = pure ? 1 : 0; }
  // The class of an instance, the block or class an extension extends, the block a clone copies.
  VORTPath* GetTargetPath() const { return _targetPath; }
  // Deletes the former target path; the new one (or null) passes to the block.
  void SetTargetPath(VORTPath* path);

private:
  int _pure;
  VORTPath* _targetPath;
};
