// VORTModel: the outermost container.
#include "vort/model/VORTModel.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"

// Builds and frees the model at the root of the block tree, which owns its copy of the Open-PSA
// root element name.
VORTModel::VORTModel(bool pure)
    : VORTBlock(nullptr, VORT_MODEL, nullptr, nullptr), _openPSARootName(QUILRawString::New("open-psa")) {
  QUILMemoryManager::TraceNew(this, "VORTModel");
  SetPure(pure);
}

VORTModel::~VORTModel() {
  if (_openPSARootName != nullptr) QUILRawString::Delete(_openPSARootName);
  _openPSARootName = nullptr;
  QUILMemoryManager::TraceDelete(this, "VORTModel");
}

void VORTModel::SetOpenPSARootName(const char* name) {
  // Copied before the old text is freed, so the current name itself may be passed in.
  char* copy = QUILRawString::New(name);
  if (_openPSARootName != nullptr) QUILRawString::Delete(_openPSARootName);
  _openPSARootName = copy;
}
