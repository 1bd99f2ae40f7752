// GTSModel: root of guardlint's own model: the registry of symbols, symbol sets, domains and
// types, and the owner of the top-level blocks.
#pragma once

#include "guardlint/src/Models/GTSType.h"

class QUILAVLTree;
class QUILCursor;

namespace guardlint {

class GTSBlock;
class GTSDomain;
class GTSSymbol;
class GTSSymbolSet;

// Counted as "GTSModel". Owns everything in its trees. Symbols are unique by name, registered
// sets by content, types by kind, domain name and registered set: types compare by identity.
// Every cursor belongs to the caller.
class GTSModel {
public:
  GTSModel();
  // Deletes the blocks, then the types, domains, symbol sets and symbols.
  ~GTSModel();
  GTSModel(const GTSModel&) = delete;
  GTSModel& operator=(const GTSModel&) = delete;

  int GetNumberOfSymbols();
  GTSSymbol* LookForSymbol(const char* name);
  // The symbol of that name, created on first use.
  GTSSymbol* NewSymbol(const char* name);
  QUILCursor* NewCursorOnSymbols();

  int GetNumberOfSymbolSets();
  QUILCursor* NewCursorOnSymbolSets();
  GTSSymbolSet* LookForIdenticalSymbolSet(GTSSymbolSet* set);
  // The registered set of the same content: the given one (now registered) or an older one, in
  // which case the caller still owns and deletes the given set.
  GTSSymbolSet* RegisterSymbolSet(GTSSymbolSet* set);
  // The registered union of the two sets.
  GTSSymbolSet* Union(GTSSymbolSet* set1, GTSSymbolSet* set2);

  int GetNumberOfDomains();
  QUILCursor* NewCursorOnDomains();
  GTSDomain* LookForDomain(const char* name);
  // Registers the set and gives it to the domain of that name (created when absent); the caller
  // deletes its set when it did not become registered.
  GTSDomain* NewDomain(const char* name, GTSSymbolSet* set);

  int GetNumberOfTypes();
  QUILCursor* NewCursorOnTypes();
  GTSType* LookForType(GTSType* type);
  GTSType* LookForTypeType(GTSType::Type* type);
  GTSType* LookForDomainType(const char* domainName);
  GTSType* LookForSymbolSetType(GTSSymbolSet* set);
  GTSType* NewEmptyType();
  GTSType* NewBooleanType();
  GTSType* NewIntegerType();
  GTSType* NewRealType();
  GTSType* NewSymbolType();
  GTSType* NewAnyType();
  // The domain's existence is not tested.
  GTSType* NewDomainType(const char* domainName);
  // Registers the set first; the caller deletes its set when it did not become registered.
  GTSType* NewSymbolSetType(GTSSymbolSet* set);
  // Least common type; Any marks a mismatch.
  GTSType* Merge(GTSType* type1, GTSType* type2);

  int GetNumberOfBlocks();
  bool HasBlock();
  GTSBlock* LookForBlock(const char* name);
  // The block whose name equals path when there is one, else a new top-level block.
  GTSBlock* NewBlock(const char* name, const char* path);
  // Name order.
  QUILCursor* NewCursorOnBlocks();
  GTSBlock* GetCurrentBlock() const { return _currentBlock; }
  // Unchanged when no block has that name.
  void SetCurrentBlock(const char* name);
  void SetCurrentBlock(GTSBlock* block) { _currentBlock = block; }
  // Empties the five trees, deleting their items.
  void Reset();

  static void Delete(void* model);

private:
  GTSType* _NewKindType(GTSType::Type kind, GTSType* (*factory)(GTSModel*));
  GTSType* _UnionType(GTSSymbolSet* set1, GTSSymbolSet* set2);

  QUILAVLTree* _symbols;
  QUILAVLTree* _symbolSets;
  QUILAVLTree* _domains;
  QUILAVLTree* _types;
  QUILAVLTree* _blocks;
  GTSBlock* _currentBlock;
};

}  // namespace guardlint
