// PATHGENGenerator: one calculation after the other; one trie per calculation.
#include "pathgen/PATHGENGenerator.h"

#include <cstdio>

#include "gtscore/GTSAttribute.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSProgramInformation.h"
#include "gtscore/GTSResultCode.h"
#include "pathgen/GTSSequenceGenerator.h"
#include "pathgen/GTSSequenceNodeFactory.h"
#include "pathgen/GTSSequenceProperty.h"
#include "pathgen/PATHGENCalculationData.h"
#include "pathgen/PATHGENMessenger.h"
#include "pathgen/PATHGENPrinter.h"
#include "utility/UTAVLTree.h"
#include "utility/UTFileStream.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

using GTSResultCode::IsSuccess;

namespace {
// Turns each calculation into result files: its property names are resolved against the model's
// observers, a search fills a trie with event sequences, and the trie is printed once per
// requested output. Generate drives GenerateSequences, which needs the target and constraints
// built before the trie is set up, and the trie kept until printing ends. Integer codes carry the
// outcome between methods, with 0 for plain success and some other codes still accepted by
// IsSuccess. Output failures travel separately in m_ResultsFailed, because a later success
// overwrites the code.
PATHGENMessenger* Messenger() { return PATHGENMessenger::Get(); }

// The search's length bound when the configuration sets none.
const int kDefaultMaxLength = 100000;
}  // namespace

// The step limit starts at its default and applies to each search. A null inputFiles is allowed:
// IsInputFile then matches nothing.
PATHGENGenerator::PATHGENGenerator(GTSModel& model, UTList& calculations, bool verbose,
                                   UTList* inputFiles)
    : m_Model(model), m_Calculations(calculations), m_Verbose(verbose), m_InputFiles(inputFiles),
      m_ResultsFailed(false), m_StepLimit(kDefaultStepLimit) {}

PATHGENGenerator::~PATHGENGenerator() {}

// Runs the calculations in list order and stops at the first code that IsSuccess rejects. A null
// entry counts as such a failure, with code 1; an empty list returns 0.
int PATHGENGenerator::Generate() {
  int code = 0;
  // Reset here, not per calculation, so a failure in an early calculation still marks the whole
  // run.
  m_ResultsFailed = false;
  for (UTListCell* cell = m_Calculations.GetNthCell(1); cell && IsSuccess(code);
       cell = cell->GetNextCell()) {
    PATHGENCalculationData* calculation = static_cast<PATHGENCalculationData*>(cell->GetItem());
    code = calculation ? GenerateSequences(*calculation) : 1;
  }
  // An unwritten results file is a failed run, even though the other files were written.
  if (IsSuccess(code) && m_ResultsFailed) code = 1;
  return code;
}

// Setup errors skip the search but still reach the cleanup at the end, so a new exit between SetUp
// and TearDown would leave the trie in place for the next calculation.
int PATHGENGenerator::GenerateSequences(PATHGENCalculationData& calculation) {
  if (m_Verbose && Messenger()) calculation.Print(Messenger()->GetLogFileStream());
  GTSSequenceProperty* target = nullptr;
  UTList constraints;
  int code = GenerateTargetProperty(target, calculation.GetTarget());
  if (code == 0) code = GenerateConstraints(constraints, calculation.GetConstraints());
  if (code == 0) {
    GTSSequenceNodeFactory::SetUp();
    GTSSequenceNodeFactory* trie = GTSSequenceNodeFactory::Get();
    int maxLength = calculation.GetSequenceLength();
    // -1 stands for no configured bound and becomes 100000; other values, 0 included, pass
    // unchanged.
    if (maxLength == -1) maxLength = kDefaultMaxLength;
    {
      // The inner block destroys the search before the trie it filled is torn down.
      GTSSequenceGenerator search(maxLength, calculation.GetSequencesNumber(),
                                  calculation.GetDiracPropagation(),
                                  calculation.GetDiracPropagationNumber());
      search.SetStepLimit(m_StepLimit);
      code = search.GenerateSequences(m_Model, *target, constraints, *trie);
      // Reaching the step limit is reported but does not change the code; the search's own result
      // decides whether anything is printed.
      if (search.HasReachedStepLimit() && Messenger()) {
        Messenger()->ReportErrorStepLimit(calculation.GetName(), m_StepLimit);
      }
    }
    if (IsSuccess(code)) {
      // A search that ended on a handled situation (3, 5) found what it could: a success.
      code = 0;
      if (m_Verbose && Messenger()) {
        Messenger()->ReportGeneratedSequencesNumber(trie->GetSequenceNumber());
      }
      // Runs after the search, so the marked events affect what is printed, not which sequences
      // are explored.
      if (calculation.GetEventsToFilter()) InsertFilteredEventsFromModel(calculation);
      code = PrintSequences(calculation, *trie);
    }
    GTSSequenceNodeFactory::TearDown();
  }
  // Both are released on every path. The target is still null if its creation failed, and
  // constraints may hold the part built before an error.
  delete target;
  constraints.DeleteItems(GTSSequenceProperty::Free);
  return code;
}

// Looks the observer up by name, then converts the configured text to the type that observer
// computes, so the comparison value matches it. For example, the text "12" becomes an integer for
// type 2 and a double for type 3. Callers must ignore the outputs when the result is not 0.
int PATHGENGenerator::FindObserver(PATHGENObserverProperty& property, GTSObserver*& observer,
                                   UTVariant& value) {
  UTString name = property.GetObserverName();
  observer = m_Model.GetObservers()
                 ? static_cast<GTSObserver*>(
                       m_Model.GetObservers()->SearchItem(GTSTypedElement::CompareToName, &name))
                 : nullptr;
  if (!observer) {
    if (Messenger()) Messenger()->ReportErrorNotFoundPropertyObserver(name);
    return 1;
  }
  UTString const& text = property.GetObserverValue();
  switch (observer->GetType()) {
    case 1:
      value.Set(text.ToBool());
      return 0;
    case 2:
      value.Set(text.ToInt());
      return 0;
    case 3:
      value.Set(text.ToDouble());
      return 0;
    case 4:
    case 5:
      // Domain and Symbol observers compute symbols, equal by name: the expected value is the
      // symbol named by the text.
      value = UTVariant(text, 0);
      return 0;
    default:
      return 1;
  }
}

// The property is allocated last, so out stays null on every error; on success the caller owns it.
int PATHGENGenerator::GenerateTargetProperty(GTSSequenceProperty*& out,
                                             PATHGENObserverProperty* target) {
  out = nullptr;
  if (!target) {
    if (Messenger()) Messenger()->ReportErrorNoTargetProperty();
    return 1;
  }
  GTSObserver* observer = nullptr;
  UTVariant value;
  int code = FindObserver(*target, observer, value);
  if (code != 0) return code;
  if (target->GetPropertyType() != PATHGENObserverProperty::TARGET) {
    if (Messenger()) Messenger()->ReportErrorTargetPropertyNotGoodType(target->GetObserverName());
    return 2;
  }
  out = new GTSSequenceProperty(GTSSequenceProperty::TARGET, observer, value);
  return 0;
}

// A null list means no constraints and succeeds. On an error, the properties already appended stay
// in out for the caller to free.
int PATHGENGenerator::GenerateConstraints(UTList& out, UTList* constraints) {
  if (!constraints) return 0;
  for (UTListCell* cell = constraints->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    PATHGENObserverProperty* constraint = static_cast<PATHGENObserverProperty*>(cell->GetItem());
    if (!constraint) return 1;
    GTSObserver* observer = nullptr;
    UTVariant value;
    int code = FindObserver(*constraint, observer, value);
    if (code != 0) return code;
    switch (constraint->GetPropertyType()) {
      case PATHGENObserverProperty::ALWAYS:
        out.InsertItemLast(new GTSSequenceProperty(GTSSequenceProperty::ALWAYS, observer, value));
        break;
      case PATHGENObserverProperty::NEVER:
        out.InsertItemLast(new GTSSequenceProperty(GTSSequenceProperty::NEVER, observer, value));
        break;
      default:
        if (Messenger()) {
          Messenger()->ReportErrorTargetConstraintNotGoodType(constraint->GetObserverName());
        }
        return 2;
    }
  }
  return 0;
}

// Adds the names of events carrying an attribute named "filtered" to the calculation's own set,
// creating that set on first need. The presence of the attribute is enough; its value is not read.
int PATHGENGenerator::InsertFilteredEventsFromModel(PATHGENCalculationData& calculation) {
  UTAVLTree* events = m_Model.GetEvents();
  if (!events) return 0;
  UTString filtered("filtered");
  UTAVLTreeCursor cursor(events);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    GTSEvent* event = static_cast<GTSEvent*>(cursor.GetItem());
    if (!event || !event->GetAttributes()) continue;
    if (!event->GetAttributes()->SearchItem(GTSAttribute::CompareToName, &filtered)) continue;
    if (!calculation.GetFilteredEvents()) {
      calculation.SetFilteredEvents(new UTAVLTree(UTString::CompareLexicographical));
    }
    calculation.GetFilteredEvents()->InsertItem(new UTString(event->GetName()));
  }
  return 0;
}

bool PATHGENGenerator::IsInputFile(UTString const& file) const {
  if (!m_InputFiles) return false;
  for (UTListCell* cell = m_InputFiles->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTString* input = static_cast<UTString*>(cell->GetItem());
    if (!input) continue;
    if (GTSProgramInformation::IsSameFile(file, *input)) return true;
  }
  return false;
}

// Tries each output in turn. Code 3 lets the loop go on: if the second of three files cannot be
// opened, the third is still written and may set the code back to 0, yet m_ResultsFailed makes
// Generate return 1.
int PATHGENGenerator::PrintSequences(PATHGENCalculationData const& calculation,
                                     GTSSequenceNodeFactory& trie) {
  if (!calculation.GetResults()) return 0;
  int code = 0;
  for (UTListCell* cell = calculation.GetResults()->GetNthCell(1); cell && IsSuccess(code);
       cell = cell->GetNextCell()) {
    PATHGENResultsData* results = static_cast<PATHGENResultsData*>(cell->GetItem());
    if (!results) continue;
    UTString file = results->GetResultsFileName();
    // Opening a results file empties it: one that is the model or the configuration is
    // refused before it is touched.
    if (IsInputFile(file)) {
      if (Messenger()) Messenger()->ReportErrorResultsFileIsInput(file);
      m_ResultsFailed = true;
      code = 3;
      continue;
    }
    UTFileStream stream(false, file);
    if (!stream.GetFile()) {
      if (Messenger()) Messenger()->ReportErrorOpenResultsFile(file, stream.GetErrorText());
      m_ResultsFailed = true;
      code = 3;
      continue;
    }
    PATHGENPrinter printer(m_Model, trie, stream, results->GetResultsType(),
                           calculation.GetEventsToFilter(), calculation.GetFilteredEvents());
    code = printer.PrintSequences();
    // Output is committed only after the printer returns exactly 0; any other code discards it,
    // even one that IsSuccess accepts.
    if (code != 0) {
      stream.Discard();
    } else if (!stream.Commit()) {
      // A full disk: the earlier file stays as it was.
      if (Messenger()) Messenger()->ReportErrorWriteFile(file, stream.GetErrorText());
      m_ResultsFailed = true;
      code = 3;
    }
  }
  return code;
}
