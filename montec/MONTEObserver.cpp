// MONTEObserver: indicator merging and default application of one configuration observer.
#include "montec/MONTEObserver.h"

#include "gtscore/GTSObserver.h"
#include "montec/MONTEIndicator.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

// Holds the indicators of one configuration observer and fills the gaps from a default observer.
// InsertIndicator keeps the first indicator of each name, so an observer's own indicators must be
// inserted before ApplyDefault if they are to win over the defaults. The tree's indicators belong
// to the observer and are freed with it.
MONTEObserver::MONTEObserver()
    : m_Indicators(MONTEIndicator::CompareByName),
      m_Type(0),
      m_GTSObserver(nullptr),
      m_DefaultsApplied(false),
      m_Trace(false) {}

MONTEObserver::MONTEObserver(UTString const& name) : MONTEObserver() { m_Name = name; }

MONTEObserver::~MONTEObserver() { m_Indicators.DeleteItems(MONTEIndicator::Free); }

MONTEObserver* MONTEObserver::New(UTString const& name, GTSObserver* observer) {
  MONTEObserver* result = new MONTEObserver(name);
  result->m_GTSObserver = observer;
  if (observer) {
    switch (observer->GetType()) {
      case 1:
      case 2:
      case 3: result->m_Type = observer->GetType(); break;
      case 4:
      // Types 4 and 5 are told apart by type name, not by number: type 4 named "event" becomes 6,
      // and with another name it becomes 5.
      case 5: result->m_Type = observer->GetTypeName() == UTString("event") ? 6 : 5; break;
      default: break;
    }
  }
  return result;
}

MONTEIndicator* MONTEObserver::InsertIndicator(MONTEIndicator* indicator) {
  if (!indicator) return nullptr;
  MONTEIndicator* existing = static_cast<MONTEIndicator*>(
      m_Indicators.LookForItem(MONTEIndicator::CompareByName, indicator));
  // The argument is consumed in either case, so callers must go on with the returned pointer. It
  // must not already be in this tree, or the stored indicator itself would be deleted here.
  if (existing) {
    delete indicator;
    return existing;
  }
  m_Indicators.InsertItem(indicator);
  indicator->SetObserver(this);
  return indicator;
}

void MONTEObserver::ApplyDefault(MONTEObserver* defaults) {
  // Set even when there are no defaults, so the flag records that this step has run.
  m_DefaultsApplied = true;
  if (!defaults) return;
  // The default can switch the trace on but never off.
  if (defaults->m_Trace) m_Trace = true;
  UTList indicators;
  defaults->m_Indicators.CollectItems(indicators);
  for (UTListCell* cell = indicators.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    // A copy is inserted because each observer frees its own indicators; when the name is already
    // present, InsertIndicator deletes the copy.
    InsertIndicator(MONTEIndicator::Copy(static_cast<MONTEIndicator*>(cell->GetItem())));
  }
}

void MONTEObserver::Free(void* observer) { delete static_cast<MONTEObserver*>(observer); }

int MONTEObserver::CompareByName(void* a, void* b) {
  if (!a || !b) return (a ? -1 : 0) + (b ? 1 : 0);
  return static_cast<MONTEObserver*>(a)->m_Name.Compare(static_cast<MONTEObserver*>(b)->m_Name);
}

// Searches by bare name, with the tree item first and the key second; its order must agree with
// CompareByName.
int MONTEObserver::CompareToName(void* observer, void* name) {
  if (!observer || !name) return (observer ? -1 : 0) + (name ? 1 : 0);
  return static_cast<MONTEObserver*>(observer)->m_Name.Compare(*static_cast<UTString*>(name));
}
