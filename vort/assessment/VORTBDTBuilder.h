// VORTBDTBuilder: the minimal-cutset search over an equation system into a BDT handle, and the
// operations around it: BDT entries below a gate, module expansion and the BDT of the minimal
// products of a BDD or ZBDD. Also the four stacks the search works on.
#pragma once

struct VORTBDDNode;
struct VORTBDTNode;
class VORTBDDManager;
class VORTBDTHandle;
class VORTBDTManager;
class VORTCutoff;
class VORTInterpreter;
class VORTMinimalCutset;
class VORTSystem;
class VORTSystemEquation;
class VORTSystemVariable;
class VORTVariable;
class VORTWalkObserver;

// The search stack: one record per assignment on the current path; record 0 is a sentinel and
// backtracking never pops below the floor. Counted as "VORTStack".
class VORTStack {
public:
  // First branch of a choice (its opposite is still to try), second branch, implied (unit or
  // the top), cutoff choice.
  enum Kind { FIRST_BRANCH = 0, SECOND_BRANCH = 1, IMPLIED = 2, CUTOFF_CHOICE = 3 };
  struct Record {
    VORTSystemVariable* variable;
    int previous;
    int resolvant;
    int kind;
  };

  explicit VORTStack(int capacity);
  ~VORTStack();
  VORTStack(const VORTStack&) = delete;
  VORTStack& operator=(const VORTStack&) = delete;

  int GetCapacity() const { return _capacity; }
  int GetTop() const { return _top; }
  void SetTop(int top) { _top = top; }
  int GetFloor() const { return _floor; }
  void SetFloor(int floor) { _floor = floor; }
  const Record& GetRecord(int i) const { return _records[i]; }

  // Doubles the capacity first when the last record is in use.
  void Push(VORTSystemVariable* v, int previous, int resolvant, int kind);
  Record Pop() { return _records[_top--]; }
  // Nothing when the capacity is at least n; else the records move to arrays of n.
  void Resize(int n);
  // Every record (none, 0, 0, implied), top 0.
  void Clear();

private:
  int _capacity;
  Record* _records;
  int _top;
  int _floor;
};

// Defined variables assigned while their equation is still undecided, in assignment order.
// Counted as "VORTResolvant".
class VORTResolvant {
public:
  explicit VORTResolvant(int capacity);
  ~VORTResolvant();
  VORTResolvant(const VORTResolvant&) = delete;
  VORTResolvant& operator=(const VORTResolvant&) = delete;

  int GetCapacity() const { return _capacity; }
  int GetCount() const { return _count; }
  void SetCount(int count) { _count = count; }
  VORTSystemVariable* GetEntry(int i) const { return _entries[i]; }
  // Grows by doubling when full (never during a search sized to its equations).
  void Append(VORTSystemVariable* v);
  // A new, empty array of n entries when the capacity is below n; the count becomes 0.
  void Reserve(int n);
  // Entries null, count 0.
  void Clear();

private:
  int _capacity;
  VORTSystemVariable** _entries;
  int _count;
};

// Variables whose value is forced and not yet assigned; each at most once, marked by its queued
// value. Counted as "VORTUnitStack".
class VORTUnitStack {
public:
  explicit VORTUnitStack(int capacity);
  ~VORTUnitStack();
  VORTUnitStack(const VORTUnitStack&) = delete;
  VORTUnitStack& operator=(const VORTUnitStack&) = delete;

  int GetCapacity() const { return _capacity; }
  int GetTop() const { return _top; }
  bool IsEmpty() const { return _top == 0; }
  // Grows by doubling when full (never during a search sized to its variables).
  void Push(VORTSystemVariable* v);
  VORTSystemVariable* Pop() { return _entries[--_top]; }
  // A new, empty array of n entries when the capacity is below n; the top becomes 0.
  void Reserve(int n);
  // Pops every entry, clearing its queued value.
  void Empty();
  // Entries null, top 0.
  void Clear();

private:
  int _capacity;
  VORTSystemVariable** _entries;
  int _top;
};

// The leaves set true on the current path with the probability of the product so far (record 0
// is (none, 1.0)), the members of the last cutset given to the minimality test and the working
// cutset. Counted as "VORTCutsetStack".
class VORTCutsetStack {
public:
  struct Record {
    VORTSystemVariable* leaf;
    double probability;
  };

  explicit VORTCutsetStack(int capacity);
  ~VORTCutsetStack();
  VORTCutsetStack(const VORTCutsetStack&) = delete;
  VORTCutsetStack& operator=(const VORTCutsetStack&) = delete;

  int GetCapacity() const { return _capacity; }
  int GetTop() const { return _top; }
  void SetTop(int top) { _top = top; }
  const Record& GetRecord(int i) const { return _records[i]; }
  double GetProbability() const { return _records[_top].probability; }
  VORTSystemVariable** GetMembers() const { return _members; }
  int GetNumberOfMembers() const { return _numberOfMembers; }
  void SetNumberOfMembers(int n) { _numberOfMembers = n; }
  VORTMinimalCutset* GetWorkingCutset() const { return _working; }
  VORTSystem* GetSystem() const { return _system; }
  VORTSystemVariable* GetTopVariable() const { return _topVariable; }
  VORTCutoff* GetCutoff() const { return _cutoff; }
  void SetSearch(VORTSystem* system, VORTSystemVariable* top, VORTCutoff* cutoff);

  // Pushes (leaf, probability of the product so far times p), growing the arrays when full.
  void Push(VORTSystemVariable* leaf, double p);
  void Pop() { --_top; }
  // Nothing when the capacity is at least n; else records, members and working cutset move to
  // arrays of n.
  void Resize(int n);
  // The working cutset receives the BDT indexes of the leaves of records 1 to top and the
  // probability of record top.
  void MakeCutset();
  // Top 0, no members, records (none, 1.0), working cutset empty with probability 1.0, no
  // system, top variable or cutoff.
  void Clear();

private:
  int _capacity;
  Record* _records;
  int _top;
  VORTSystemVariable** _members;
  VORTMinimalCutset* _working;
  int _numberOfMembers;
  VORTSystem* _system;
  VORTSystemVariable* _topVariable;
  VORTCutoff* _cutoff;
};

// One per interpreter, reused by every search; it keeps nothing between searches but its stacks'
// capacities, the last walk statistics and the links of the BDT entries to the system variables
// of the last search. Every walk along the system or a diagram keeps its own stack, so chains of
// any depth leave the call stack flat. Counted as "VORTBDTBuilder".
class VORTBDTBuilder {
public:
  enum Status { DEAD_END = 0, SOLUTION = 1, CUTOFF = 2, EXHAUSTED = 3, RUNNING = 4 };

  // Takes the BDT manager of the interpreter (none with a null interpreter: set it apart).
  explicit VORTBDTBuilder(VORTInterpreter* interpreter);
  ~VORTBDTBuilder();
  VORTBDTBuilder(const VORTBDTBuilder&) = delete;
  VORTBDTBuilder& operator=(const VORTBDTBuilder&) = delete;

  VORTInterpreter* GetInterpreter() const { return _interpreter; }
  VORTBDTManager* GetBDTManager() const { return _bdtManager; }
  void SetBDTManager(VORTBDTManager* manager) { _bdtManager = manager; }
  VORTBDDManager* GetBDDManager() const { return _bddManager; }
  void SetBDDManager(VORTBDDManager* manager) { _bddManager = manager; }
  VORTBDTHandle* GetHandle() const { return _handle; }
  void SetHandle(VORTBDTHandle* handle) { _handle = handle; }
  VORTCutoff* GetCutoff() const { return _cutoff; }
  void SetCutoff(VORTCutoff* cutoff) { _cutoff = cutoff; }
  VORTWalkObserver* GetWalkObserver() const { return _observer; }
  VORTStack* GetSearchStack() const { return _searchStack; }
  VORTResolvant* GetResolvant() const { return _resolvant; }
  VORTUnitStack* GetUnitStack() const { return _unitStack; }
  VORTCutsetStack* GetCutsetStack() const { return _cutsetStack; }
  int GetStatus() const { return _status; }

  // Stores the minimal cutsets of the system's top within the cutoff (null: no bound) into the
  // handle; the handle may raise the cutoff's minimum probability. Leaves every system variable
  // at its initial value and every leaf absent.
  void BuildMinimalCutsets(VORTSystem* system, VORTCutoff* cutoff, VORTBDTHandle* handle);
  // Empties the stacks and clears the links to the last search (the reset command).
  void Reset();

  // The BDT entries of the basic events and module gates below the gate (the gate excepted):
  // variable, free state, no module root, the variable's probability; the entry table grows to
  // hold the greatest index.
  void InitializeEntries(VORTVariable* gate);
  // Replaces the module literals of v's BDT handle named t by the products of the modules'
  // BDT handles of that name, within the cutoff.
  void ExpandModules(VORTVariable* v, VORTSystem* system, const char* t, VORTCutoff* cutoff);
  // Inserts the minimal products of the diagram below root into the current handle, within the
  // current cutoff, in the order of the diagram's paths (else-branch first). P and Q are empty
  // working cutsets; P collects BDD indexes along the paths, Q receives the BDT indexes of each
  // product inserted. Without a BDD manager, or below another node than the root, every path is
  // walked and tested.
  void BuildFromBDD(VORTBDDNode* node, VORTMinimalCutset* p, VORTMinimalCutset* q, VORTBDDNode* root);
  // Whether the items of p from position i reach the 1 terminal from node and none of them can
  // be left out.
  bool IsMinimalProduct(VORTBDDNode* node, VORTMinimalCutset* p, int i);
  // The value of the diagram below node when exactly the items of p from position i are true.
  bool EvaluateProduct(VORTBDDNode* node, VORTMinimalCutset* p, int i);

private:
  void _InitializeSearch(VORTSystem* system, VORTCutoff* cutoff, VORTBDTHandle* handle);
  void _ComputeInitialValues(VORTSystemVariable* top);
  void _Assign(VORTSystemVariable* v, int c);
  void _CheckEquation(VORTSystemEquation* e);
  void _ForceLiterals(VORTSystemEquation* e);
  // Queues v with the value; false (and a dead end) when it is queued with the other value.
  bool _Queue(VORTSystemVariable* v, int value);
  void _Restore(VORTSystemVariable* v, int p);
  void _PropagateUnits();
  VORTSystemVariable* _FindCutoffChoice();
  VORTSystemVariable* _FindBranchingChoice(int* value);
  void _Walk();
  void _Backtrack();
  void _Search();
  void _TestSolution();
  void _FinishSearch();
  int _MaximumOrder() const;
  double _MinimumProbability() const;
  bool _IsZero(VORTBDDNode* node) const;
  bool _IsOne(VORTBDDNode* node) const;
  double _BDTProbabilityOfBDDIndex(int index) const;
  int _BDTIndexOfBDDIndex(int index) const;
  void _InsertProduct(VORTMinimalCutset* p, VORTMinimalCutset* q);
  // Walks the paths below node (else-branch first) within the cutoff and inserts the product of
  // each path to 1, only when it is minimal in root's function if asked to test.
  void _WalkPaths(VORTBDDNode* node, VORTMinimalCutset* p, VORTMinimalCutset* q, VORTBDDNode* root,
                  bool testMinimality);

  VORTInterpreter* _interpreter;
  VORTBDTManager* _bdtManager;
  VORTBDDManager* _bddManager;
  VORTBDTHandle* _handle;
  VORTStack* _searchStack;
  VORTResolvant* _resolvant;
  VORTUnitStack* _unitStack;
  VORTCutsetStack* _cutsetStack;
  VORTSystem* _system;
  VORTCutoff* _cutoff;
  VORTSystemVariable* _topVariable;
  VORTWalkObserver* _observer;
  int _status;
};
