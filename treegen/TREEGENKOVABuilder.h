// TREEGENKOVABuilder: the default compilation route: explores a model, or each part of a
// partitioned model, builds one sum of products per variable value from the reachable stable
// states and their event sets, compiles the glue's assertion on top, and minimises the sums.
#pragma once

class GTSAbstractModel;
class GTSModel;
class KOVAFactory;
class KOVAHandle;
class TREEGENComposedModel;
class TREEGENPart;
class UTArray;
class UTAVLTree;
class UTBitSet;
class UTList;
class UTMap;
class UTTextWriter;

class TREEGENKOVABuilder {
public:
  // Neither the log (null: no trace) nor the map is owned.
  TREEGENKOVABuilder(UTTextWriter* log, UTMap* map);
  virtual ~TREEGENKOVABuilder();

  // The routes fill results (TREEGENVariableKOVA items, the caller's, ordered by
  // TREEGENVariableKOVA::CompareByVariable). Each restarts the "SUM_" numbering. Result codes:
  // a failed machine, exploration, decoration or part is returned as it is.
  int CompileGTSIntoKOVA(GTSModel& model, UTAVLTree& results, KOVAFactory& factory,
                         bool primeImplicants, bool extended);
  int CompileComposedModelIntoKOVA(TREEGENComposedModel& composed, UTAVLTree& results,
                                   KOVAFactory& factory, bool primeImplicants, bool extended);
  // One part, explored under its part-local identifiers.
  int CompilePartIntoKOVA(TREEGENPart& part, UTArray& variables, UTAVLTree& results,
                          KOVAFactory& factory);
  // The value sums of the explored stable states; events[i] is the event of bit i.
  int GeneratePartBooleanEquations(GTSAbstractModel& model, UTAVLTree& stateAttributes,
                                   UTArray& events, UTArray* variables, UTAVLTree& results,
                                   KOVAFactory& factory);
  // The sum "SUM_<n>" of the products of the sets; 2 when a product cannot be made.
  int TransformAListOfBitSetsIntoKOVA(UTList& eventSets, UTArray& events, KOVAFactory& factory,
                                      KOVAHandle*& sum);
  // Every event of the table set to true (bit set) or false in the product; 1 for a bit without
  // event.
  int TransformABitSetIntoKOVA(UTBitSet& set, UTArray& events, KOVAFactory& factory,
                               KOVAHandle& product);
  int MinimizeKOVAForVariables(UTAVLTree& results, KOVAFactory& factory, bool primeImplicants);
  // "Domain: VarName = <name>", then each value with the name of its sum.
  static void PrintDomains(UTAVLTree& results, UTTextWriter& writer);

private:
  TREEGENKOVABuilder(TREEGENKOVABuilder const&) = delete;
  TREEGENKOVABuilder& operator=(TREEGENKOVABuilder const&) = delete;

  UTTextWriter* _log;
  UTMap* _map;
  bool _extended;
  UTAVLTree* _domains;
  int _sumCounter;
};
