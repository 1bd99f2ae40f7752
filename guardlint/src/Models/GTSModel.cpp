// GTSModel: root and registry of guardlint's own model.
#include "guardlint/src/Models/GTSModel.h"

#include "guardlint/src/Models/GTSBlock.h"
#include "guardlint/src/Models/GTSDomain.h"
#include "guardlint/src/Models/GTSElement.h"
#include "guardlint/src/Models/GTSSymbol.h"
#include "guardlint/src/Models/GTSSymbolSet.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"

namespace guardlint {

// Keeps five ordered trees and hands out shared objects from them: a lookup comes first, and an
// item is created and inserted only when none is found. Symbol sets go through RegisterSymbolSet
// before a domain or a type refers to them, so equal contents lead to one set and from there to
// one type. Merge relies on this when it compares types by pointer. Each tree is built with the
// comparison that defines its order, and lookups by a bare key use a companion comparison that
// must agree with that order.
GTSModel::GTSModel() : _currentBlock(nullptr) {
  QUILMemoryManager::TraceNew(this, "GTSModel");
  _symbols = new QUILAVLTree(GTSSymbol::CompareNames);
  _symbolSets = new QUILAVLTree(GTSSymbolSet::Compare);
  _domains = new QUILAVLTree(GTSDomain::CompareNames);
  _types = new QUILAVLTree(GTSType::Compare);
  _blocks = new QUILAVLTree(GTSElement::CompareNames);
}

GTSModel::~GTSModel() {
  QUILMemoryManager::TraceDelete(this, "GTSModel");
  // The items must go first: deleting a tree afterwards releases only the container.
  Reset();
  delete _blocks;
  delete _types;
  delete _domains;
  delete _symbolSets;
  delete _symbols;
}

// Users go before what they refer to: types and domains point to symbol sets, and sets point to
// symbols. The trees themselves remain, so the model can be filled again.
void GTSModel::Reset() {
  _blocks->DeleteItems(GTSElement::Delete);
  _types->DeleteItems(GTSType::Delete);
  _domains->DeleteItems(GTSDomain::Delete);
  _symbolSets->DeleteItems(GTSSymbolSet::Delete);
  _symbols->DeleteItems(GTSSymbol::Delete);
  // The current block may have been one of the blocks just deleted, so the pointer must not
  // outlive them.
  _currentBlock = nullptr;
}

int GTSModel::GetNumberOfSymbols() { return _symbols->GetNumberOfItems(); }

GTSSymbol* GTSModel::LookForSymbol(const char* name) {
  // The const_cast only fits the untyped key parameter of the tree; the comparison takes the name
  // back as const.
  return static_cast<GTSSymbol*>(
      _symbols->LookForItem(GTSSymbol::CompareName, const_cast<char*>(name)));
}

GTSSymbol* GTSModel::NewSymbol(const char* name) {
  GTSSymbol* symbol = LookForSymbol(name);
  if (symbol == nullptr) {
    symbol = new GTSSymbol(name);
    _symbols->InsertItem(symbol);
  }
  return symbol;
}

QUILCursor* GTSModel::NewCursorOnSymbols() { return _symbols->NewCursor(); }

int GTSModel::GetNumberOfSymbolSets() { return _symbolSets->GetNumberOfItems(); }

QUILCursor* GTSModel::NewCursorOnSymbolSets() { return _symbolSets->NewCursor(); }

GTSSymbolSet* GTSModel::LookForIdenticalSymbolSet(GTSSymbolSet* set) {
  return static_cast<GTSSymbolSet*>(_symbolSets->LookForItem(GTSSymbolSet::Compare, set));
}

GTSSymbolSet* GTSModel::RegisterSymbolSet(GTSSymbolSet* set) {
  // A registered set is returned without a search, which also makes repeated registration
  // harmless. Null passes through as null.
  if (set == nullptr || set->IsRegistered()) return set;
  GTSSymbolSet* identical = LookForIdenticalSymbolSet(set);
  if (identical != nullptr) return identical;
  _symbolSets->InsertItem(set);
  // From here on AddSymbol and RemoveSymbol refuse to change the set. The tree is ordered by
  // content, so a later change would leave the set in the wrong place.
  set->SetRegistered(true);
  return set;
}

GTSSymbolSet* GTSModel::Union(GTSSymbolSet* set1, GTSSymbolSet* set2) {
  GTSSymbolSet* built = GTSSymbolSet::Union(set1, set2);
  GTSSymbolSet* registered = RegisterSymbolSet(built);
  // The tree owns the built set only if it was new. For {a, b} and {b}, with {a, b} already
  // registered, the built copy is deleted here and the older set is returned.
  if (registered != built) delete built;
  return registered;
}

int GTSModel::GetNumberOfDomains() { return _domains->GetNumberOfItems(); }

QUILCursor* GTSModel::NewCursorOnDomains() { return _domains->NewCursor(); }

GTSDomain* GTSModel::LookForDomain(const char* name) {
  return static_cast<GTSDomain*>(
      _domains->LookForItem(GTSDomain::CompareName, const_cast<char*>(name)));
}

GTSDomain* GTSModel::NewDomain(const char* name, GTSSymbolSet* set) {
  GTSSymbolSet* registered = RegisterSymbolSet(set);
  GTSDomain* domain = LookForDomain(name);
  if (domain != nullptr) {
    // An existing domain is redirected to the new set. Its former set stays in the registry, where
    // other domains or types may still use it.
    domain->SetSymbolSet(registered);
  } else {
    domain = new GTSDomain(name, registered);
    _domains->InsertItem(domain);
  }
  return domain;
}

int GTSModel::GetNumberOfTypes() { return _types->GetNumberOfItems(); }

QUILCursor* GTSModel::NewCursorOnTypes() { return _types->NewCursor(); }

GTSType* GTSModel::LookForType(GTSType* type) {
  return static_cast<GTSType*>(_types->LookForItem(GTSType::Compare, type));
}

// The key is the address of a kind, not the kind itself, because the tree passes keys as untyped
// pointers.
GTSType* GTSModel::LookForTypeType(GTSType::Type* type) {
  return static_cast<GTSType*>(_types->LookForItem(GTSType::CompareType, type));
}

GTSType* GTSModel::LookForDomainType(const char* domainName) {
  return static_cast<GTSType*>(
      _types->LookForItem(GTSType::CompareDomainName, const_cast<char*>(domainName)));
}

GTSType* GTSModel::LookForSymbolSetType(GTSSymbolSet* set) {
  return static_cast<GTSType*>(_types->LookForItem(GTSType::CompareSymbolSet, set));
}

// One type per kind is enough for kinds without further content. The factory runs only when the
// lookup fails, so later calls give the same pointer.
GTSType* GTSModel::_NewKindType(GTSType::Type kind, GTSType* (*factory)(GTSModel*)) {
  GTSType* type = LookForTypeType(&kind);
  if (type == nullptr) {
    type = factory(this);
    _types->InsertItem(type);
  }
  return type;
}

GTSType* GTSModel::NewEmptyType() { return _NewKindType(GTSType::EMPTY, GTSType::NewEmpty); }
GTSType* GTSModel::NewBooleanType() { return _NewKindType(GTSType::BOOLEAN, GTSType::NewBoolean); }
GTSType* GTSModel::NewIntegerType() { return _NewKindType(GTSType::INTEGER, GTSType::NewInteger); }
GTSType* GTSModel::NewRealType() { return _NewKindType(GTSType::REAL, GTSType::NewReal); }
GTSType* GTSModel::NewSymbolType() { return _NewKindType(GTSType::SYMBOL, GTSType::NewSymbol); }
GTSType* GTSModel::NewAnyType() { return _NewKindType(GTSType::ANY, GTSType::NewAny); }

GTSType* GTSModel::NewDomainType(const char* domainName) {
  GTSType* type = LookForDomainType(domainName);
  if (type == nullptr) {
    type = GTSType::NewDomain(this, domainName);
    _types->InsertItem(type);
  }
  return type;
}

GTSType* GTSModel::NewSymbolSetType(GTSSymbolSet* set) {
  GTSSymbolSet* registered = RegisterSymbolSet(set);
  // The search uses the registered set rather than the argument, so two sets with equal contents
  // find the same type.
  GTSType* type = LookForSymbolSetType(registered);
  if (type == nullptr) {
    type = GTSType::NewSymbolSet(this, registered);
    _types->InsertItem(type);
  }
  return type;
}

GTSType* GTSModel::_UnionType(GTSSymbolSet* set1, GTSSymbolSet* set2) {
  return NewSymbolSetType(Union(set1, set2));
}

// The order of the tests matters: identical types return first, Empty then gives way to the other
// type, and Any absorbs whatever is left. The switch therefore sees only two different types,
// neither of them Empty nor Any.
GTSType* GTSModel::Merge(GTSType* type1, GTSType* type2) {
  if (type1 == nullptr || type2 == nullptr) return NewAnyType();
  // Comparing pointers is enough because equal types are created once. This line also settles
  // Boolean with Boolean, for which the switch has no case.
  if (type1 == type2) return type1;
  GTSType::Type kind1 = type1->GetType();
  GTSType::Type kind2 = type2->GetType();
  if (kind1 == GTSType::EMPTY) return type2;
  if (kind2 == GTSType::EMPTY) return type1;
  if (kind1 == GTSType::ANY) return type1;
  if (kind2 == GTSType::ANY) return type2;
  // The set of a domain type, or null when its domain is missing.
  auto domainSet = [this](GTSType* type) -> GTSSymbolSet* {
    GTSDomain* domain = LookForDomain(type->GetDomainName());
    return domain != nullptr ? domain->GetSymbolSet() : nullptr;
  };
  switch (kind1) {
    case GTSType::INTEGER:
      // Integer widens to Real, in either order of the arguments.
      return kind2 == GTSType::REAL ? type2 : NewAnyType();
    case GTSType::REAL:
      return kind2 == GTSType::INTEGER ? type1 : NewAnyType();
    case GTSType::SYMBOL:
      // Symbol is the widest symbolic type, so it absorbs domains and symbol sets without building
      // a union.
      return type2->IsSymbolic() ? type1 : NewAnyType();
    case GTSType::DOMAIN_: {
      GTSSymbolSet* set1 = domainSet(type1);
      if (set1 == nullptr) return NewAnyType();
      if (kind2 == GTSType::SYMBOL) return type2;
      if (kind2 == GTSType::DOMAIN_) {
        GTSSymbolSet* set2 = domainSet(type2);
        // Two domains merge into a symbol set type, not a domain type: {a, b} with {b, c} gives
        // the type of the registered set {a, b, c}.
        return set2 != nullptr ? _UnionType(set1, set2) : NewAnyType();
      }
      if (kind2 == GTSType::SYMBOL_SET) return _UnionType(set1, type2->GetSymbolSet());
      return NewAnyType();
    }
    case GTSType::SYMBOL_SET: {
      if (kind2 == GTSType::SYMBOL) return type2;
      if (kind2 == GTSType::DOMAIN_) {
        GTSSymbolSet* set2 = domainSet(type2);
        return set2 != nullptr ? _UnionType(type1->GetSymbolSet(), set2) : NewAnyType();
      }
      // Different set types have different registered sets; if one contains the other, the union
      // is the larger set and its existing type comes back.
      if (kind2 == GTSType::SYMBOL_SET) {
        return _UnionType(type1->GetSymbolSet(), type2->GetSymbolSet());
      }
      return NewAnyType();
    }
    // Boolean arrives here, and since an equal type has already returned, the other one cannot
    // match.
    default:
      return NewAnyType();
  }
}

int GTSModel::GetNumberOfBlocks() { return _blocks->GetNumberOfItems(); }

bool GTSModel::HasBlock() { return _blocks->GetNumberOfItems() > 0; }

GTSBlock* GTSModel::LookForBlock(const char* name) {
  return static_cast<GTSBlock*>(
      _blocks->LookForItem(GTSElement::CompareName, const_cast<char*>(name)));
}

GTSBlock* GTSModel::NewBlock(const char* name, const char* path) {
  GTSBlock* block = LookForBlock(path);
  if (block == nullptr) {
    block = new GTSBlock(name, path, nullptr);
    _blocks->InsertItem(block);
  }
  return block;
}

QUILCursor* GTSModel::NewCursorOnBlocks() { return _blocks->NewCursor(); }

void GTSModel::SetCurrentBlock(const char* name) {
  GTSBlock* block = LookForBlock(name);
  // An unknown name keeps the former current block instead of clearing it.
  if (block != nullptr) _currentBlock = block;
}

void GTSModel::Delete(void* model) { delete static_cast<GTSModel*>(model); }

}  // namespace guardlint
