// VORTObjectComparator: integer-attribute order of model objects.
#include "vort/model/VORTObjectComparator.h"

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "vort/model/VORTObject.h"

// Orders two model objects by an integer attribute whose name is stored at construction. Compare
// forwards to the function pointer kept beside the name, here CompareIntegerAttributes, so the
// comparison itself needs no state of its own.
VORTObjectComparator::VORTObjectComparator(const char* attributeName)
    : _mode(2), _attributeName(QUILRawString::New(attributeName)), _function(CompareIntegerAttributes) {
  QUILMemoryManager::TraceNew(this, "VORTObjectComparator");
}

VORTObjectComparator::~VORTObjectComparator() {
  if (_attributeName != nullptr) QUILRawString::Delete(_attributeName);
  QUILMemoryManager::TraceDelete(this, "VORTObjectComparator");
}

int VORTObjectComparator::Compare(void* item, void* key) { return _function(this, item, key, _attributeName); }

int VORTObjectComparator::CompareIntegerAttributes(VORTObjectComparator*, void* first, void* second,
                                                   const char* attributeName) {
  // An object without the attribute reads as 0, so it sorts after negative values and ties with an
  // explicit 0.
  int a = static_cast<VORTObject*>(first)->GetAttributes()->GetAttributeValueAsInt(attributeName, 0);
  int b = static_cast<VORTObject*>(second)->GetAttributes()->GetAttributeValueAsInt(attributeName, 0);
  // Comparing instead of subtracting avoids int overflow, as in 2000000000 minus -2000000000.
  return a > b ? 1 : (a < b ? -1 : 0);
}
