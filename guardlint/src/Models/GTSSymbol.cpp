// GTSSymbol: a named symbol of guardlint's model.
#include "guardlint/src/Models/GTSSymbol.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"

namespace guardlint {

// Holds a private copy of a name and compares symbols by it. The static functions adapt the
// methods to the untyped callbacks of the trees.
GTSSymbol::GTSSymbol(const char* name) : _singletonType(nullptr) {
  QUILMemoryManager::TraceNew(this, "GTSSymbol");
  _name = QUILRawString::Copy(name);
}

GTSSymbol::~GTSSymbol() {
  QUILMemoryManager::TraceDelete(this, "GTSSymbol");
  QUILRawString::Delete(_name);
}

char* GTSSymbol::CopyName() const { return QUILRawString::Copy(_name); }

int GTSSymbol::CompareName(const char* name) const {
  return QUILRawString::Compare(_name, const_cast<char*>(name));
}

// Delegates to CompareName, so a tree ordered by symbols can also be searched by a bare name: both
// follow one order.
int GTSSymbol::CompareNames(GTSSymbol* other) const { return CompareName(other->_name); }

void GTSSymbol::Delete(void* symbol) { delete static_cast<GTSSymbol*>(symbol); }

int GTSSymbol::CompareName(void* symbol, void* name) {
  return static_cast<GTSSymbol*>(symbol)->CompareName(static_cast<const char*>(name));
}

int GTSSymbol::CompareNames(void* symbol, void* other) {
  return static_cast<GTSSymbol*>(symbol)->CompareNames(static_cast<GTSSymbol*>(other));
}

}  // namespace guardlint
