// MONTEObserver: the configuration's view of one GTS observer (or a default for one kind of
// observer): its kind and its indicators, ordered by name.
#pragma once

#include "utility/UTAVLTree.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

class GTSObserver;
class MONTEIndicator;

class MONTEObserver {
public:
  // Kind 0 (none), no GTS observer.
  MONTEObserver();
  explicit MONTEObserver(UTString const& name);
  ~MONTEObserver();

  // The kind comes from the observer's type: Boolean 1, integer 2, real 3; a string or symbol
  // type 6 when its type name is "event", else 5; any other type 0.
  static MONTEObserver* New(UTString const& name, GTSObserver* observer);

  UTString const& GetName() const { return m_Name; }
  UTVariant::Type GetType() const { return m_Type; }
  void SetType(UTVariant::Type type) { m_Type = type; }
  GTSObserver* GetGTSObserver() const { return m_GTSObserver; }
  UTAVLTree& GetIndicators() { return m_Indicators; }
  bool GetDefaultsApplied() const { return m_DefaultsApplied; }
  bool GetTrace() const { return m_Trace; }
  void SetTrace() { m_Trace = true; }
  // True when there is no indicator and the trace flag is on: the generator skips it.
  bool IsEmpty() const { return m_Indicators.IsEmpty() && m_Trace; }

  // The indicator in use: an existing one of the same name (the given one is deleted), or the
  // given one, now inserted and belonging to this observer.
  MONTEIndicator* InsertIndicator(MONTEIndicator* indicator);
  // Copies the default's indicators in; those of a name already present are dropped.
  void ApplyDefault(MONTEObserver* defaults);

  static void Free(void* observer);
  // By name; a null pointer sorts after any other.
  static int CompareByName(void* a, void* b);
  static int CompareToName(void* observer, void* name);

private:
  MONTEObserver(MONTEObserver const&) = delete;
  MONTEObserver& operator=(MONTEObserver const&) = delete;

  UTString m_Name;
  UTAVLTree m_Indicators;
  UTVariant::Type m_Type;
  GTSObserver* m_GTSObserver;
  bool m_DefaultsApplied;
  bool m_Trace;
};
