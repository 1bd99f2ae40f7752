// VORTGate: a Boolean formula term (kinds 0 to 9): the formulas of gates, the values of house
// events and the members of common-cause groups, with the factories the readers use.
#pragma once

#include "vort/model/VORTTerm.h"

class QUILList;
class VORTPath;

// Kinds: 0 reference to an event, 1 constant, 2 and, 3 or, 4 nand, 5 nor, 6 atleast, 7 atmost,
// 8 cardinality, 9 not. Every factory but New sets "__FUNCTOR__" and returns a root term owned by
// the caller. Counted as "VORTGate".
class VORTGate : public VORTTerm {
public:
  enum Kind {
    REFERENCE = 0,
    CONSTANT = 1,
    AND = 2,
    OR = 3,
    NAND = 4,
    NOR = 5,
    ATLEAST = 6,
    ATMOST = 7,
    CARDINALITY = 8,
    NOT = 9
  };

  VORTGate(VORTContainer* owner, int kind);
  // A reference first removes "__REFERRED_PORT__"; then as a term.
  ~VORTGate() override;

  // The number of true children between which the term is true (table of the kinds).
  int GetMinimum();
  int GetMaximum();
  // "__VALUE__" (false when absent).
  bool GetValue();
  // Turns the term into the constant: bounds and "__REFERRED_PORT__" removed, children deleted,
  // kind 1, "__FUNCTOR__" "constant", "__VALUE__" the value.
  void SetConstant(bool value);

  // Without "__FUNCTOR__".
  static VORTGate* New(VORTContainer* owner, int kind);
  static VORTGate* NewConstant(VORTContainer* owner, bool value);
  // type 301 to 304; the path passes to the term.
  static VORTGate* NewReference(VORTContainer* owner, int type, VORTPath* path);
  // A resolved reference: the port's kind, a path from its path text, the port.
  static VORTGate* NewReference(VORTContainer* owner, VORTPort* port);
  static VORTGate* NewAnd(VORTContainer* owner);
  // The items of the list (none for null) move under the new term.
  static VORTGate* NewOr(VORTContainer* owner, QUILList* children);
  static VORTGate* NewNand(VORTContainer* owner);
  static VORTGate* NewNor(VORTContainer* owner);
  static VORTGate* NewAtLeast(VORTContainer* owner, int minimum);
  static VORTGate* NewAtMost(VORTContainer* owner, int maximum);
  static VORTGate* NewCardinality(VORTContainer* owner, int minimum, int maximum);
  // The child is attached when not null.
  static VORTGate* NewNot(VORTContainer* owner, VORTTerm* child);
  // A deep copy made in the new owner; null for a kind outside 0 to 9.
  static VORTGate* NewCopy(VORTContainer* owner, VORTTerm* term);
  // The copy of one term without its children, as NewCopy makes each; null for a kind outside
  // 0 to 9.
  static VORTGate* NewNodeCopy(VORTContainer* owner, VORTTerm* term) { return _NewCopyOfNode(owner, term); }

  static const char* GetFunctor(int kind);

private:
  // The copy of one term without its children.
  static VORTGate* _NewCopyOfNode(VORTContainer* owner, VORTTerm* term);
};
