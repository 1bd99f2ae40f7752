// VORTRewriter: rewrites the gate formulas below one top of the target model into equivalent,
// simpler ones before diagrams are built: normalisation, constant propagation, trivial-gate
// bypass, modularisation, coalescing, duplicate removal, splitting, module detection and the
// expansion of common-cause groups.
#pragma once

#include <utility>
#include <vector>

#include "quil/src/Basics/QUILEnv.h"

class QUILList;
class VORTInterpreter;
class VORTModel;
class VORTPort;
class VORTTerm;
class VORTVariable;

// The passes report nothing; an allocation failure raises QUILException. Every walk whose
// depth follows the model (definition chains, nested formulas) runs on an explicit stack.
// Counted as "VORTRewriter".
class VORTRewriter {
public:
  enum Polarity { NEGATIVE = 0, POSITIVE = 1 };

  // The ports below one top in post-order, the top last (VORTPort::CollectPorts without a
  // filter), collected on first use and kept until a pass reports a changed formula: the passes
  // of one preprocessing that change nothing share one walk through the cone instead of one
  // each. Any change to a formula below the top between two uses must be reported.
  class Cone {
  public:
    explicit Cone(VORTVariable* top) : _top(top), _valid(false) {}
    VORTVariable* GetTop() const { return _top; }
    const std::vector<VORTPort*>& GetPorts();
    // The ports that filter(port, nullptr) keeps (returns 0 for), in order: the list
    // VORTPort::CollectPorts gives with that filter, since the filter never steers the walk.
    std::vector<VORTPort*> GetPorts(QUILCompareFunction filter);
    // After a pass: a changed formula drops the ports, collected again on next use.
    void Update(bool changed) {
      if (changed) _valid = false;
    }

  private:
    VORTVariable* _top;
    bool _valid;
    std::vector<VORTPort*> _ports;
  };

  // The interpreter is not owned (null is accepted).
  explicit VORTRewriter(VORTInterpreter* interpreter);
  // Deletes the list of normalised variables (not the variables).
  ~VORTRewriter();
  VORTRewriter(const VORTRewriter&) = delete;
  VORTRewriter& operator=(const VORTRewriter&) = delete;

  VORTInterpreter* GetInterpreter() const { return _interpreter; }
  const char* GetPrefix() const { return _prefix; }
  // The prefix is a constant text that outlives the rewriter.
  void SetPrefix(const char* prefix) { _prefix = prefix; }
  int GetCounter() const { return _counter; }
  void SetCounter(int counter) { _counter = counter; }
  // The variables normalised since the list was last emptied (not owned).
  QUILList* GetNormalizedVariables() const { return _normalizedVariables; }
  // Removes "__NORMALIZED__" and "__OPPOSITE_VARIABLE__" from the listed variables and empties
  // the list.
  void ClearNormalizedVariables();

  // A new gate (303) at the model's top level under the first free name prefix + "%06d".
  VORTVariable* NewFreshGate(VORTModel* model);
  // Positive polarity: the variable, its formula normalised. Negative: its opposite variable.
  VORTVariable* NormalizeVariable(VORTModel* model, VORTVariable* variable, Polarity polarity);
  // The passes over one formula tell whether they changed it (its terms, children or
  // references); the passes below a top take the top's cone when one is given (its top must be
  // that top) and report their changes to it.
  // Simplifies one formula in place, children first; a root that collapses to one child gives
  // its place (and its variable's definition) to that child.
  bool PropagateConstants(VORTTerm* term);
  // Redirects references to gates defined by a reference or a negated reference to the end of
  // the chain.
  bool BypassTrivialGates(VORTModel* model, VORTTerm* term);
  // Merges into an and (or) term the children of the and (or) gates it refers to, unless they
  // are independent.
  bool CoalesceGates(VORTModel* model, VORTTerm* term);
  // Keeps the first of equal references of an and or or term.
  bool RemoveDuplicatedChildren(VORTTerm* term);
  // Gives every operator nested in a gate formula below the top a fresh gate of its own.
  void SplitNestedFormulas(VORTModel* model, VORTVariable* top, Cone* cone = nullptr);
  // Moves the independent children of and and or formulas under new gates MODULE000001, ...
  // Nothing when errors is not 0.
  void Modularize(int errors, VORTModel* model, VORTVariable* top, Cone* cone = nullptr);
  // Computes the module record of every variable below the top. Nothing when errors is not 0.
  void DetectModules(int errors, VORTVariable* top, Cone* cone = nullptr);
  // Replaces every common-cause group of the model's top level by combination events and turns
  // each member into the or of its combination events; the groups are deleted.
  void ExpandCCFGroups(VORTModel* model);

  // The gates (301, 303) below the top in post-order, the top included, in a new list owned by
  // the caller.
  static QUILList* NewGatesBelow(VORTVariable* top);

private:
  // Work left by normalisation: (variable, 1) normalise it positively, (variable, 0) build the
  // formula of its opposite variable.
  typedef std::vector<std::pair<VORTVariable*, int>> Pending;

  // A variable made by normalisation, whose formula is a normal form: marked done in positive
  // polarity and listed.
  void _MarkNormal(VORTVariable* v);
  // The opposite variable of v, made when missing; its formula is left to the caller's queue.
  VORTVariable* _OppositeOf(VORTModel* model, VORTVariable* v, Pending* pending);
  // The normal form of term in the polarity, as a new term; variables reached are queued.
  VORTTerm* _NormalForm(VORTModel* model, VORTTerm* term, Polarity polarity, Pending* pending);

  VORTInterpreter* _interpreter;
  const char* _prefix;
  int _counter;
  QUILList* _normalizedVariables;
};
