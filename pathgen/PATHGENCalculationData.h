// PATHGENCalculationData: one calculation of a pathgen configuration, with the records it
// holds: observer properties, prefix events and results entries.
#pragma once

#include "utility/UTString.h"

class UTAVLTree;
class UTFileStream;
class UTList;

namespace PATHGENResultsType {
enum ResultsType { TXT = 0, CSV = 1, XML = 2, SIMU = 3 };
}

// A property over an observer named in the configuration, with its value as written.
class PATHGENObserverProperty {
public:
  enum PropertyType { TARGET = 0, ALWAYS = 1, NEVER = 2 };

  PATHGENObserverProperty(UTString const& observer, UTString const& value, PropertyType type);
  UTString const& GetObserverName() const { return m_Observer; }
  UTString const& GetObserverValue() const { return m_Value; }
  PropertyType GetPropertyType() const { return m_Type; }
  static void Free(void* property);

private:
  UTString m_Observer;
  UTString m_Value;
  PropertyType m_Type;
};

// One event of a prefix sequence; the transition index is -1 when not given.
class PATHGENPrefixEvent {
public:
  PATHGENPrefixEvent(UTString const& name, int transition);
  UTString const& GetEventName() const { return m_Name; }
  int GetTransitionIndex() const { return m_Transition; }
  static void Free(void* event);

private:
  UTString m_Name;
  int m_Transition;
};

// One results file of a calculation and its format.
class PATHGENResultsData {
public:
  PATHGENResultsData(PATHGENResultsType::ResultsType type, UTString const& file);
  PATHGENResultsType::ResultsType GetResultsType() const { return m_Type; }
  UTString GetResultsFileName() const { return m_File; }
  static void Free(void* results);

private:
  PATHGENResultsType::ResultsType m_Type;
  UTString m_File;
};

// Owns everything it points to. Every setter only stores: an earlier value is not freed, so
// the reader sets each field once.
class PATHGENCalculationData {
public:
  PATHGENCalculationData();
  ~PATHGENCalculationData();

  void SetName(UTString const& name) { m_Name = name; }
  UTString const& GetName() const { return m_Name; }
  // sequence: a heap list of PATHGENPrefixEvent, or null.
  void SetPrefix(UTString const& file, UTList* sequence);
  UTString const& GetPrefixFileName() const { return m_PrefixFile; }
  UTList* GetPrefixSequence() const { return m_PrefixSequence; }
  void SetTarget(PATHGENObserverProperty* target) { m_Target = target; }
  PATHGENObserverProperty* GetTarget() const { return m_Target; }
  // A heap list of PATHGENObserverProperty of types always and never, or null.
  void SetConstraints(UTList* constraints) { m_Constraints = constraints; }
  UTList* GetConstraints() const { return m_Constraints; }
  // -1: not bounded.
  void SetSequenceLength(int length) { m_Length = length; }
  int GetSequenceLength() const { return m_Length; }
  void SetSequences(int number, bool propagate, int propagationNumber);
  // -1: all.
  int GetSequencesNumber() const { return m_Number; }
  bool GetDiracPropagation() const { return m_Propagate; }
  int GetDiracPropagationNumber() const { return m_PropagationNumber; }
  // Sets the filter-events flag; nothing clears it.
  void SetEventsToFilter() { m_Filter = true; }
  bool GetEventsToFilter() const { return m_Filter; }
  // A heap tree of UTString names ordered by UTString::CompareLexicographical, or null.
  void SetFilteredEvents(UTAVLTree* events) { m_FilteredEvents = events; }
  UTAVLTree* GetFilteredEvents() const { return m_FilteredEvents; }
  // A heap list of PATHGENResultsData, or null.
  void SetResults(UTList* results) { m_Results = results; }
  UTList* GetResults() const { return m_Results; }

  // The echo of verbose runs, then a flush.
  void Print(UTFileStream& stream) const;

  static void Free(void* calculation);

private:
  PATHGENCalculationData(PATHGENCalculationData const&) = delete;
  PATHGENCalculationData& operator=(PATHGENCalculationData const&) = delete;

  UTString m_Name;
  UTString m_PrefixFile;
  UTList* m_PrefixSequence;
  PATHGENObserverProperty* m_Target;
  UTList* m_Constraints;
  int m_Length;
  int m_Number;
  bool m_Propagate;
  int m_PropagationNumber;
  bool m_Filter;
  UTAVLTree* m_FilteredEvents;
  UTList* m_Results;
};
