// GTSSymbolSet: a set of symbols ordered by name; registered sets are unique by content in the
// model, so the type of a set can be shared.
#pragma once

class QUILAVLTree;
class QUILCursor;

namespace guardlint {

class GTSSymbol;

// Counted as "GTSSymbolSet". Never owns its symbols. A registered set no longer changes.
class GTSSymbolSet {
public:
  GTSSymbolSet();
  ~GTSSymbolSet();
  GTSSymbolSet(const GTSSymbolSet&) = delete;
  GTSSymbolSet& operator=(const GTSSymbolSet&) = delete;

  bool IsRegistered() const { return _registered; }
  // Used by the model only.
  void SetRegistered(bool registered) { _registered = registered; }

  bool Contains(GTSSymbol* symbol);
  // Every symbol of other is a member; true for an empty other.
  bool Contains(GTSSymbolSet* other);
  int GetNumberOfSymbols();
  // Name order; the caller deletes the cursor.
  QUILCursor* NewCursorOnSymbols();
  // Nothing when the set is registered or already holds the symbol.
  void AddSymbol(GTSSymbol* symbol);
  // Nothing when the set is registered.
  void RemoveSymbol(GTSSymbol* symbol);
  // Walks both sets in name order: the first differing pair decides by name; when one set is a
  // prefix of the other, the shorter one is the greater. A null set sorts first.
  int Compare(GTSSymbolSet* other);

  // A new unregistered set holding the symbols of both.
  static GTSSymbolSet* Union(GTSSymbolSet* set1, GTSSymbolSet* set2);
  static void Delete(void* set);
  static int Compare(void* set, void* other);

private:
  QUILAVLTree* _symbols;
  bool _registered;
};

}  // namespace guardlint
