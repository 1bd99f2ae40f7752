// GTSExecutionUnit, fixpoints: the repetition of a fixpoint's assignments until a pass computes
// nothing more, then the defaults and the check for what stayed uncomputed.
//
// Invariant behind the change-driven sweep: inside a fixpoint a computed variable never changes
// (an assignment writes only into nil) and UTVariant::Equals is reflexive, so an assignment
// evaluated again on the same values of everything it reads gives the same code and changes
// nothing. A pass may therefore skip every assignment none of whose read variables was written
// since its last evaluation: the writes, messages, codes and number of passes are those of a pass
// over all of them, while a chain of n assignments listed against its data flow costs n
// evaluations instead of n passes of n.
#include "gtsengine/GTSExecutionUnit.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <vector>

#include "gtscore/GTSExpression.h"
#include "gtscore/GTSExpressionVisitor.h"
#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSParameterReference.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSTypedElement.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "gtsengine/GTSAssignedVariableFinder.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "gtsengine/GTSStepperErrorMessenger.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTVariant.h"

using GTSResultCode::IsSuccess;

bool GTSExecutionUnit::m_FullSweep = false;

namespace {

// The ids of every variable an expression may read: both branches of a conditional, and the
// variables read through parameters (each parameter walked once, which also ends a cycle of
// parameters). Observer and event references read nothing: their evaluation fails.
class ReadVariableCollector : public GTSExpressionVisitor {
public:
  explicit ReadVariableCollector(std::vector<int>& ids) : m_Ids(ids) {}

  // Appends the ids read by the expression (null: nothing).
  void Collect(GTSExpression* expression) {
    m_Parameters.clear();
    if (expression) expression->Accept(*this);
  }

  int VisitOperator(GTSOperator& node) override {
    UTList* arguments = node.GetArguments();
    if (!arguments) return 0;
    for (UTListCell* cell = arguments->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      if (GTSExpression* argument = static_cast<GTSExpression*>(cell->GetItem())) {
        argument->Accept(*this);
      }
    }
    return 0;
  }
  int VisitVariableReference(GTSVariableReference& node) override {
    if (GTSVariable* variable = node.GetVariable()) m_Ids.push_back(variable->GetId());
    return 0;
  }
  int VisitParameterReference(GTSParameterReference& node) override {
    GTSParameter* parameter = node.GetParameter();
    GTSExpression* expression = parameter ? parameter->GetExpression() : nullptr;
    if (!expression) return 0;
    if (std::find(m_Parameters.begin(), m_Parameters.end(), parameter) != m_Parameters.end()) {
      return 0;
    }
    m_Parameters.push_back(parameter);
    return expression->Accept(*this);
  }
  int VisitObserverReference(GTSObserverReference&) override { return 0; }
  int VisitEventReference(GTSEventReference&) override { return 0; }
  int VisitConstant(GTSConstant&) override { return 0; }

private:
  std::vector<int>& m_Ids;
  std::vector<GTSParameter*> m_Parameters;
};

// The fixpoint's items when every one is an assignment of a variable with a slot in W, each
// with an expression; false otherwise (the plain sweep then handles the odd cases, with their
// messages).
bool CollectAssignments(UTList* list, GTSInterpretationContext& W,
                        std::vector<GTSInstruction*>& items) {
  if (!list) return false;
  int const slots = W.GetItemNumber();
  items.reserve(list->GetItemNumber());
  for (UTListCell* cell = list->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSInstruction* item = static_cast<GTSInstruction*>(cell->GetItem());
    if (!item || !item->IsAssignment() || !item->GetExpression()) return false;
    GTSVariableReference* reference = item->GetVariableReference();
    GTSVariable* variable = reference ? reference->GetVariable() : nullptr;
    if (!variable || variable->GetId() < 0 || variable->GetId() >= slots) return false;
    items.push_back(item);
  }
  return !items.empty();
}

GTSVariable* TargetOf(GTSInstruction& assignment) {
  return assignment.GetVariableReference()->GetVariable();
}

}  // namespace

int GTSExecutionUnit::ExecuteFixPoint(GTSInstruction& fixpoint, GTSInterpretationContext& D,
                                      GTSInterpretationContext& R, GTSInterpretationContext& W,
                                      UTAVLTree& P) {
  std::vector<GTSInstruction*> items;
  if (!m_FullSweep && CollectAssignments(fixpoint.GetInstructions(), W, items)) {
    return SweepChanged(fixpoint, items, D, R, W, P);
  }
  UTAVLTree left(GTSTypedElement::CompareByName);
  GTSAssignedVariableFinder finder;
  int code = finder.FindAssignedVariables(fixpoint, left, nullptr);
  if (!IsSuccess(code)) return code;
  UTList* list = fixpoint.GetInstructions();
  // Each pass computes at least one more variable or ends the repetition: at most k + 1 passes.
  while (!left.IsEmpty() && IsSuccess(code)) {
    int before = left.GetItemNumber();
    for (UTListCell* cell = list ? list->GetNthCell(1) : nullptr; cell && IsSuccess(code);
         cell = cell->GetNextCell()) {
      GTSInstruction* item = static_cast<GTSInstruction*>(cell->GetItem());
      if (item && item->IsAssignment()) {
        code = VisitAssignment(*item, R, W, P);
        GTSVariableReference* reference = item->GetVariableReference();
        if (code == 0 && reference) left.RemoveItem(reference->GetVariable());
      } else {
        if (GTSStepperErrorMessenger* messenger = GTSStepperErrorMessenger::Get()) {
          messenger->ReportCompositionInFixPoint();
        }
        code = 1;
      }
    }
    if (left.GetItemNumber() == before) break;
  }
  if (left.IsEmpty()) return code;
  return EndFixPoint(fixpoint, left, D, R, W, P);
}

int GTSExecutionUnit::SweepChanged(GTSInstruction& fixpoint, std::vector<GTSInstruction*>& items,
                                   GTSInterpretationContext& D, GTSInterpretationContext& R,
                                   GTSInterpretationContext& W, UTAVLTree& P) {
  int const count = static_cast<int>(items.size());
  int const slots = W.GetItemNumber();
  // The variables still to compute, by slot (each assigned variable counted once).
  std::vector<int> target(count);
  std::vector<char> left(slots, 0);
  int leftCount = 0;
  for (int i = 0; i < count; ++i) {
    target[i] = TargetOf(*items[i])->GetId();
    if (!left[target[i]]) {
      left[target[i]] = 1;
      ++leftCount;
    }
  }
  // The readers of each slot, in instruction order. Reading another context than W (an action's
  // snapshot) sees no write of the fixpoint: after the first pass nothing is evaluated again.
  bool const visible = &R == &W;
  std::vector<int> first(visible ? slots + 1 : 1, 0);
  std::vector<int> readers;
  if (visible) {
    std::vector<int> reads;
    std::vector<int> owners;
    reads.reserve(2 * static_cast<size_t>(count));
    owners.reserve(2 * static_cast<size_t>(count));
    ReadVariableCollector collector(reads);
    for (int i = 0; i < count; ++i) {
      size_t const start = reads.size();
      collector.Collect(items[i]->GetCondition());
      collector.Collect(items[i]->GetExpression());
      owners.resize(reads.size(), i);
      for (size_t k = start; k < reads.size(); ++k) {
        if (reads[k] >= 0 && reads[k] < slots) ++first[reads[k] + 1];
      }
    }
    for (int v = 0; v < slots; ++v) first[v + 1] += first[v];
    readers.resize(first[slots]);
    std::vector<int> fill(first.begin(), first.end() - 1);
    for (size_t k = 0; k < reads.size(); ++k) {
      if (reads[k] >= 0 && reads[k] < slots) readers[fill[reads[k]]++] = owners[k];
    }
  }

  std::vector<int> lastCode(count, 0);
  std::vector<char> queuedNow(count, 0);
  std::vector<char> queuedNext(count, 0);
  std::priority_queue<int, std::vector<int>, std::greater<int>> now;
  std::vector<int> next;
  bool firstPass = true;
  int position = -1;
  // A written variable makes its readers due: later in this pass, or in the next one for a
  // reader at or before the current position (the first pass runs everything anyway).
  auto markReaders = [&](int slot) {
    for (int k = first[slot]; k < first[slot + 1]; ++k) {
      int reader = readers[k];
      if (reader > position) {
        if (!firstPass && !queuedNow[reader]) {
          queuedNow[reader] = 1;
          now.push(reader);
        }
      } else if (!queuedNext[reader]) {
        queuedNext[reader] = 1;
        next.push_back(reader);
      }
    }
  };
  auto run = [&](int i) {
    position = i;
    UTVariant* slot = W.GetSlot(target[i]);
    bool const wasNil = slot->IsNil();
    int code = VisitAssignment(*items[i], R, W, P);
    lastCode[i] = code;
    if (code == 0) {
      if (left[target[i]]) {
        left[target[i]] = 0;
        --leftCount;
      }
      if (visible && wasNil && !slot->IsNil()) markReaders(target[i]);
    }
    return code;
  };

  int code = 0;
  // Each pass computes at least one more variable or ends the repetition: at most k + 1 passes.
  while (leftCount > 0 && IsSuccess(code)) {
    int before = leftCount;
    if (firstPass) {
      for (int i = 0; i < count && IsSuccess(code); ++i) code = run(i);
    } else {
      for (int reader : next) {
        queuedNext[reader] = 0;
        queuedNow[reader] = 1;
        now.push(reader);
      }
      next.clear();
      position = -1;
      while (!now.empty() && IsSuccess(code)) {
        int i = now.top();
        now.pop();
        queuedNow[i] = 0;
        code = run(i);
      }
      // A completed pass ends on the last item, whose code is unchanged when it was skipped.
      if (IsSuccess(code)) code = lastCode[count - 1];
    }
    firstPass = false;
    if (leftCount == before) break;
  }
  if (leftCount == 0) return code;
  UTAVLTree remaining(GTSTypedElement::CompareByName);
  for (int i = 0; i < count; ++i) {
    if (!left[target[i]]) continue;
    GTSVariable* variable = TargetOf(*items[i]);
    if (!remaining.Contains(variable)) remaining.InsertItem(variable);
  }
  return EndFixPoint(fixpoint, remaining, D, R, W, P);
}

int GTSExecutionUnit::EndFixPoint(GTSInstruction& fixpoint, UTAVLTree& left,
                                  GTSInterpretationContext& D, GTSInterpretationContext& R,
                                  GTSInterpretationContext& W, UTAVLTree& P) {
  int code = ResetVariables(left, D, W);
  if (!IsSuccess(code)) return code;
  UTAVLTreeCursor cursor(left);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    RemovePending(P, cursor.GetItem());
  }
  if (UTList* list = fixpoint.GetInstructions()) {
    code = CheckInstructions(*list, R, W, P);
    if (!IsSuccess(code)) return code;
  }
  if (m_Messenger) {
    m_Messenger->ReportCheckInstructions();
    m_Messenger->ReportCheckOk();
  }
  return code;
}
