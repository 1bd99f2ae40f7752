// VORTObject: kind and attribute list shared by declarations and terms.
#include "vort/model/VORTObject.h"

#include <initializer_list>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Basics/QUILMemoryManager.h"

namespace {

// The reserved names that every term and declaration carries, shared rather than copied into
// each attribute (see QUILAttribute::ShareName), once the library is loaded.
const bool kNamesShared = [] {
  for (const char* name : {"__FUNCTOR__", "__REFERRED_PORT_TYPE__", "__REFERRED_PORT_PATH__", "__REFERRED_PORT__",
                           "__DEFINED_PORT__", "__VALUE__", "__min__", "__max__", "_RANK"})
    QUILAttribute::ShareName(name);
  return true;
}();

}  // namespace

VORTObject::VORTObject(int kind) : _kind(kind) { QUILMemoryManager::TraceNew(this, "VORTObject"); }

VORTObject::~VORTObject() {
  // The attributes go first, as the list's own destruction would take them.
  _attributes.DeleteItems(QUILFunction::Return0, nullptr, QUILAttribute::Delete);
  QUILMemoryManager::TraceDelete(this, "VORTObject");
}
