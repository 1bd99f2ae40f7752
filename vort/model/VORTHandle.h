// VORTHandle: the named result of a build attached to the variable it was built on: an equation
// system, a BDT of minimal cutsets, a ZBDD or a BDD, with the parameters and basic events below
// the variable, its quantification method and cached group values.
#pragma once

#include <cstdint>
#include <vector>

class QUILList;
class VORTBDDHandle;
class VORTBDTHandle;
class VORTSystem;
class VORTVariable;

// The variable owns its handles; a handle owns its diagram and both lists (not their items).
// Cached values read -1.0 when not computed. Counted as "VORTHandle".
// Both lists are collected when first read, not when the handle is made: a build that keeps a
// handle on every gate would otherwise walk the cone of each one, quadratic in the tree, for
// lists that are mostly never read. They stay those of the creation because the formulas below
// a variable change only in preprocessing, before which CollectPendingLists collects them.
class VORTHandle {
public:
  enum Type { SYSTEM = 1, BDT = 2, ZBDD = 4, BDD = 8 };

  // A copy of the name; no diagram, method 0; the parameters and basic events below the variable
  // to be collected on first reading.
  VORTHandle(int type, VORTVariable* variable, const char* name);
  // Deletes the lists and the diagram: a system, the BDT handle record (its nodes stay in the BDT
  // package until a reset), or the BDD handle after releasing its root's reference.
  ~VORTHandle();
  VORTHandle(const VORTHandle&) = delete;
  VORTHandle& operator=(const VORTHandle&) = delete;

  VORTVariable* GetVariable() const { return _variable; }
  const char* GetName() const { return _name; }
  int GetType() const { return _type; }
  // Owned; set once by the creator.
  VORTSystem* GetSystem() const { return _type == SYSTEM ? static_cast<VORTSystem*>(_diagram) : nullptr; }
  VORTBDTHandle* GetBDTHandle() const { return _type == BDT ? static_cast<VORTBDTHandle*>(_diagram) : nullptr; }
  VORTBDDHandle* GetBDDHandle() const {
    return _type == BDD || _type == ZBDD ? static_cast<VORTBDDHandle*>(_diagram) : nullptr;
  }
  void SetDiagram(void* diagram) { _diagram = diagram; }
  // The parameters below the variable in the order of VORTVariable::CollectParameters, and its
  // basic events in the post-order of VORTPort::CollectPorts; both empty without variable.
  // Collected on the first call of either, which may raise QUILException when out of memory.
  QUILList* GetParameters() const {
    if (_pending) _CollectLists();
    return _parameters;
  }
  QUILList* GetBasicEvents() const {
    if (_pending) _CollectLists();
    return _basicEvents;
  }
  // Whether the lists are still to be collected.
  bool IsCollectionPending() const { return _pending; }
  int GetQuantificationMethod() const { return _method; }
  void SetQuantificationMethod(int method) { _method = method; }
  double GetGroupProbability() const { return _groupProbability; }
  void SetGroupProbability(double p) { _groupProbability = p; }
  double GetGroupProbabilityIfTrue() const { return _groupProbabilityIfTrue; }
  double GetGroupProbabilityIfFalse() const { return _groupProbabilityIfFalse; }
  // All three group caches back to -1.0.
  void ClearGroupCaches();

  // Copies each basic event's cached probability into its entry of the diagram package (created
  // when absent); nothing for a system.
  void SetBasicEventProbabilities();
  // The top's probability given the event true or false, cached on the event.
  double GetConditionalProbability(VORTVariable* event, bool value);
  // Cached on the top, with the total marginal importance beside it.
  double GetFailureIntensity();
  double GetTotalMarginalImportance();
  // The top's probability given every listed event true or false. The cache does not remember
  // the group: it holds until the caches are cleared, which every computation does per group.
  double GetGroupConditionalProbability(QUILList* events, bool value);
  // 0 for a system or a missing diagram.
  double GetNumberOfProducts();
  // counts (allocated, the caller frees with delete[]) of highestOrder + 1 products by order, and
  // their total; no array and total 0 when there is no product or for a system.
  void ComputeOrders(int** counts, int* highestOrder, double* total);
  // variables and counters of n + 1 slots by index (allocated, the caller frees both with
  // delete[]); none and n = 0 for a system.
  void ComputeNumbersOfOccurrences(VORTVariable*** variables, int64_t** counters, int* n);

  // Collects the lists of every handle not read yet, oldest first: called before anything
  // rewrites formulas, so that each keeps the lists of the formulas it was built on.
  static void CollectPendingLists();

  // Null-safe deleter for a variable's handle tree.
  static void Delete(void* handle);
  // Name order (bytes unsigned, a null name first); the second compares a handle with a name.
  static int CompareHandles(void* a, void* b);
  static int CompareWithName(void* handle, void* name);
  // Source-handle filters: 0 when the handle suits.
  static int IsNotSystem(void* handle, void* data);
  static int IsNotBDT(void* handle, void* data);
  static int IsNotZBDD(void* handle, void* data);
  static int IsNotBDD(void* handle, void* data);
  static int IsNotBDTOrZBDD(void* handle, void* data);
  static int IsNotZBDDOrBDD(void* handle, void* data);
  static int IsNotDiagram(void* handle, void* data);

private:
  // Fills both lists and takes the handle out of the pending chain.
  void _CollectLists() const;
  void _Unchain() const;

  double _ComputeWithStates(QUILList* events, int state, bool restoreFree);
  double _MarginalImportance(VORTVariable* event);
  // The conditional probability of an event from both conditionals of every index, computed
  // once over the diagram (exact method) and kept until the probabilities are set or cleared;
  // false when the event or the diagram cannot be read that way.
  bool _LookUpConditionalProbability(VORTVariable* event, bool value, double* p);
  void _ForgetConditionalProbabilities();

  VORTVariable* _variable;
  char* _name;
  int _type;
  void* _diagram;
  // Null until collected.
  mutable QUILList* _parameters;
  mutable QUILList* _basicEvents;
  // Handles whose lists are not collected yet, in creation order (process-wide: the engine runs
  // one script at a time).
  mutable bool _pending;
  mutable VORTHandle* _previousPending;
  mutable VORTHandle* _nextPending;
  static VORTHandle* _firstPending;
  static VORTHandle* _lastPending;
  int _method;
  double _groupProbability;
  double _groupProbabilityIfTrue;
  double _groupProbabilityIfFalse;
  // Both conditional probabilities by BDD index, empty until asked for.
  std::vector<double> _ifTrue;
  std::vector<double> _ifFalse;
  bool _conditionalsFailed;
};
