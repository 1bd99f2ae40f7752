// MONTEIndicator: one statistic that the generated simulation collects about one observer: the
// operator measured, its options, and the runtime hooks the operator needs.
#pragma once

#include "utility/UTList.h"
#include "utility/UTString.h"

class MONTEObserver;

class MONTEIndicator {
public:
  // 0 has-value ... 13 has-been-fired; 14 none (see SetOperatorByString).
  typedef int Operator;
  enum { NoOperator = 14 };

  // Takes the two strings (the value may be null); the operator comes from the type word.
  MONTEIndicator(UTString* name, UTString* value, UTString const& type);
  ~MONTEIndicator();

  UTString const& GetName() const { return *m_Name; }
  Operator GetOperator() const { return m_Operator; }
  MONTEObserver* GetObserver() const { return m_Observer; }
  void SetObserver(MONTEObserver* observer) { m_Observer = observer; }
  // The "value" text, or null.
  UTString* GetValue() const { return m_Value; }
  // The confidence levels (heap doubles owned by the indicator), in the order inserted.
  UTList& GetConfidences() { return m_Confidences; }
  bool GetMean() const { return m_Mean; }
  bool GetSD() const { return m_SD; }
  int GetQuantiles() const { return m_Quantiles; }
  int GetQuantilesShrink() const { return m_QuantilesShrink; }
  bool GetMissionTimeOnly() const { return m_MissionTimeOnly; }
  void SetMean() { m_Mean = true; }
  void SetSD() { m_SD = true; }
  void SetMissionTimeOnly() { m_MissionTimeOnly = true; }

  void SetOperatorByString(UTString const& type);
  // The operator's word, "ERROR" for 14 and any other code.
  static char const* GetOperatorName(Operator op);
  void InsertConfidence(double level);
  void InsertDefaultConfidence() { InsertConfidence(0.95); }
  // Negative numbers are ignored.
  void SetQuantiles(int bins);
  void SetQuantilesShrink(int shrink);

  // A new string (the caller deletes it): the runtime class of the indicator object.
  UTString* GetCPPType() const;

  bool NeedAValueAtInit() const;
  bool NeedCallEndOfFire() const;
  bool NeedCallEndOfFireWithValue() const;
  bool NeedCallEndOfFireWithTime() const;
  bool NeedCallEndOfFireWithTransition() const;
  bool NeedCallStartOfFire() const;
  bool NeedCallAtChosenDate() const;
  bool NeedCallAtChosenDateWithTime() const;
  bool NeedCallAtChosenDateWithValue() const;
  bool NeedCallAtNewHistory() const;
  bool NeedCallAtNewHistoryWithValue() const;
  bool NeedCallAtEnd() const;
  bool NeedCallAtEndWithValue() const;
  bool NeedEventMappingAtInit() const;
  bool IsQuantile() const { return m_Quantiles != 0; }

  // A copy of everything but the observer, which stays unset.
  static MONTEIndicator* Copy(MONTEIndicator* indicator);
  static void Free(void* indicator);
  // By name; a null indicator sorts after any other.
  static int CompareByName(void* a, void* b);

private:
  MONTEIndicator(MONTEIndicator const&) = delete;
  MONTEIndicator& operator=(MONTEIndicator const&) = delete;

  UTString* m_Name;
  Operator m_Operator;
  MONTEObserver* m_Observer;
  UTString* m_Value;
  UTList m_Confidences;
  bool m_Mean;
  bool m_SD;
  int m_Quantiles;
  int m_QuantilesShrink;
  bool m_MissionTimeOnly;
};
