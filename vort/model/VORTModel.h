// VORTModel: the outermost container of a loaded fault-tree or block model, with the root
// element name that the Open-PSA reader and printer keep.
#pragma once

#include "vort/model/VORTBlock.h"

// Kind 101, no parent, no path. Counted as "VORTModel".
class VORTModel : public VORTBlock {
public:
  explicit VORTModel(bool pure);
  // Frees the root name, then as a block.
  ~VORTModel() override;

  bool IsModel() override { return true; }

  // "open-psa" at creation.
  const char* GetOpenPSARootName() const { return _openPSARootName; }
  // Copies the text.
  void SetOpenPSARootName(const char* name);

private:
  char* _openPSARootName;
};
