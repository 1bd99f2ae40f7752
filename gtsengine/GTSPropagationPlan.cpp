// GTSPropagationPlan: the dependency order of an assertion's assignments and the change-driven
// recomputation after a firing.
//
// Why the result does not depend on the order: every accepted operator gives nil or the value it
// gives on any completion of its nil operands (and, or, if-then-else short-cut; the others give
// nil on a nil operand), and a failure code on nil operands only where it fails on every
// completion. A fixpoint over such assignments, without cycle, therefore computes each variable
// as its expression on the final values of what it reads, whatever the order of its passes, as
// soon as every evaluation in dependency order gives a value; it then leaves nothing to defaults,
// checks nothing and reports nothing. A plan that meets nil or a failure hands back to the full
// propagation, which gives the messages and codes of that case.
//
// Invariant of a settled context: every assigned slot holds its expression on the context's
// values; a context keeps the mark only until its next write (GTSInterpretationContext).
#include "gtsengine/GTSPropagationPlan.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <queue>

#include "gtscore/GTSExpression.h"
#include "gtscore/GTSExpressionVisitor.h"
#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSParameterReference.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "gtsengine/GTSExpressionEvaluator.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

namespace {

// The variables an expression reads. Strict: only variables, constants and monotone operators
// with arguments are accepted; otherwise parameters are followed (each once) and only observer
// and event references are refused.
class ReadCollector : public GTSExpressionVisitor {
public:
  ReadCollector(std::vector<int>& ids, bool strict) : m_Ids(ids), m_Strict(strict) {}

  bool Collect(GTSExpression* expression) {
    if (!expression) return !m_Strict;
    expression->Accept(*this);
    return m_Accepted;
  }

  int VisitOperator(GTSOperator& node) override {
    UTList* arguments = node.GetArguments();
    if (m_Strict) {
      UTVariant const& identifier = node.GetIdentifier();
      // int and real turn nil into 0: their result changes once the operand is computed.
      if (!identifier.IsInt() || identifier.ToInteger() < 0 ||
          identifier.ToInteger() >= GTSOperator::Real || !arguments ||
          arguments->GetItemNumber() == 0) {
        m_Accepted = false;
        return 0;
      }
    }
    if (!arguments) return 0;
    for (UTListCell* cell = arguments->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      GTSExpression* argument = static_cast<GTSExpression*>(cell->GetItem());
      if (argument) {
        argument->Accept(*this);
      } else if (m_Strict) {
        m_Accepted = false;
      }
    }
    return 0;
  }
  int VisitVariableReference(GTSVariableReference& node) override {
    if (GTSVariable* variable = node.GetVariable()) {
      m_Ids.push_back(variable->GetId());
    } else if (m_Strict) {
      m_Accepted = false;
    }
    return 0;
  }
  int VisitParameterReference(GTSParameterReference& node) override {
    if (m_Strict) {
      m_Accepted = false;
      return 0;
    }
    GTSParameter* parameter = node.GetParameter();
    GTSExpression* expression = parameter ? parameter->GetExpression() : nullptr;
    if (!expression) return 0;
    for (GTSParameter* seen : m_Parameters) {
      if (seen == parameter) return 0;
    }
    m_Parameters.push_back(parameter);
    return expression->Accept(*this);
  }
  int VisitObserverReference(GTSObserverReference&) override {
    m_Accepted = false;
    return 0;
  }
  int VisitEventReference(GTSEventReference&) override {
    m_Accepted = false;
    return 0;
  }
  int VisitConstant(GTSConstant&) override { return 0; }

private:
  std::vector<int>& m_Ids;
  bool m_Strict;
  bool m_Accepted = true;
  std::vector<GTSParameter*> m_Parameters;
};

}  // namespace

bool GTSPropagationPlan::m_UseFlatCode = true;

bool GTSPropagationPlan::CollectReads(GTSExpression* expression, std::vector<int>& ids) {
  ReadCollector collector(ids, false);
  return collector.Collect(expression);
}

bool GTSPropagationPlan::IsSameValue(UTVariant const& a, UTVariant const& b) {
  if (a.GetType() != b.GetType()) return false;
  if (a.IsNil()) return true;
  if (a.IsBool() || a.IsInt()) return a.ToInteger() == b.ToInteger();
  if (a.IsDouble()) {
    double x = a.ToReal();
    double y = b.ToReal();
    return std::memcmp(&x, &y, sizeof x) == 0;
  }
  if (a.IsString()) return a.ToString().Equals(b.ToString());
  if (a.IsSymbol()) return a.IsSameSymbol(b);
  // A pointer is never taken as the same: its copy does not own it, so a write would differ.
  return false;
}

GTSPropagationPlan::GTSPropagationPlan(GTSInstruction& instruction, int slots) : m_Slots(slots) {
  if (!instruction.IsFixPoint() || slots <= 0) return;
  UTList* list = instruction.GetInstructions();
  if (!list || list->GetItemNumber() == 0) return;
  // The assignments in list order, each with what it reads.
  std::vector<GTSExpression*> expressions;
  std::vector<int> targets;
  std::vector<int> reads;
  std::vector<int> readStart{0};
  std::vector<int> itemOf(static_cast<size_t>(slots), -1);
  for (UTListCell* cell = list->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSInstruction* item = static_cast<GTSInstruction*>(cell->GetItem());
    if (!item || !item->IsSimpleAssignment() || item->GetCondition() || !item->GetExpression()) {
      return;
    }
    GTSVariableReference* reference = item->GetVariableReference();
    GTSVariable* variable = reference ? reference->GetVariable() : nullptr;
    if (!variable || variable->GetId() < 0 || variable->GetId() >= slots) return;
    if (itemOf[static_cast<size_t>(variable->GetId())] >= 0) return;
    ReadCollector collector(reads, true);
    if (!collector.Collect(item->GetExpression())) return;
    itemOf[static_cast<size_t>(variable->GetId())] = static_cast<int>(targets.size());
    targets.push_back(variable->GetId());
    expressions.push_back(item->GetExpression());
    readStart.push_back(static_cast<int>(reads.size()));
  }
  for (int id : reads) {
    if (id < 0 || id >= slots) return;
  }
  int const count = static_cast<int>(targets.size());
  // Kahn's order over "item j reads the target of item i", smallest list position first so
  // that the order is the same from run to run.
  std::vector<int> pending(static_cast<size_t>(count), 0);
  std::vector<std::vector<int>> successors(static_cast<size_t>(count));
  for (int j = 0; j < count; ++j) {
    for (int k = readStart[j]; k < readStart[j + 1]; ++k) {
      int i = itemOf[static_cast<size_t>(reads[k])];
      if (i < 0) continue;
      successors[static_cast<size_t>(i)].push_back(j);
      ++pending[static_cast<size_t>(j)];
    }
  }
  std::priority_queue<int, std::vector<int>, std::greater<int>> ready;
  for (int j = 0; j < count; ++j) {
    if (pending[static_cast<size_t>(j)] == 0) ready.push(j);
  }
  std::vector<int> order;
  order.reserve(static_cast<size_t>(count));
  while (!ready.empty()) {
    int i = ready.top();
    ready.pop();
    order.push_back(i);
    for (int j : successors[static_cast<size_t>(i)]) {
      if (--pending[static_cast<size_t>(j)] == 0) ready.push(j);
    }
  }
  // A cycle among the flow variables: the passes may then depend on the order; not accelerated.
  if (static_cast<int>(order.size()) != count) return;

  std::vector<int> positionOfItem(static_cast<size_t>(count));
  m_PositionOf.assign(static_cast<size_t>(slots), -1);
  for (int p = 0; p < count; ++p) {
    int i = order[static_cast<size_t>(p)];
    positionOfItem[static_cast<size_t>(i)] = p;
    m_Expressions.push_back(expressions[static_cast<size_t>(i)]);
    m_Targets.push_back(targets[static_cast<size_t>(i)]);
    m_PositionOf[static_cast<size_t>(targets[static_cast<size_t>(i)])] = p;
  }
  m_First.assign(static_cast<size_t>(slots) + 1, 0);
  for (int id : reads) ++m_First[static_cast<size_t>(id) + 1];
  for (int s = 0; s < slots; ++s) m_First[s + 1] += m_First[s];
  m_Readers.resize(reads.size());
  std::vector<int> fill(m_First.begin(), m_First.end() - 1);
  for (int j = 0; j < count; ++j) {
    for (int k = readStart[j]; k < readStart[j + 1]; ++k) {
      m_Readers[static_cast<size_t>(fill[static_cast<size_t>(reads[k])]++)] =
          positionOfItem[static_cast<size_t>(j)];
    }
  }
  m_TargetFirst.assign(static_cast<size_t>(count) + 1, 0);
  m_TargetReaders.clear();
  for (int p = 0; p < count; ++p) {
    int slot = m_Targets[static_cast<size_t>(p)];
    m_TargetReaders.insert(m_TargetReaders.end(),
                           m_Readers.begin() + m_First[static_cast<size_t>(slot)],
                           m_Readers.begin() + m_First[static_cast<size_t>(slot) + 1]);
    m_TargetFirst[static_cast<size_t>(p) + 1] = static_cast<int>(m_TargetReaders.size());
  }
  m_CodeStart.assign(static_cast<size_t>(count), -1);
  if (m_UseFlatCode) {
    for (int p = 0; p < count; ++p) {
      m_CodeStart[static_cast<size_t>(p)] =
          m_Code.Compile(*m_Expressions[static_cast<size_t>(p)], slots);
    }
  }
  m_Queued.assign(static_cast<size_t>(count) / 64 + 1, 0);
  m_Usable = true;
}

int GTSPropagationPlan::Compute(GTSInterpretationContext& context, int position,
                                UTVariant& scratch, UTVariant const*& value) {
  int const start = m_CodeStart[static_cast<size_t>(position)];
  if (start >= 0) {
    UTVariant const* copied = nullptr;
    switch (m_Code.Evaluate(start, context, copied)) {
      case GTSFlatCode::Nil: return 1;
      case GTSFlatCode::False: scratch.Set(false); break;
      case GTSFlatCode::True: scratch.Set(true); break;
      default:
        if (copied->IsNil()) return 1;
        value = copied;
        return 0;
    }
    value = &scratch;
    return 0;
  }
  GTSExpressionEvaluator evaluator(&context);
  int code = evaluator.Evaluate(*m_Expressions[static_cast<size_t>(position)], scratch);
  if (code != 0 || scratch.IsNil()) return 1;
  value = &scratch;
  return 0;
}

int GTSPropagationPlan::Evaluate(GTSInterpretationContext& context, int position, bool& changed) {
  changed = false;
  int const start = m_CodeStart[static_cast<size_t>(position)];
  int const target = m_Targets[static_cast<size_t>(position)];
  if (start >= 0) {
    // A Boolean result, the common case of a flow, is compared and written without a value in
    // between: the same test and write as below.
    UTVariant const* copied = nullptr;
    GTSFlatCode::Result result = m_Code.Evaluate(start, context, copied);
    if (result == GTSFlatCode::Nil) return 1;
    UTVariant const* slot = context.PeekSlot(target);
    if (result != GTSFlatCode::Copy) {
      bool const truth = result == GTSFlatCode::True;
      if (slot && slot->IsBool() && slot->ToBoolean() == truth) return 0;
      if (UTVariant* written = context.GetSlot(target)) written->Set(truth);
      changed = true;
      return 0;
    }
    if (copied->IsNil()) return 1;
    if (slot && IsSameValue(*slot, *copied)) return 0;
    context.SetValue(target, *copied);
    changed = true;
    return 0;
  }
  UTVariant scratch;
  UTVariant const* value = nullptr;
  if (Compute(context, position, scratch, value) != 0) return 1;
  UTVariant const* slot = context.PeekSlot(m_Targets[static_cast<size_t>(position)]);
  if (slot && IsSameValue(*slot, *value)) return 0;
  // A copied value is another slot: the write saves only the target's old value.
  context.SetValue(m_Targets[static_cast<size_t>(position)], *value);
  changed = true;
  return 0;
}

int GTSPropagationPlan::Settle(GTSInterpretationContext& context, std::vector<int>* written) {
  if (!m_Usable || context.GetItemNumber() != m_Slots) return 1;
  int const count = static_cast<int>(m_Targets.size());
  for (int p = 0; p < count; ++p) {
    bool changed = false;
    if (Evaluate(context, p, changed) != 0) return 1;
    if (changed && written) written->push_back(m_Targets[static_cast<size_t>(p)]);
  }
  context.SetSettledBy(this);
  return 0;
}

bool GTSPropagationPlan::Check(GTSInterpretationContext& context) {
  if (!m_Usable || context.GetItemNumber() != m_Slots) return false;
  int const count = static_cast<int>(m_Targets.size());
  UTVariant scratch;
  for (int p = 0; p < count; ++p) {
    UTVariant const* value = nullptr;
    if (Compute(context, p, scratch, value) != 0) return false;
    UTVariant const* slot = context.PeekSlot(m_Targets[static_cast<size_t>(p)]);
    if (!slot || !IsSameValue(*slot, *value)) return false;
  }
  context.SetSettledBy(this);
  return true;
}

int GTSPropagationPlan::Update(GTSInterpretationContext& context, std::vector<int> const& changed,
                               std::vector<int>* written) {
  if (!m_Usable || context.GetItemNumber() != m_Slots) return 1;
  // Positions are the dependency order: an assignment is queued only by the changes of the
  // firing or of an assignment before it, so one sweep of the queued positions in increasing
  // order evaluates each once, after everything it reads.
  int lowest = static_cast<int>(m_Targets.size());
  auto push = [&](int position) {
    m_Queued[static_cast<size_t>(position) / 64] |= std::uint64_t{1} << (position % 64);
    if (position < lowest) lowest = position;
  };
  auto pushReaders = [&](int slot) {
    for (int k = m_First[static_cast<size_t>(slot)]; k < m_First[static_cast<size_t>(slot) + 1];
         ++k) {
      push(m_Readers[static_cast<size_t>(k)]);
    }
  };
  for (int slot : changed) {
    if (slot < 0 || slot >= m_Slots) continue;
    // A firing that wrote an assigned variable: the assertion computes it anew.
    if (m_PositionOf[static_cast<size_t>(slot)] >= 0) push(m_PositionOf[static_cast<size_t>(slot)]);
    pushReaders(slot);
  }
  int code = 0;
  for (size_t word = static_cast<size_t>(lowest) / 64; word < m_Queued.size(); ++word) {
    while (m_Queued[word] != 0) {
      std::uint64_t bits = m_Queued[word];
      int p = static_cast<int>(word * 64) + __builtin_ctzll(bits);
      m_Queued[word] = bits & (bits - 1);
      // After a failure the rest is only unqueued.
      if (code != 0) continue;
      bool valueChanged = false;
      code = Evaluate(context, p, valueChanged);
      if (code == 0 && valueChanged) {
        if (written) written->push_back(m_Targets[static_cast<size_t>(p)]);
        for (int k = m_TargetFirst[static_cast<size_t>(p)];
             k < m_TargetFirst[static_cast<size_t>(p) + 1]; ++k) {
          push(m_TargetReaders[static_cast<size_t>(k)]);
        }
      }
    }
  }
  if (code != 0) return code;
  context.SetSettledBy(this);
  return 0;
}
