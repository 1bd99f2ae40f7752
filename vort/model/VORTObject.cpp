// VORTObject: kind and attribute list shared by declarations and terms.
#include "vort/model/VORTObject.h"

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILMemoryManager.h"

VORTObject::VORTObject(int kind) : _kind(kind), _attributes(new QUILAttributeList()) {
  QUILMemoryManager::TraceNew(this, "VORTObject");
}

VORTObject::~VORTObject() {
  delete _attributes;
  QUILMemoryManager::TraceDelete(this, "VORTObject");
}
