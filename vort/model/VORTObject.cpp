// VORTObject: kind and attribute list shared by declarations and terms.
#include "vort/model/VORTObject.h"

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Basics/QUILMemoryManager.h"

VORTObject::VORTObject(int kind) : _kind(kind) { QUILMemoryManager::TraceNew(this, "VORTObject"); }

VORTObject::~VORTObject() {
  // The attributes go first, as the list's own destruction would take them.
  _attributes.DeleteItems(QUILFunction::Return0, nullptr, QUILAttribute::Delete);
  QUILMemoryManager::TraceDelete(this, "VORTObject");
}
