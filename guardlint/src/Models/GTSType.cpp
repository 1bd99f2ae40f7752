// GTSType: the type lattice of the checker.
#include "guardlint/src/Models/GTSType.h"

#include "guardlint/src/Models/GTSDomain.h"
#include "guardlint/src/Models/GTSModel.h"
#include "guardlint/src/Models/GTSSymbolSet.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"

namespace guardlint {

// Represents one type of the checker as a kind plus, for two kinds, a payload: a domain name
// copied by the type, or a pointer to a symbol set it does not delete. The Compare family gives a
// total order by kind first and payload second, and the static void* forms forward to the members.
// Contains answers whether a value of one type may stand where another is expected, resolving
// domain names through the model.
GTSType::GTSType(GTSModel* model, Type type, const char* functor) : _model(model), _type(type) {
  QUILMemoryManager::TraceNew(this, "GTSType");
  _functor = QUILRawString::Copy(functor);
  // Both payload pointers share the storage of the union, so the factories fill in the one that
  // fits the kind after construction.
  _body._domain._domainName = nullptr;
  _body._symbolSet._symbolSet = nullptr;
}

GTSType::~GTSType() {
  QUILMemoryManager::TraceDelete(this, "GTSType");
  QUILRawString::Delete(_functor);
  // The kind must be tested first: for a SYMBOL_SET type the same storage holds a set pointer,
  // which is not a string and not owned.
  if (_type == DOMAIN_) QUILRawString::Delete(_body._domain._domainName);
}

GTSType* GTSType::NewEmpty(GTSModel* model) { return new GTSType(model, EMPTY, "Empty"); }
GTSType* GTSType::NewBoolean(GTSModel* model) { return new GTSType(model, BOOLEAN, "Boolean"); }
GTSType* GTSType::NewInteger(GTSModel* model) { return new GTSType(model, INTEGER, "Integer"); }
GTSType* GTSType::NewReal(GTSModel* model) { return new GTSType(model, REAL, "Real"); }
GTSType* GTSType::NewSymbol(GTSModel* model) { return new GTSType(model, SYMBOL, "Symbol"); }
GTSType* GTSType::NewAny(GTSModel* model) { return new GTSType(model, ANY, "Any"); }

GTSType* GTSType::NewDomain(GTSModel* model, const char* domainName) {
  GTSType* type = new GTSType(model, DOMAIN_, "domain");
  type->_body._domain._domainName = QUILRawString::Copy(domainName);
  return type;
}

GTSType* GTSType::NewSymbolSet(GTSModel* model, GTSSymbolSet* set) {
  GTSType* type = new GTSType(model, SYMBOL_SET, "SymbolSet");
  type->_body._symbolSet._symbolSet = set;
  return type;
}

const char* GTSType::GetDomainName() const {
  return _type == DOMAIN_ ? _body._domain._domainName : nullptr;
}

GTSSymbolSet* GTSType::GetSymbolSet() const {
  return _type == SYMBOL_SET ? _body._symbolSet._symbolSet : nullptr;
}

int GTSType::Compare(GTSType* other) {
  if (_type != other->_type) return _type - other->_type;
  if (_type == DOMAIN_) return CompareDomainName(other->GetDomainName());
  if (_type == SYMBOL_SET) return CompareSymbolSet(other->GetSymbolSet());
  return 0;
}

int GTSType::CompareType(Type* type) { return _type - *type; }

int GTSType::CompareDomainName(const char* domainName) {
  // Lets a search by name alone follow the order of Compare: a SYMBOL type gives 4 - 5 = -1 and
  // sorts before the domains.
  if (_type != DOMAIN_) return _type - DOMAIN_;
  return QUILRawString::Compare(_body._domain._domainName, const_cast<char*>(domainName));
}

int GTSType::CompareSymbolSet(GTSSymbolSet* set) {
  if (_type != SYMBOL_SET) return _type - SYMBOL_SET;
  return _body._symbolSet._symbolSet->Compare(set);
}

GTSSymbolSet* GTSType::_GetDomainSymbolSet() const {
  if (_type != DOMAIN_ || _model == nullptr) return nullptr;
  GTSDomain* domain = _model->LookForDomain(_body._domain._domainName);
  return domain != nullptr ? domain->GetSymbolSet() : nullptr;
}

// Null is contained in nothing, not even in Any. Empty contains nothing and is itself contained
// only in Any. Any is likewise contained only in Any, so an expression typed Any fails every
// narrower expectation.
bool GTSType::Contains(GTSType* other) {
  if (other == nullptr) return false;
  Type kind = other->_type;
  switch (_type) {
    case EMPTY:
      return false;
    case BOOLEAN:
      return kind == BOOLEAN;
    case INTEGER:
      return kind == INTEGER;
    case REAL:
      // Integer widens to Real but not the reverse: a Real variable takes 3, an Integer one
      // refuses 2.5.
      return kind == INTEGER || kind == REAL;
    case SYMBOL:
      return kind == SYMBOL || kind == DOMAIN_ || kind == SYMBOL_SET;
    case DOMAIN_:
    case SYMBOL_SET: {
      GTSSymbolSet* mine = _type == DOMAIN_ ? _GetDomainSymbolSet() : GetSymbolSet();
      if (mine == nullptr) return false;
      // A SYMBOL operand has no set to compare, so it ends as null here and is refused, as is a
      // domain the model does not find.
      GTSSymbolSet* theirs = kind == DOMAIN_ ? other->_GetDomainSymbolSet()
                             : kind == SYMBOL_SET ? other->GetSymbolSet()
                                                  : nullptr;
      return theirs != nullptr && mine->Contains(theirs);
    }
    case ANY:
      return true;
  }
  return false;
}

void GTSType::Delete(void* type) { delete static_cast<GTSType*>(type); }

int GTSType::Compare(void* type, void* other) {
  return static_cast<GTSType*>(type)->Compare(static_cast<GTSType*>(other));
}

int GTSType::CompareType(void* type, void* kind) {
  return static_cast<GTSType*>(type)->CompareType(static_cast<Type*>(kind));
}

int GTSType::CompareDomainName(void* type, void* domainName) {
  return static_cast<GTSType*>(type)->CompareDomainName(static_cast<const char*>(domainName));
}

int GTSType::CompareSymbolSet(void* type, void* set) {
  return static_cast<GTSType*>(type)->CompareSymbolSet(static_cast<GTSSymbolSet*>(set));
}

}  // namespace guardlint
