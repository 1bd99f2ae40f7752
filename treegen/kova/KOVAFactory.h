// KOVAFactory: owner of every constant, domain, variable, node and handle of one compilation
// road, and the operations on sums of products (insertion, union, intersection, removal of
// subsumed products, minimisation, prime implicants, compilation into a fault tree).
// Invariant (canonical form): along a then-son variable indexes grow; along an else-son the key
// (variable index, constant) grows; no node has the empty set as then-son or the empty product
// as else-son; each (variable, constant, then, else) appears once, so equal sums are one node.
#pragma once

#include <cstdint>
#include <vector>

#include "treegen/kova/KOVAArray.h"
#include "treegen/kova/KOVAAVLTree.h"
#include "treegen/kova/KOVADomain.h"
#include "treegen/kova/KOVAList.h"

class GTSEvent;
class KOVAConstant;
class KOVAEvent;
class KOVAFaultTree;
class KOVAHandle;
class KOVANode;
class KOVAVariable;
class UTAVLTree;

class KOVAFactory {
public:
  KOVAFactory();
  // Frees handles, nodes, the variable array, variables, domains, then constants.
  ~KOVAFactory();
  KOVAFactory(KOVAFactory const&) = delete;
  KOVAFactory& operator=(KOVAFactory const&) = delete;

  // The constant of the universe equal to the value, created on first request. An integer and
  // a real of equal value are one constant: whichever came first.
  KOVAConstant* NewConstant();
  KOVAConstant* NewConstant(bool value);
  KOVAConstant* NewConstant(int value);
  KOVAConstant* NewConstant(double value);
  KOVAConstant* NewConstant(const char* symbol);

  // An existing domain of that name is emptied (constants not freed, terminal mark kept).
  KOVADomain* NewDomain(const char* name);
  KOVADomain* LookForDomain(const char* name);
  KOVADomain* GetUniverse() { return &_universe; }
  void InsertConstantInDomain(KOVAConstant* constant, KOVADomain* domain);

  // An existing variable of values of that name gets the domain; otherwise a new variable takes
  // the next index.
  KOVAVariable* NewVariable(const char* name, KOVADomain* domain);
  KOVAVariable* LookForVariable(const char* name);
  // The decision variable of a model event, apart from the variables of values, so that an
  // event and a variable of one name never share a variable; an existing one gets the domain.
  KOVAVariable* NewEventVariable(GTSEvent* event, const char* name, KOVADomain* domain);
  KOVAVariable* LookForEventVariable(const char* name);
  int GetNumberOfVariables() const { return _variableCount; }
  // Slot i holds the variable of index i.
  KOVAVariable* GetVariable(int index);

  // The unique node (x, c, then, else); else itself when then is the empty-set leaf.
  KOVANode* NewNode(KOVAVariable* x, KOVAConstant* c, KOVANode* thenSon, KOVANode* elseSon);
  KOVANode* GetEmptySetLeaf() { return _emptySet; }
  KOVANode* GetEmptyProductLeaf() { return _emptyProduct; }
  int GetNumberOfNodes() const { return _nodeCount + 1; }

  // New handles, kept in the factory until it is deleted; names are copied when given.
  KOVAHandle* NewHandle(KOVANode* root, const char* name);
  KOVAHandle* NewProduct(const char* name);
  KOVAHandle* NewSumOfProducts(const char* name);
  KOVAList& GetHandles() { return _handles; }

  void SetBasicEventTree(UTAVLTree& events) { _basicEvents = &events; }
  UTAVLTree* GetBasicEventTree() const { return _basicEvents; }

  // Operations. The handle forms store the result as the root of their output handle (which may
  // be an input) and return it; a null handle gives null and changes nothing.
  KOVANode* SetValueOfVariableInProduct(KOVAVariable* x, KOVAConstant* c, KOVAHandle* product);
  KOVANode* SetValueOfVariableInProduct(KOVAVariable* x, KOVAConstant* c, KOVANode* product);
  KOVANode* InsertProductInSumOfProducts(KOVAHandle* product, KOVAHandle* sum);
  KOVANode* InsertProductInSumOfProducts(KOVANode* product, KOVANode* sum);
  KOVANode* ComputeUnion(KOVAHandle* a, KOVAHandle* b, KOVAHandle* result);
  KOVANode* ComputeUnion(KOVANode* a, KOVANode* b);
  KOVANode* ComputeIntersection(KOVANode* a, KOVANode* b);
  // The products of a that contain no product of b.
  KOVANode* ComputeWithout(KOVANode* a, KOVANode* b);
  KOVANode* Minimize(KOVAHandle* in, KOVAHandle* out);
  KOVANode* Minimize(KOVANode* n);
  KOVANode* ComputePrimeImplicants(KOVAHandle* in, KOVAHandle* out);
  KOVANode* ComputePrimeImplicants(KOVANode* n);
  // Compiles the sum into the tree and sets the handle's root event (an unnamed handle with an
  // internal root gets none).
  void CompileSumOfProductsIntoFaultTree(KOVAHandle* handle, KOVAFaultTree* faultTree);

  // The operation memo table is on by default; tests turn it off to compare results.
  void SetCacheEnabled(bool enabled);
  bool IsCacheEnabled() const { return _cacheEnabled; }

  // Debug walk for tests: every node of every unique table satisfies the canonical form, and
  // the tables hold each node once. False on the first violation.
  bool CheckTables();

private:
  enum Operation {
    OP_SET = 1,
    OP_INSERT,
    OP_UNION,
    OP_INTERSECTION,
    OP_WITHOUT,
    OP_MINIMIZE,
    OP_PRIME
  };
  struct Frame {
    int op;
    int phase;
    KOVANode* a;
    KOVANode* b;
    KOVAVariable* x;
    KOVAConstant* c;
    int ka;  // the operands' key in the memo table, kept for the insertion at the end
    int kb;
    const void* kc;
    KOVANode* t;
    KOVANode* r;
    KOVANode* acc;
    int runBase;
    int runCount;
    int i;
  };
  struct CacheEntry {
    uint32_t tag;
    int a;
    int b;
    const void* c;
    KOVANode* result;
  };

  // Runs one operation to its end on the explicit frame stack.
  KOVANode* _Run(int op, KOVANode* a, KOVANode* b, KOVAVariable* x, KOVAConstant* c);
  // Advances the frame at index fi; returns its result, or null when it called another frame.
  KOVANode* _Step(size_t fi, KOVANode* ret);
  KOVANode* _StepSet(size_t fi, KOVANode* ret);
  KOVANode* _StepInsert(size_t fi, KOVANode* ret);
  KOVANode* _StepUnion(size_t fi, KOVANode* ret);
  KOVANode* _StepIntersection(size_t fi, KOVANode* ret);
  KOVANode* _StepWithout(size_t fi, KOVANode* ret);
  // The phases both minimisations share (0 to 4; theirs start at 5): true when the caller returns ret (a cached
  // result, or null after a call), false when the frame moved on to another phase.
  bool _StepRunHead(size_t fi, KOVANode*& ret);
  // Calls the frame's own operation on its remainder when internal (phase 4), else phase 5.
  bool _StepRemainder(size_t fi, KOVANode*& ret);
  KOVANode* _StepMinimize(size_t fi, KOVANode* ret);
  KOVANode* _StepPrime(size_t fi, KOVANode* ret);
  // Sets the caller's next phase and pushes the callee; always returns null.
  KOVANode* _Call(size_t fi, int nextPhase, int op, KOVANode* a, KOVANode* b);
  // Pushes the x-run of n onto the run stack; answers the otherwise-son.
  KOVANode* _PushRun(size_t fi, KOVANode* n);

  uint32_t _Tag(int op) const;
  // Keeps the key in the frame and answers the cached result, or null.
  KOVANode* _LookUp(size_t fi, int ka, int kb, const void* kc);
  void _CacheInsert(int op, int ka, int kb, const void* kc, KOVANode* result);
  // Caches the frame's result under its key and returns it.
  KOVANode* _Finish(size_t fi, KOVANode* result);

  // Post-order compilation of the nodes below root into events.
  void _CompileNodes(KOVANode* root, KOVAFaultTree* faultTree);
  // Gives the gate its first child and the son's event: the son's children when the son's
  // gate has the gate's type (moved when the son is reached once, joined otherwise), else the
  // event itself.
  void _AppendOrCoalesce(KOVAEvent* gate, KOVAEvent* first, KOVANode* son, bool reachedOnce);

  KOVADomain _universe;
  KOVAAVLTree _domains;
  KOVAAVLTree _variables;
  KOVAAVLTree _eventVariables;
  KOVAArray _variablesByIndex;
  int _variableCount;
  int _nodeCount;
  KOVANode* _emptySet;
  KOVANode* _emptyProduct;
  KOVAList _handles;
  int _handleCount;
  UTAVLTree* _basicEvents;

  std::vector<Frame> _frames;
  std::vector<KOVANode*> _runs;
  std::vector<CacheEntry> _cache;
  uint64_t _cacheInsertions;
  uint32_t _generation;
  bool _cacheEnabled;
};
