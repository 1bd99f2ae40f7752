// KOVADomain: a named set of constants, the values a decision variable may take. Once
// terminated it takes no more constants.
#pragma once

#include "treegen/kova/KOVAAVLTree.h"

class KOVAConstant;

class KOVADomain {
public:
  // The name is copied (null allowed).
  explicit KOVADomain(const char* name);
  ~KOVADomain();
  KOVADomain(KOVADomain const&) = delete;
  KOVADomain& operator=(KOVADomain const&) = delete;

  const char* GetName() const { return _name; }
  bool IsTerminal() const { return _terminal; }
  int GetSize() { return _constants.GetNumberOfItems(); }
  // The constants in their order; the domain owns none of them.
  KOVAAVLTree& GetConstants() { return _constants; }

  // Nothing when the domain is terminal or already holds an equal constant.
  void InsertConstant(KOVAConstant* constant);
  void Terminate() { _terminal = true; }
  // The stored constant equal to the value, or null.
  KOVAConstant* LookForConstant();
  KOVAConstant* LookForConstant(bool value);
  KOVAConstant* LookForConstant(int value);
  KOVAConstant* LookForConstant(double value);
  KOVAConstant* LookForConstant(const char* symbol);
  KOVAConstant* LookForConstant(KOVAConstant* key);
  // Empties the set without freeing the constants.
  void RemoveConstants() { _constants.RemoveItems(); }

  static int CompareNames(void* a, void* b);
  // A stored domain against a bare C-string name.
  static int CompareName(void* domain, void* name);
  // Frees the domain, never its constants.
  static void Delete(void* domain);

private:
  char* _name;
  KOVAAVLTree _constants;
  bool _terminal;
};
