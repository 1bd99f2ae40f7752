// VORTConnection: base of the declarations that tie events together.
#include "vort/model/VORTConnection.h"

#include "quil/src/Basics/QUILMemoryManager.h"

VORTConnection::VORTConnection(VORTContainer* parent, int kind, VORTPath* path)
    : VORTDeclaration(parent, kind, path) {
  QUILMemoryManager::TraceNew(this, "VORTConnection");
}

VORTConnection::~VORTConnection() { QUILMemoryManager::TraceDelete(this, "VORTConnection"); }
