// PATHGENCalculationData: the records of one calculation and its verbose echo.
#include "pathgen/PATHGENCalculationData.h"

#include "utility/UTAVLTree.h"
#include "utility/UTFileStream.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTStreamWriter.h"

// Carries the settings of one calculation from the reader that fills them to the code that uses
// them, frees them together and writes them out as readable text. The small records copy the
// strings they are given. The reader builds them on the heap and hands them over in lists, which
// the calculation owns from then on. Setters taking pointers only overwrite, so whoever replaces a
// value frees the old one first. The echo changes nothing and treats each missing part as a case
// of its own.
PATHGENObserverProperty::PATHGENObserverProperty(UTString const& observer, UTString const& value,
                                                 PropertyType type)
    : m_Observer(observer), m_Value(value), m_Type(type) {}

// The list hands back an untyped pointer, so this callback fits only lists whose items were stored
// as this exact type; with another type the cast would run the wrong destructor.
void PATHGENObserverProperty::Free(void* property) {
  delete static_cast<PATHGENObserverProperty*>(property);
}

PATHGENPrefixEvent::PATHGENPrefixEvent(UTString const& name, int transition)
    : m_Name(name), m_Transition(transition) {}

void PATHGENPrefixEvent::Free(void* event) { delete static_cast<PATHGENPrefixEvent*>(event); }

PATHGENResultsData::PATHGENResultsData(PATHGENResultsType::ResultsType type,
                                       UTString const& file)
    : m_Type(type), m_File(file) {}

void PATHGENResultsData::Free(void* results) { delete static_cast<PATHGENResultsData*>(results); }

// Null pointers mean the part was not given. The numbers start at 0, not at the -1 that stands for
// no bound or all: the reader stores -1 itself, and only when it meets the property or sequences
// element.
PATHGENCalculationData::PATHGENCalculationData()
    : m_PrefixSequence(nullptr), m_Target(nullptr), m_Constraints(nullptr), m_Length(0),
      m_Number(0), m_Propagate(false), m_PropagationNumber(0), m_Filter(false),
      m_FilteredEvents(nullptr), m_Results(nullptr) {}

// Each container is freed with the callback of its own item type, so a change of item type must
// change the callback here too. The tests guard member calls on null; the target needs none, since
// deleting null does nothing.
PATHGENCalculationData::~PATHGENCalculationData() {
  if (m_PrefixSequence) m_PrefixSequence->DeleteWithItems(PATHGENPrefixEvent::Free);
  delete m_Target;
  if (m_Constraints) m_Constraints->DeleteWithItems(PATHGENObserverProperty::Free);
  if (m_FilteredEvents) m_FilteredEvents->DeleteWithItems(UTString::Free);
  if (m_Results) m_Results->DeleteWithItems(PATHGENResultsData::Free);
}

// Both forms of a prefix are set in one call, so choosing one clears the other: the reader passes
// a file with null, or an empty name with a list. The old list must be freed before the call, as
// its pointer is lost here.
void PATHGENCalculationData::SetPrefix(UTString const& file, UTList* sequence) {
  m_PrefixFile = file;
  m_PrefixSequence = sequence;
}

void PATHGENCalculationData::SetSequences(int number, bool propagate, int propagationNumber) {
  m_Number = number;
  m_Propagate = propagate;
  m_PropagationNumber = propagationNumber;
}

void PATHGENCalculationData::Free(void* calculation) {
  delete static_cast<PATHGENCalculationData*>(calculation);
}

void PATHGENCalculationData::Print(UTFileStream& stream) const {
  // Through a writer: names are written as they stand, without escape processing.
  UTStreamWriter out(stream);
  auto W = [&out](UTString const& text) { out.Write(text); };
  auto Quoted = [&W](UTString const& text) {
    W("\"");
    W(text);
    W("\"");
  };
  W("calculation");
  if (!m_Name.IsEmpty()) {
    W(" ");
    Quoted(m_Name);
  }
  W("\n");
  if (!m_PrefixFile.IsEmpty()) {
    W("  prefix script: ");
    Quoted(m_PrefixFile);
    W("\n");
  }
  if (m_PrefixSequence) {
    W("  prefix sequence\n");
    for (UTListCell* cell = m_PrefixSequence->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      PATHGENPrefixEvent* event = static_cast<PATHGENPrefixEvent*>(cell->GetItem());
      if (!event) continue;
      W("    fire(");
      W(event->GetEventName());
      W(",");
      W(UTString::ToString(event->GetTransitionIndex()));
      W(")\n");
    }
  }
  if (m_Target) {
    W("  target(");
    W(m_Target->GetObserverName());
    W(",");
    W(m_Target->GetObserverValue());
    W(")\n");
  }
  W("  constraints\n");
  if (m_Constraints) {
    for (UTListCell* cell = m_Constraints->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      PATHGENObserverProperty* constraint = static_cast<PATHGENObserverProperty*>(cell->GetItem());
      if (!constraint) continue;
      W("    ");
      // Two words are enough because the reader puts only always and never properties in this
      // list; the target is kept apart.
      W(constraint->GetPropertyType() == PATHGENObserverProperty::ALWAYS ? "always(" : "never(");
      W(constraint->GetObserverName());
      W(",");
      W(constraint->GetObserverValue());
      W(")\n");
    }
  }
  W("    max-length = ");
  // Any negative length counts as not bounded, while 0 is a real bound and prints as 0. Both
  // branches are made UTString so that the conditional has one type.
  W(m_Length < 0 ? UTString("not bounded") : UTString::ToString(m_Length));
  W("\n");
  W("  number of sequences = ");
  W(m_Number < 0 ? UTString("all") : UTString::ToString(m_Number));
  W("\n");
  W("  Dirac Propagation = ");
  W(UTString::ToString(m_Propagate));
  W("\n");
  W("  Dirac Propagation number = ");
  W(UTString::ToString(m_PropagationNumber));
  W("\n");
  // The flag is echoed only together with names. The reader leaves this pointer null when no
  // filter element named an event, and then neither is printed.
  if (m_FilteredEvents) {
    W("  filtered events: ");
    W(UTString::ToString(m_Filter));
    W("\n");
    // Names come out in the order of the tree's comparison, not in the order of the configuration
    // file.
    UTAVLTreeCursor cursor(m_FilteredEvents);
    for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
      UTString* name = static_cast<UTString*>(cursor.GetItem());
      if (!name) continue;
      W("    ");
      Quoted(*name);
      W("\n");
    }
  }
  if (m_Results) {
    // Indexed by the value of ResultsType, so the words must keep the order of the enum; the range
    // test below prints a question mark for a value outside it.
    static char const* const words[] = {"txt", "csv", "xml", "simu"};
    W("  results\n");
    for (UTListCell* cell = m_Results->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      PATHGENResultsData* results = static_cast<PATHGENResultsData*>(cell->GetItem());
      if (!results) continue;
      int type = static_cast<int>(results->GetResultsType());
      W("    type = ");
      W(type >= 0 && type <= 3 ? words[type] : "?");
      W(", file = ");
      Quoted(results->GetResultsFileName());
      W("\n");
    }
  }
  stream.Flush();
}
