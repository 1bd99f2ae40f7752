// VORTConnection: a declaration that ties several events together; the base of common-cause
// groups.
#pragma once

#include "vort/model/VORTDeclaration.h"

// Counted as "VORTConnection".
class VORTConnection : public VORTDeclaration {
public:
  VORTConnection(VORTContainer* parent, int kind, VORTPath* path);
  ~VORTConnection() override;

  bool IsConnection() override { return true; }
};
