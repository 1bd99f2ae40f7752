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
class VORTHandle {
public:
  enum Type { SYSTEM = 1, BDT = 2, ZBDD = 4, BDD = 8 };

  // A copy of the name; no diagram, method 0; the parameters and basic events below the variable
  // collected now.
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
  QUILList* GetParameters() const { return _parameters; }
  QUILList* GetBasicEvents() const { return _basicEvents; }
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
  QUILList* _parameters;
  QUILList* _basicEvents;
  int _method;
  double _groupProbability;
  double _groupProbabilityIfTrue;
  double _groupProbabilityIfFalse;
  // Both conditional probabilities by BDD index, empty until asked for.
  std::vector<double> _ifTrue;
  std::vector<double> _ifFalse;
  bool _conditionalsFailed;
};
