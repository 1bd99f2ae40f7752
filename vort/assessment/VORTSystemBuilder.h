// VORTSystemBuilder: turns the preprocessed (flat) formulas below a gate of the target model into
// an equation system attached to the gate as a system handle; with modules, each module gate
// below becomes a leaf of the top's system and gets a system of its own.
#pragma once

#include <unordered_map>
#include <vector>

class VORTCalculator;
class VORTInterpreter;
class VORTModel;
class VORTSystemEquation;
class VORTSystemVariable;
class VORTTerm;
class VORTVariable;

// Reports nothing; an allocation failure raises QUILException. The formulas must be flat (a
// reference, an and, an or or an atleast over references and negated references, or a negated
// reference): a child of another shape leaves its literal empty. Walks keep their own stacks, so
// the depth of the model never deepens the call stack. Between builds no visit mark is left set
// and no variable is linked to a system variable. Counted as "VORTSystemBuilder".
class VORTSystemBuilder {
public:
  // The interpreter is not owned (null is accepted). The builder owns a calculator of its own.
  explicit VORTSystemBuilder(VORTInterpreter* interpreter);
  ~VORTSystemBuilder();
  VORTSystemBuilder(const VORTSystemBuilder&) = delete;
  VORTSystemBuilder& operator=(const VORTSystemBuilder&) = delete;

  VORTInterpreter* GetInterpreter() const { return _interpreter; }
  // The top of the last build and the gate whose formula its system is made of (the top, or
  // the gate its chain of single references to gates ends on); both null before any build.
  VORTVariable* GetTop() const { return _top; }
  VORTVariable* GetEffectiveTop() const { return _effectiveTop; }
  // Clears both (the reset command).
  void ClearTop() { _top = _effectiveTop = nullptr; }
  VORTCalculator* GetCalculator() const { return _calculator; }

  // Leaves on the top a system handle of that name (replacing a handle of that name); with
  // modules, every module gate below the top gets first a system handle of the same name, built
  // without modules. Nothing for a null top or name.
  void BuildSystem(VORTModel* model, VORTVariable* top, const char* name, bool modules);
  // Appends the variables below the variable in post-order (each after those its formula
  // refers to, each once), marking them. A gate defined by a single reference to a gate is not
  // listed: the end of its chain stands for it. With modules, a module gate other than the top
  // and the effective top is a leaf. BuildSystem clears the marks afterwards.
  void CollectVariables(VORTVariable* variable, std::vector<VORTVariable*>& list, bool modules);
  // The variables referred to by the term, in the order of a children-first walk.
  static void CollectVariablesOfTerm(VORTTerm* term, std::vector<VORTVariable*>& referred);
  // Fills the equation of a variable that has a formula: defined variable, literals, threshold.
  void BuildEquation(VORTVariable* variable, VORTSystemEquation* equation);
  // One literal per child of the formula: a reference gives a positive literal, a negated
  // reference a negative one, any other child an empty literal.
  void FillLiterals(VORTTerm* formula, VORTSystemEquation* equation);

  // The gate that the chain of single references to gates starting at the variable ends on
  // (the variable itself when its formula is not such a reference). A chain that loops stops.
  static VORTVariable* EndOfChain(VORTVariable* variable);

private:
  // A module gate that stands as a leaf of the system under construction.
  bool _IsCollapsedModule(VORTVariable* variable, bool modules) const;
  // The system variable that stands for the end of the chain from the variable.
  VORTSystemVariable* _SystemVariableOf(VORTVariable* variable) const;
  void _ClearMarks();

  VORTInterpreter* _interpreter;
  VORTVariable* _top;
  VORTVariable* _effectiveTop;
  VORTCalculator* _calculator;
  // Links from the listed variables to their system variables, alive while a system is filled.
  std::unordered_map<VORTVariable*, VORTSystemVariable*> _links;
  // Every variable marked by the collection in progress.
  std::vector<VORTVariable*> _marked;
};
