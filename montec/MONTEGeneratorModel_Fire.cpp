// MONTEGeneratorModel: one firing function per transition: firing indicators, action, commit,
// assertion, indicators of the observers the firing may change, and the rescheduling of the
// transitions whose guard may have changed.
#include "montec/MONTEGeneratorModel.h"

#include <algorithm>
#include <unordered_set>

#include "gtscore/GTSEvent.h"
#include "gtscore/GTSEventReference.h"
#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSTransition.h"
#include "montec/MONTEActionPrinter.h"
#include "montec/MONTEAffectedMap.h"
#include "montec/MONTEAffectedMapCell.h"
#include "montec/MONTEAssertionPrinter.h"
#include "montec/MONTECMessenger.h"
#include "montec/MONTEConfiguration.h"
#include "montec/MONTEExpressionPrinter.h"
#include "montec/MONTEGenerator.h"
#include "montec/MONTEIndicator.h"
#include "montec/MONTEInstructionSearchFixPoint.h"
#include "montec/MONTEItems.h"
#include "montec/MONTEObfuscation.h"
#include "montec/MONTEObserver.h"
#include "utility/UTArray.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"

namespace {
// The int* items of the list at that slot of a table, or none.
std::vector<int> Identifiers(UTArray* table, int slot) {
  // A null item becomes -1 instead of being dropped, so each caller can decide what it means:
  // IndexGuards skips it, IndexObservers marks its index broken and PrintTransitionFire fails. A
  // list of 4, null, 7 gives 4, -1, 7. A null table gives an empty result.
  std::vector<int> identifiers;
  if (!table)
    return identifiers;
  for (void* item : MONTEItems(static_cast<UTList*>(table->GetCell(slot))))
    identifiers.push_back(item ? *static_cast<int*>(item) : -1);
  return identifiers;
}
} // namespace

// Writing stops at the first failure, whereas the scheduling functions are all attempted. The
// final blank lines are written in both cases.
int MONTEGeneratorModel::PrintTransitionsFire() {
  UTArray* transitions = m_Model->GetTransitions();
  if (!transitions)
    return 0;
  int result = 0;
  int present = transitions->GetItemNumber();
  for (int slot = 0; slot < present && MONTEIsGood(result); ++slot) {
    GTSTransition* transition = static_cast<GTSTransition*>(transitions->GetCell(slot));
    // A null slot below the item count is a failure, not a gap to step over, because the slot
    // number also selects the row of variables assigned by the action.
    if (!transition) {
      result = 1;
      break;
    }
    result = PrintTransitionFire(*transition, slot);
  }
  m_Header.Write("\n");
  m_Source.Write("\n");
  return result;
}

// Turns the table "transition to variables read by its guard" around into "variable to transition
// slots", so that a firing can look up the transitions to reschedule directly.
void MONTEGeneratorModel::IndexGuards() {
  // Set before the tables are checked: when one is missing, the index stays empty and later calls
  // do not try again.
  m_GuardsIndexed = true;
  UTArray* transitions = m_Model->GetTransitions();
  UTArray* guards = m_Memory.getAffectedGuards();
  if (!transitions || !guards)
    return;
  for (int slot = 0; slot < transitions->GetSize(); ++slot) {
    if (!transitions->GetCell(slot))
      continue;
    // Guard rows are shifted by one against the transition array: the transition in slot 2 has its
    // variables in row 3.
    for (int identifier : Identifiers(guards, slot + 1)) {
      if (identifier < 0)
        continue;
      // The index grows to the largest identifier seen, so readers of it must check the size
      // first, as PrintTransitionFire does.
      if (static_cast<size_t>(identifier) >= m_GuardReaders.size())
        m_GuardReaders.resize(static_cast<size_t>(identifier) + 1);
      std::vector<int>& readers = m_GuardReaders[static_cast<size_t>(identifier)];
      // Slots are visited in ascending order, so a repeated slot can only be the last one in the
      // list. If the guard in slot 2 names variable 5 twice, the list for 5 still holds a single
      // 2.
      if (readers.empty() || readers.back() != slot)
        readers.push_back(slot);
    }
  }
}

// Groups observers by the name of the event they watch, in configuration order, which is also the
// order in which their calls are written. Without a configuration the index stays empty and this
// is no failure.
int MONTEGeneratorModel::IndexEventObservers() {
  m_EventObserversIndexed = true;
  if (!m_Configuration)
    return 0;
  for (void* item : MONTEItems(&m_Configuration->GetObservers())) {
    MONTEObserver* observer = static_cast<MONTEObserver*>(item);
    if (!observer) {
      // Indexing runs once, so the flag preserves the failure for a later call that finds the
      // index already built.
      m_EventObserversBroken = true;
      return 1;
    }
    // The filter comes before the cast below, so observers of another type are not reported for
    // lacking an event reference.
    if (observer->IsEmpty() || observer->GetType() != 6 || !observer->GetGTSObserver())
      continue;
    // An event observer's expression names the event it counts; anything else has no firing.
    GTSEventReference* reference =
        dynamic_cast<GTSEventReference*>(observer->GetGTSObserver()->GetExpression());
    if (!reference || !reference->GetEvent()) {
      if (MONTECMessenger::Get())
        MONTECMessenger::Get()->ReportErrorWithDatum("no event reference in the event observer",
                                                     observer->GetName());
      m_EventObserversBroken = true;
      return 1;
    }
    m_EventObservers[reference->GetEvent()->GetName().ToCString()].push_back(observer);
  }
  return 0;
}

// Gives each observer that may be called a position in m_Observers and indexes those positions by
// the variables the observer reads. Faults in the data set a flag and the loop goes on;
// PrintTransitionFire checks the flag before it uses the index.
void MONTEGeneratorModel::IndexObservers() {
  m_ObserversIndexed = true;
  for (void* item : MONTEItems(m_Model->GetObservers())) {
    GTSObserver* observer = static_cast<GTSObserver*>(item);
    if (!observer) {
      m_ObserversBroken = true;
      continue;
    }
    UTString observerName(observer->GetName());
    MONTEObserver* configured =
        m_Configuration ? static_cast<MONTEObserver*>(m_Configuration->GetObservers().LookForItem(
                              MONTEObserver::CompareToName, &observerName))
                        : nullptr;
    // Observers that get no call after a firing are left out.
    if (!configured || configured->IsEmpty() || configured->GetIndicators().IsEmpty())
      continue;
    bool always = false;
    // One indicator that needs both the end-of-fire call and the transition is enough to make the
    // observer a candidate after each firing, whatever variables were changed.
    for (void* entry : MONTEItems(&configured->GetIndicators())) {
      MONTEIndicator* indicator = static_cast<MONTEIndicator*>(entry);
      if (!indicator)
        m_ObserversBroken = true;
      else if (indicator->NeedCallEndOfFireWithTransition() && indicator->NeedCallEndOfFire())
        always = true;
    }
    // Taken before the push, the size is the index the new entry will get. Positions are stored
    // instead of pointers, so they remain valid when the vector grows and can be sorted.
    int position = static_cast<int>(m_Observers.size());
    m_Observers.push_back(ObserverEntry{observer, configured, always});
    if (always)
      m_AlwaysObservers.push_back(position);
    // This table is indexed by the observer's identifier, unlike the guard table, which goes by
    // slot plus one.
    for (int identifier : Identifiers(m_Memory.getAffectedObservers(), observer->GetId())) {
      if (identifier < 0) {
        m_ObserversBroken = true;
        continue;
      }
      if (static_cast<size_t>(identifier) >= m_ObserverReaders.size())
        m_ObserverReaders.resize(static_cast<size_t>(identifier) + 1);
      std::vector<int>& readers = m_ObserverReaders[static_cast<size_t>(identifier)];
      // Positions increase from one observer to the next, so comparing with the last entry is
      // enough to keep duplicates out.
      if (readers.empty() || readers.back() != position)
        readers.push_back(position);
    }
  }
}

// Prepares the walk made by ReachedReadVariables. Cells read by a guard or a called observer are
// marked, the marks are spread backwards to the cells that lead to them, and only the links
// between such cells are kept.
void MONTEGeneratorModel::IndexAffected() {
  m_AffectedIndexed = true;
  MONTEAffectedMap* map = m_Memory.getAffectedFlowVars();
  if (!map)
    return;
  // Both reader indexes must exist before m_Read is filled; otherwise variables that are read
  // would look unread and their links would be dropped.
  if (!m_GuardsIndexed)
    IndexGuards();
  if (!m_ObserversIndexed)
    IndexObservers();
  size_t n = static_cast<size_t>(map->GetCellNumber());
  m_Read.assign(n, 0);
  for (size_t i = 0; i < n && i < m_GuardReaders.size(); ++i)
    if (!m_GuardReaders[i].empty())
      m_Read[i] = 1;
  for (size_t i = 0; i < n && i < m_ObserverReaders.size(); ++i)
    if (!m_ObserverReaders[i].empty())
      m_Read[i] = 1;

  // The cells that list each cell, as one flat table indexed by the listed cell.
  std::vector<int> listerStart(n + 1, 0);
  // First pass: each link is counted one place after its target, so that the running sum below
  // yields start positions. If cell 0 lists 1 and 2, and cell 1 lists 2, the counts are 0, 0, 1,
  // 2.
  for (size_t i = 0; i < n; ++i) {
    MONTEAffectedMapCell* cell = map->GetCell(static_cast<int>(i));
    for (UTListCell* entry = cell ? cell->GetAffected().GetNthCell(1) : nullptr; entry;
         entry = entry->GetNextCell()) {
      MONTEAffectedMapCell* next = static_cast<MONTEAffectedMapCell*>(entry->GetItem());
      if (!next) {
        // A null link is remembered because PrintTransitionFire then has to take its status from
        // MarkCells instead of a plain range check.
        m_AffectedBroken = true;
        continue;
      }
      ++listerStart[static_cast<size_t>(next->GetIndex()) + 1];
    }
  }
  // The counts 0, 0, 1, 2 become the starts 0, 0, 1, 3: cell 1 owns entry 0 of the flat table and
  // cell 2 owns entries 1 and 2.
  for (size_t i = 0; i < n; ++i)
    listerStart[i + 1] += listerStart[i];
  std::vector<int> listers(static_cast<size_t>(listerStart[n]));
  // The write cursors are a copy, because the starts themselves are still needed as bounds in the
  // backward walk.
  std::vector<int> fill(listerStart.begin(), listerStart.end() - 1);
  // The second pass must skip the same nulls as the first, or the entries would no longer fit the
  // counted ranges. In the example it stores 0, 0, 1.
  for (size_t i = 0; i < n; ++i) {
    MONTEAffectedMapCell* cell = map->GetCell(static_cast<int>(i));
    for (UTListCell* entry = cell ? cell->GetAffected().GetNthCell(1) : nullptr; entry;
         entry = entry->GetNextCell())
      if (MONTEAffectedMapCell* next = static_cast<MONTEAffectedMapCell*>(entry->GetItem()))
        listers[static_cast<size_t>(fill[static_cast<size_t>(next->GetIndex())]++)] =
            static_cast<int>(i);
  }

  // A cell leads to a read variable when it is one or lists a cell that leads to one.
  m_LeadsToRead = m_Read;
  // The walk starts from the read cells and moves to the cells that list them. A cell is marked
  // before it is pushed, so it enters the list once and cycles come to an end.
  std::vector<int> pending;
  for (size_t i = 0; i < n; ++i)
    if (m_Read[i])
      pending.push_back(static_cast<int>(i));
  while (!pending.empty()) {
    size_t cell = static_cast<size_t>(pending.back());
    pending.pop_back();
    for (int k = listerStart[cell]; k < listerStart[cell + 1]; ++k) {
      size_t lister = static_cast<size_t>(listers[static_cast<size_t>(k)]);
      if (!m_LeadsToRead[lister]) {
        m_LeadsToRead[lister] = 1;
        pending.push_back(static_cast<int>(lister));
      }
    }
  }

  // The kept links use the same flat layout. If cell 1 alone is read in the example, cells 0 and 1
  // lead to it, the link from 1 to 2 is dropped, and the starts are 0, 1, 1, 1 with 1 as the sole
  // successor.
  m_SuccessorStart.assign(n + 1, 0);
  m_Successors.clear();
  for (size_t i = 0; i < n; ++i) {
    MONTEAffectedMapCell* cell = map->GetCell(static_cast<int>(i));
    if (m_LeadsToRead[i] && cell)
      for (UTListCell* entry = cell->GetAffected().GetNthCell(1); entry;
           entry = entry->GetNextCell()) {
        MONTEAffectedMapCell* next = static_cast<MONTEAffectedMapCell*>(entry->GetItem());
        if (next && m_LeadsToRead[static_cast<size_t>(next->GetIndex())])
          m_Successors.push_back(next->GetIndex());
      }
    // Written for skipped cells too, which gives them an empty range; the walk reads the start of
    // the following cell as its end.
    m_SuccessorStart[i + 1] = static_cast<int>(m_Successors.size());
  }
  m_Visited.assign(n, 0);
}

// Follows the kept links from the assigned variables and returns the read variables it meets, each
// once and in no useful order, so callers sort what they derive from it. An assigned variable that
// is itself read is part of the result.
std::vector<int> MONTEGeneratorModel::ReachedReadVariables(std::vector<int> const& assigned) {
  std::vector<int> reached;
  size_t n = m_LeadsToRead.size();
  // A new visit number makes all earlier stamps stale without clearing the array for each
  // transition. When the counter wraps to 0, old stamps could match again, so the array is cleared
  // and counting restarts at 1.
  if (++m_Visit == 0) {
    std::fill(m_Visited.begin(), m_Visited.end(), 0u);
    m_Visit = 1;
  }
  std::vector<int> stack;
  // Negative or outside identifiers, and those that lead to no read variable, are dropped here;
  // reporting them is left to PrintTransitionFire. If the index has no cells, the result is empty.
  for (int identifier : assigned)
    if (identifier >= 0 && static_cast<size_t>(identifier) < n &&
        m_LeadsToRead[static_cast<size_t>(identifier)])
      stack.push_back(identifier);
  while (!stack.empty()) {
    size_t cell = static_cast<size_t>(stack.back());
    stack.pop_back();
    // Two cells can push the same successor before it is visited, so the stamp is checked again
    // when it is taken off the stack.
    if (m_Visited[cell] == m_Visit)
      continue;
    m_Visited[cell] = m_Visit;
    if (m_Read[cell])
      reached.push_back(static_cast<int>(cell));
    for (int k = m_SuccessorStart[cell]; k < m_SuccessorStart[cell + 1]; ++k)
      if (m_Visited[static_cast<size_t>(m_Successors[static_cast<size_t>(k)])] != m_Visit)
        stack.push_back(m_Successors[static_cast<size_t>(k)]);
  }
  return reached;
}

// Each step runs only while the previous ones succeeded, but the closing and rescheduling lines
// are written regardless, so the function text is complete even when a failure is returned.
int MONTEGeneratorModel::PrintTransitionFire(GTSTransition& transition, int slot) {
  MONTEObfuscation* renamer = MONTEObfuscation::Get();
  UTString* name = m_Generator->GetTransitionCPPName(&transition);
  int result = 0;

  // 1. Heads.
  m_Header.Write("void TVWXHB0XL4OY");
  m_Header.Write(*name);
  m_Header.Write("( void );\n");
  m_Source.Write("void TVWXHB0XL4OY");
  m_Source.Write(*name);
  m_Source.Write("( void )\n{\n");

  // 2. Indicators of event observers watching this transition's event, before the action; the
  // event observers are indexed by event name once.
  if (!m_EventObserversIndexed)
    result = IndexEventObservers();
  else if (m_EventObserversBroken)
    result = 1;
  // The calls are written ahead of the action, so they run before the firing changes any variable.
  if (MONTEIsGood(result) && transition.GetEvent()) {
    auto watchers = m_EventObservers.find(transition.GetEvent()->GetName().ToCString());
    if (watchers != m_EventObservers.end()) {
      for (MONTEObserver* observer : watchers->second) {
        for (void* entry : MONTEItems(&observer->GetIndicators())) {
          if (!MONTEIsGood(result))
            break;
          MONTEIndicator* indicator = static_cast<MONTEIndicator*>(entry);
          if (!indicator) {
            result = 1;
            break;
          }
          if (!indicator->NeedCallStartOfFire())
            continue;
          // The time is the sole argument this call can have; an indicator that does not need it
          // gets an empty argument list.
          m_Source.Write("\t");
          m_Source.Write(*m_Generator->GetObserverCPPName(indicator));
          m_Source.Write("->HZP4ZEQR7X8( ");
          if (indicator->NeedCallEndOfFireWithTime())
            m_Source.Write("HA5W6VFET1->E7XJH6UUEX");
          m_Source.Write(" );\n");
        }
      }
    }
  }

  // 3.
  m_Source.Write("\n");
  MONTEActionPrinter action(m_Memory);
  // The printer and the list both outlive the action step, as the assertion step goes through the
  // list again.
  UTList* assigned = nullptr;

  bool good = MONTEIsGood(result);
  // 5. The action, then the commit of every assigned value.
  if (good) {
    // An action is mandatory, while a missing assertion below is accepted.
    if (!transition.GetAction()) {
      result = 1;
    } else {
      result = action.printInstruction(*transition.GetAction(), m_Source);
      assigned = action.getAssignedVars();
      // A null list is a failure; an empty one just means that there is nothing to commit.
      if (!assigned)
        result = 1;
      // The commits follow the complete action text, so none of them runs between two parts of the
      // action.
      for (void* item : MONTEItems(assigned)) {
        if (!MONTEIsGood(result))
          break;
        if (!item) {
          result = 1;
          break;
        }
        UTString& variable = *static_cast<UTString*>(item);
        m_Source.Write("\t");
        m_Source.Write(variable);
        m_Source.Write("->JJ7M5WJJ = ");
        m_Source.Write(variable);
        m_Source.Write("->HJJJLEGR;\n");
      }
    }
    good = MONTEIsGood(result);
  }

  // 6. The assertion; a transition without post-instruction runs none.
  GTSInstruction* assertion = transition.GetAssertion();
  if (good && assertion && renamer) {
    // These are the names under which the assertion functions were written: the common one for an
    // unnamed assertion, the instruction's own otherwise.
    UTString* family = assertion->GetName().IsEmpty() ? renamer->GetAssertionName()
                                                      : renamer->GetInstructionName(assertion);
    MONTEInstructionSearchFixPoint search;
    int found = search.searchFixPoint(*assertion);
    // The order matters: the flags are cleared first, then each assigned variable makes its call,
    // then the completion function runs. Clearing later would discard what the calls had computed,
    // and completing earlier would give reset values to flows they can still assign.
    if (found == 0) {
      m_Source.Write("\tRRKQCRFV0ARULQX7HK5M");
      m_Source.Write(*family);
      m_Source.Write("();\n");
      for (void* item : MONTEItems(assigned)) {
        if (!item)
          continue;
        m_Source.Write("\t");
        m_Source.Write(*static_cast<UTString*>(item));
        m_Source.Write("->YFJP7N2UA();\n");
      }
      m_Source.Write("\tRRKQCRFV0ARTE0SCQABKVLZ");
      m_Source.Write(*family);
      m_Source.Write("();\n");
    } else if (found == 3) {
      // An unnamed assertion is written out in place, in each firing function that needs it; a
      // named one is called.
      if (assertion->GetName().IsEmpty()) {
        MONTEAssertionPrinter printer(m_Memory);
        result = printer.printAssertion(*assertion, m_Source);
      } else {
        m_Source.Write("\t");
        m_Source.Write(*family);
        m_Source.Write("();\n");
      }
    } else {
      // Other search results, 1 included, stop the firing function with a failure, although the
      // assertion functions skip a result of 1 silently.
      result = 1;
    }
    good = MONTEIsGood(result);
  }

  // 7. The variables the action assigns, and the flows computed from them, are marked. Only the
  // variables that a guard or a called observer reads are looked for: the walk is kept to the
  // cells that lead to one (IndexAffected) instead of marking every flow a firing reaches.
  MONTEAffectedMap* map = m_Memory.getAffectedFlowVars();
  std::vector<int> marked;
  if (good && map) {
    if (!m_AffectedIndexed)
      IndexAffected();
    result = map->ResetCells();
    // The row here is the slot itself, without the shift of one used for guards.
    std::vector<int> actionVariables = Identifiers(m_Memory.getAffectedVarsByActions(), slot);
    // This loop yields only the status; the variables themselves come from ReachedReadVariables.
    // With 10 cells, identifiers 0 to 9 pass and 10 fails.
    for (int identifier : actionVariables) {
      if (!MONTEIsGood(result))
        break;
      if (identifier < 0) {
        result = 1;
        break;
      }
      // Without null entries in the map, marking fails only outside its cells.
      if (m_AffectedBroken)
        result = map->MarkCells(identifier);
      else
        result = identifier < map->GetCellNumber() ? 0 : 1;
    }
    marked = ReachedReadVariables(actionVariables);
    good = MONTEIsGood(result);
  }

  // 8. Indicators of the observers that read a marked variable, and those called after every
  // firing (sequences), in observer name order; the observers are indexed by the variables they
  // read instead of scanning every observer for every transition.
  if (good && m_Model->GetObservers() && map) {
    if (!m_ObserversIndexed)
      IndexObservers();
    if (m_ObserversBroken)
      result = 1;
    std::vector<int> candidates;
    std::unordered_set<int> affectedObservers;
    // The set keeps an observer that reads several marked variables from being added twice, and
    // later tells affected observers from those that are merely called each time.
    for (int identifier : marked)
      if (identifier >= 0 && static_cast<size_t>(identifier) < m_ObserverReaders.size())
        for (int position : m_ObserverReaders[static_cast<size_t>(identifier)])
          if (affectedObservers.insert(position).second)
            candidates.push_back(position);
    for (int position : m_AlwaysObservers)
      if (!affectedObservers.count(position))
        candidates.push_back(position);
    // Suppose the marked variables give positions 1, 4, 0 and the constant observers are 2 and 4.
    // The candidates 1, 4, 0, 2 are sorted to 0, 1, 2, 4, and only 2 counts as not affected.
    std::sort(candidates.begin(), candidates.end());
    for (int position : candidates) {
      if (!MONTEIsGood(result))
        break;
      ObserverEntry const& entry = m_Observers[static_cast<size_t>(position)];
      bool affected = affectedObservers.count(position) > 0;
      for (void* item : MONTEItems(&entry.configured->GetIndicators())) {
        if (!MONTEIsGood(result))
          break;
        MONTEIndicator* indicator = static_cast<MONTEIndicator*>(item);
        if (!indicator) {
          result = 1;
          break;
        }
        // For an affected observer, each indicator with an end-of-fire call is used. For one that
        // is not affected, only the indicators that also need the transition are, so its other
        // indicators stay silent.
        if (!((affected || indicator->NeedCallEndOfFireWithTransition()) &&
              indicator->NeedCallEndOfFire()))
          continue;
        m_Source.Write("\t");
        m_Source.Write(*m_Generator->GetObserverCPPName(indicator));
        m_Source.Write("->N79IV8YMTG( ");
        bool time = indicator->NeedCallEndOfFireWithTime();
        if (time)
          m_Source.Write("HA5W6VFET1->E7XJH6UUEX");
        // The comma is written only when a time came before the value.
        if (indicator->NeedCallEndOfFireWithValue()) {
          if (time)
            m_Source.Write(", ");
          if (entry.observer->GetExpression()) {
            MONTEExpressionPrinter printer(m_Memory, 0);
            // A failure here still lets the current call be closed; the checks at the top of both
            // loops then prevent further calls.
            result = printer.PrintExpression(*entry.observer->GetExpression(), m_Source);
          }
        }
        if (indicator->NeedCallEndOfFireWithTransition()) {
          m_Source.Write(", &WKATLGJQ");
          m_Source.Write(*name);
        }
        m_Source.Write(" );\n");
      }
    }
  }

  // 9. Closing, whatever happened.
  m_Source.Write("\tWKATLGJQ");
  m_Source.Write(*name);
  // The pointer is cleared before the transition's own scheduling function is called, since that
  // function schedules a new firing only when it finds nullptr there.
  m_Source.Write(" = nullptr;\n\tS9MC8M382");
  m_Source.Write(*name);
  m_Source.Write("();\n");
  // The scheduling function takes a value of 0.0 or more as a remembered delay, so -1.0 stands for
  // none.
  if (m_Generator->IsTransitionPolicyMemory(&transition)) {
    m_Source.Write("\tY4ZZNF0R515YJ");
    m_Source.Write(*name);
    m_Source.Write(" = -1.0;\n");
  }

  // 10. Rescheduling of every transition whose guard reads a marked variable, in slot order:
  // the guards are indexed by the variables they read instead of scanning every transition.
  if (!m_GuardsIndexed)
    IndexGuards();
  // Several marked variables may be read by the same guard. Readers 1, 4 and 1, 2 are collected as
  // 1, 4, 1, 2, sorted, and reduced to 1, 2, 4, so each scheduling function is called once in this
  // step.
  std::vector<int> slots;
  for (int identifier : marked)
    if (identifier >= 0 && static_cast<size_t>(identifier) < m_GuardReaders.size())
      for (int reader : m_GuardReaders[static_cast<size_t>(identifier)])
        slots.push_back(reader);
  std::sort(slots.begin(), slots.end());
  slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
  UTArray* transitions = m_Model->GetTransitions();
  for (int reader : slots) {
    // The array is known to exist here: slots come from IndexGuards, which adds none without it.
    GTSTransition* other = static_cast<GTSTransition*>(transitions->GetCell(reader));
    if (!other)
      continue;
    m_Source.Write("\tS9MC8M382");
    m_Source.Write(*m_Generator->GetTransitionCPPName(other));
    m_Source.Write("();\n");
  }

  // 11.
  m_Source.Write("\n}\n");
  return result;
}
