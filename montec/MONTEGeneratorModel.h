// MONTEGeneratorModel: writes the model part of the generated files: the global objects of
// parameters, variables, indicators and transitions, their creation statements, one firing and
// one scheduling function per transition, and the assertion functions.
#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "montec/MONTEDataMemory.h"
#include "utility/UTVariant.h"

class GTSInstruction;
class GTSModel;
class GTSObserver;
class GTSTransition;
class MONTEConfiguration;
class MONTEGenerator;
class MONTEObserver;
class UTStreamWriter;
class UTString;

class MONTEGeneratorModel {
public:
  // The generator's configuration must be set before.
  explicit MONTEGeneratorModel(MONTEGenerator* generator);
  ~MONTEGeneratorModel();

  // Each returns a result code; 0, 3 and 5 count as success.
  int PrintParameterHeader(PARAMETER_TYPE type);
  int PrintVariableHeader(VARIABLE_KIND kind, UTVariant::Type type);
  // 1 for an operator above 13.
  int PrintIndicatorHeader(int op, UTVariant::Type type);

  // false: the global declarations; true: the creation statements.
  int PrintParametersDeclaration(bool creation);
  int PrintVariablesDeclaration(bool creation);
  int PrintObserversDeclaration();
  int PrintTransitionsDeclaration();

  int PrintTransitionsFire();
  int PrintTransitionsScheduler();

  int PrintAssertions();
  int PrintAssertionsOptimized();
  int PrintAssertionsNotOptimized();
  int PrintAssertionsFunctions();
  int PrintAssertionsFunctionsOptimized();
  int PrintAssertionsFunctionsNotOptimized();

  // The named post-instructions of the transitions that are not the model's assertion, each once,
  // in transition order: a model whose assertion is not optimised may still have some (a
  // procedure named in the file), and their functions must exist for the firing functions.
  static std::vector<GTSInstruction*> GetNamedPostInstructions(GTSModel& model);

private:
  MONTEGeneratorModel(MONTEGeneratorModel const&) = delete;
  MONTEGeneratorModel& operator=(MONTEGeneratorModel const&) = delete;

  // Writes the include line of a key once per family.
  void Include(std::set<std::string>& family, char const* folder, std::string const& key);
  // One transition's firing and scheduling functions.
  int PrintTransitionFire(GTSTransition& transition, int slot);
  int PrintTransitionScheduler(GTSTransition& transition);
  // The delay part of a scheduling function: the scheduling calls of the event's delay.
  int PrintDelay(GTSTransition& transition, UTString const& name, bool memory);
  // The straight-line function of an instruction without fixpoint.
  int PrintStraightLine(GTSInstruction& instruction, UTString const& name);
  // The flag-reset and completion functions of an instruction with fixpoint.
  void PrintFixPointFamily(GTSInstruction& instruction, UTString const& name, bool optimized);
  // The transitions whose guard reads each variable (see PrintTransitionsFire).
  void IndexGuards();
  // The model's observers with their configuration, and the observers that read each variable.
  void IndexObservers();
  // The event observers of the configuration by the name of their event; 1 after the report of
  // an event observer whose expression is no event reference.
  int IndexEventObservers();
  // The dependency map reduced, once, to the cells from which a variable read by a guard or by a
  // called observer can be reached (after IndexGuards and IndexObservers).
  void IndexAffected();
  // The variables read by a guard or a called observer that a firing assigning these variables
  // can change, in no particular order.
  std::vector<int> ReachedReadVariables(std::vector<int> const& assigned);

  std::set<std::string> m_ParameterHeaders;
  std::set<std::string> m_VariableHeaders;
  std::set<std::string> m_IndicatorHeaders;
  MONTEGenerator* m_Generator;
  GTSModel* m_Model;
  MONTEDataMemory& m_Memory;
  UTStreamWriter& m_Header;
  UTStreamWriter& m_Source;
  MONTEConfiguration* m_Configuration;
  // Variable identifier -> the array slots of the transitions whose guard reads it, ascending;
  // built on the first firing function so that rescheduling costs what it finds.
  std::vector<std::vector<int>> m_GuardReaders;
  bool m_GuardsIndexed;
  // The model's observers in name order, with their configuration observer (null when absent or
  // empty) and whether one of its indicators is called after every firing.
  struct ObserverEntry {
    GTSObserver* observer;
    MONTEObserver* configured;
    bool always;
  };
  std::vector<ObserverEntry> m_Observers;
  std::vector<int> m_AlwaysObservers;
  // Variable identifier -> positions in m_Observers of the observers whose expression reads it.
  std::vector<std::vector<int>> m_ObserverReaders;
  bool m_ObserversIndexed;
  // Set when an observer container holds a null item: the end-of-fire step then fails.
  bool m_ObserversBroken;
  // The dependency map kept to the cells that lead to a read variable (m_Read): the successors of
  // such a cell that also lead to one are m_Successors[m_SuccessorStart[i] ..
  // m_SuccessorStart[i + 1]), none for the other cells. A firing's walk thus stops where nothing
  // it would reach is read, and the long flow chains of a large assertion stay out of it.
  std::vector<int> m_SuccessorStart;
  std::vector<int> m_Successors;
  std::vector<char> m_LeadsToRead;
  std::vector<char> m_Read;
  // The firing whose walk last visited each cell, so that no per-firing set is built or cleared.
  std::vector<unsigned> m_Visited;
  unsigned m_Visit;
  bool m_AffectedIndexed;
  // Set when a cell lists a null entry: the marking of the map then reports its failure.
  bool m_AffectedBroken;
  std::unordered_map<std::string, std::vector<MONTEObserver*>> m_EventObservers;
  bool m_EventObserversIndexed;
  bool m_EventObserversBroken;
};
