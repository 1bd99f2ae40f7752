// PATHGENGenerator: runs the calculations of a configuration one after the other on a loaded
// model: properties over the model's observers, the depth-first search into a fresh trie, the
// events to leave out, and every results file.
#pragma once

class GTSModel;
class GTSObserver;
class GTSSequenceNodeFactory;
class GTSSequenceProperty;
class PATHGENCalculationData;
class PATHGENObserverProperty;
class UTList;
class UTString;
class UTVariant;

class PATHGENGenerator {
public:
  // The steps each search may take unless the command line says otherwise: a second or two of
  // work on the smallest models, much more on larger ones, beyond the searches that end.
  static long long const kDefaultStepLimit = 50000000;

  // Nothing is owned. inputFiles (UTString items, may be null): files of the run that no
  // results file may replace.
  PATHGENGenerator(GTSModel& model, UTList& calculations, bool verbose,
                   UTList* inputFiles = nullptr);
  ~PATHGENGenerator();

  // Each calculation in list order while the result is 0, 3 or 5; a null entry gives 1. A
  // results file that could not be written gives 1 once every calculation has run.
  int Generate();
  // The steps each calculation's search may take (GTSSequenceGenerator::SetStepLimit); a
  // search stopped there is reported and fails the calculation.
  void SetStepLimit(long long limit) { m_StepLimit = limit; }
  int GenerateSequences(PATHGENCalculationData& calculation);
  // 1 (reported) for a missing target or observer, 2 for a property of the wrong kind.
  int GenerateTargetProperty(GTSSequenceProperty*& out, PATHGENObserverProperty* target);
  int GenerateConstraints(UTList& out, UTList* constraints);
  int InsertFilteredEventsFromModel(PATHGENCalculationData& calculation);
  // 3 when a results file cannot be written (reported; the next ones are still written).
  int PrintSequences(PATHGENCalculationData const& calculation, GTSSequenceNodeFactory& trie);

private:
  PATHGENGenerator(PATHGENGenerator const&) = delete;
  PATHGENGenerator& operator=(PATHGENGenerator const&) = delete;

  // The observer of that name with the expected value read from text by its type; 1 (and
  // the not-found report) when the model lacks it, 1 for a type with no values.
  int FindObserver(PATHGENObserverProperty& property, GTSObserver*& observer, UTVariant& value);
  bool IsInputFile(UTString const& file) const;

  GTSModel& m_Model;
  UTList& m_Calculations;
  bool m_Verbose;
  UTList* m_InputFiles;
  bool m_ResultsFailed;
  long long m_StepLimit;
};
