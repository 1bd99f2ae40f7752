// GTSDomain: a named domain of guardlint's model.
#include "guardlint/src/Models/GTSDomain.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"

namespace guardlint {

// Ties a name, kept as an owned copy, to a symbol set that is only pointed to, and offers name
// comparison both as members and as static callbacks on untyped pointers.
GTSDomain::GTSDomain(const char* name, GTSSymbolSet* set) : _symbolSet(set) {
  QUILMemoryManager::TraceNew(this, "GTSDomain");
  _name = QUILRawString::Copy(name);
}

GTSDomain::~GTSDomain() {
  QUILMemoryManager::TraceDelete(this, "GTSDomain");
  QUILRawString::Delete(_name);
}

char* GTSDomain::CopyName() const { return QUILRawString::Copy(_name); }

int GTSDomain::CompareName(const char* name) const {
  return QUILRawString::Compare(_name, const_cast<char*>(name));
}

int GTSDomain::CompareNames(GTSDomain* other) const { return CompareName(other->_name); }

void GTSDomain::Delete(void* domain) { delete static_cast<GTSDomain*>(domain); }

// The element comes first and the bare text second, unlike CompareNames below, where both
// arguments must be domains; swapping them would read a text as an object.
int GTSDomain::CompareName(void* domain, void* name) {
  return static_cast<GTSDomain*>(domain)->CompareName(static_cast<const char*>(name));
}

int GTSDomain::CompareNames(void* domain, void* other) {
  return static_cast<GTSDomain*>(domain)->CompareNames(static_cast<GTSDomain*>(other));
}

}  // namespace guardlint
