// MONTEIndicator: operator words, runtime class names and the hook predicates of indicators.
#include "montec/MONTEIndicator.h"

#include <cstring>

#include "montec/MONTEObserver.h"
#include "utility/UTFreePrimitiveType.h"
#include "utility/UTListCell.h"

namespace {

// Maps an operator word to a code from 0 to 13 and derives from it the runtime class name and the
// hooks the indicator asks for. The constructor stores the code through SetOperatorByString; after
// that GetOperatorName and GetCPPType use it as a table index, and the Need predicates test it
// against literal numbers. The order of both tables and those numbers therefore form one contract:
// moving or inserting a word means changing the other table and each predicate with it. GetCPPType
// also reads the observer, so SetObserver has to come first.
char const* const kOperatorWords[] = {
    "has-value",      "sojourn-time",  "number-of-occurrences", "first-occurrence-date",
    "mean-time-between-occurrences", "had-value", "sequence", "trace", "value", "mean-value",
    "firings",        "first-firing-date", "mean-time-between-firings", "has-been-fired"};

// Indexed by the same code as kOperatorWords, so the two tables must keep equal length and order.
// Codes 7 and 10 to 13 share one suffix, so the class name alone does not tell these operators
// apart.
char const* const kOperatorSuffixes[] = {
    "MEWGHBWBL",   "TAU3954FD8Z",   "A7GFVWG4CJ",  "USCAYVK9JKLK", "E0WG11P4",
    "HK03XIYAKA",  "VPVB4ZCOPSVKP", "B2WQT30LB3Q", "MLJBBU6ACDHJJ", "ZYB01VPIX6N8Z",
    "B2WQT30LB3Q", "B2WQT30LB3Q",   "B2WQT30LB3Q", "B2WQT30LB3Q"};

bool Between(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

// Takes ownership of both strings. A null name is replaced by a new string, because GetName and
// CompareByName dereference m_Name without a test.
MONTEIndicator::MONTEIndicator(UTString* name, UTString* value, UTString const& type)
    : m_Name(name ? name : new UTString()),
      m_Operator(NoOperator),
      m_Observer(nullptr),
      m_Value(value),
      m_Mean(false),
      m_SD(false),
      m_Quantiles(0),
      m_QuantilesShrink(1000),
      m_MissionTimeOnly(false) {
  SetOperatorByString(type);
}

MONTEIndicator::~MONTEIndicator() {
  delete m_Name;
  delete m_Value;
  // The list holds untyped pointers, so the doubles made by InsertConfidence need a callback that
  // knows their type.
  m_Confidences.DeleteItems(UTFreePrimitiveType::FreeDouble);
}

// The match is exact, including case: "trace" gives 7. The code is reset first, so an unknown word
// leaves 14 and not the previous operator.
void MONTEIndicator::SetOperatorByString(UTString const& type) {
  m_Operator = NoOperator;
  for (int op = 0; op < NoOperator; ++op) {
    if (std::strcmp(type.ToCString(), kOperatorWords[op]) == 0) {
      m_Operator = op;
      return;
    }
  }
}

char const* MONTEIndicator::GetOperatorName(Operator op) {
  // Operator is a plain int, so the range test is what keeps a stray code from reading outside the
  // table.
  return Between(op, 0, NoOperator - 1) ? kOperatorWords[op] : "ERROR";
}

void MONTEIndicator::InsertConfidence(double level) {
  m_Confidences.InsertItemLast(new double(level));
}

void MONTEIndicator::SetQuantiles(int bins) {
  // Zero is accepted and makes IsQuantile false again; a negative number keeps the earlier
  // setting.
  if (bins >= 0) m_Quantiles = bins;
}

void MONTEIndicator::SetQuantilesShrink(int shrink) {
  if (shrink >= 0) m_QuantilesShrink = shrink;
}

// Joins a prefix for the observer's kind to a suffix for the operator. Kind 2 with operator 1
// gives "R0HF3ULSP1SC" followed by "TAU3954FD8Z". With no observer, or a kind outside 1 to 5, the
// prefix is left out.
UTString* MONTEIndicator::GetCPPType() const {
  UTString* type = new UTString();
  switch (m_Observer ? m_Observer->GetType() : 0) {
    case 1: type->Append("I9AFUTUCF"); break;
    case 2: type->Append("R0HF3ULSP1SC"); break;
    case 3: type->Append("QWMPJOTJL9Q8B"); break;
    case 4:
    case 5: type->Append("APZ2R0WZ"); break;
    default: break;
  }
  if (Between(m_Operator, 0, 13)) type->Append(kOperatorSuffixes[m_Operator]);
  return type;
}

bool MONTEIndicator::NeedAValueAtInit() const { return Between(m_Operator, 0, 7); }

bool MONTEIndicator::NeedCallEndOfFire() const {
  return Between(m_Operator, 1, 7) || m_Operator == 9 || m_Operator == 14;
}

bool MONTEIndicator::NeedCallEndOfFireWithValue() const { return NeedCallEndOfFire(); }

bool MONTEIndicator::NeedCallEndOfFireWithTime() const {
  return NeedCallEndOfFire() || m_Operator == 11 || m_Operator == 12;
}

bool MONTEIndicator::NeedCallEndOfFireWithTransition() const { return m_Operator == 6; }

bool MONTEIndicator::NeedCallStartOfFire() const { return Between(m_Operator, 10, 13); }

// The mission-time flag withdraws this hook whatever the operator, and NeedCallAtEnd then answers
// true instead. Operator 8 moves from one to the other when the flag is set; operator 7 asks for
// the end hook either way.
bool MONTEIndicator::NeedCallAtChosenDate() const {
  return m_Operator != 6 && m_Operator != 7 && !m_MissionTimeOnly;
}

bool MONTEIndicator::NeedCallAtChosenDateWithTime() const {
  return m_Operator == 1 || m_Operator == 4 || m_Operator == 9;
}

// Does not look at m_MissionTimeOnly, so it can be true while NeedCallAtChosenDate is false, as
// for operator 8 with the flag set.
bool MONTEIndicator::NeedCallAtChosenDateWithValue() const {
  return m_Operator == 0 || m_Operator == 4 || m_Operator == 8;
}

bool MONTEIndicator::NeedCallAtNewHistory() const { return true; }

bool MONTEIndicator::NeedCallAtNewHistoryWithValue() const {
  return Between(m_Operator, 1, 7) || m_Operator == 9;
}

bool MONTEIndicator::NeedCallAtEnd() const { return m_Operator == 7 || m_MissionTimeOnly; }

bool MONTEIndicator::NeedCallAtEndWithValue() const { return m_Operator == 0 || m_Operator == 8; }

bool MONTEIndicator::NeedEventMappingAtInit() const { return m_Operator == 6; }

MONTEIndicator* MONTEIndicator::Copy(MONTEIndicator* indicator) {
  if (!indicator) return nullptr;
  // Both strings are duplicated because each indicator deletes its own; sharing them would free
  // them twice.
  MONTEIndicator* copy = new MONTEIndicator(
      new UTString(*indicator->m_Name),
      indicator->m_Value ? new UTString(*indicator->m_Value) : nullptr, UTString());
  // The code is copied directly, replacing whatever the constructor's word lookup stored.
  copy->m_Operator = indicator->m_Operator;
  copy->m_Mean = indicator->m_Mean;
  copy->m_SD = indicator->m_SD;
  copy->m_MissionTimeOnly = indicator->m_MissionTimeOnly;
  copy->m_Quantiles = indicator->m_Quantiles;
  copy->m_QuantilesShrink = indicator->m_QuantilesShrink;
  for (UTListCell* cell = indicator->m_Confidences.GetNthCell(1); cell;
       cell = cell->GetNextCell()) {
    // Inserts a new double for each level, at the end, so the order is kept and each list frees
    // only its own items.
    copy->InsertConfidence(*static_cast<double*>(cell->GetItem()));
  }
  return copy;
}

void MONTEIndicator::Free(void* indicator) { delete static_cast<MONTEIndicator*>(indicator); }

int MONTEIndicator::CompareByName(void* a, void* b) {
  // Gives 1 when only a is null, -1 when only b is null and 0 when both are.
  if (!a || !b) return (a ? -1 : 0) + (b ? 1 : 0);
  return static_cast<MONTEIndicator*>(a)->m_Name->Compare(*static_cast<MONTEIndicator*>(b)->m_Name);
}
