// Tests of fixpoint iteration: the sweep that evaluates only the assignments whose read variables
// changed gives the values, codes and messages of the sweep over every assignment in each pass.
#include "gtsengine/GTSExecutionUnit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gtscore/GTSParameter.h"
#include "gtscore/GTSParameterReference.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "gtsengine/GTSStepperErrorMessenger.h"
#include "tests/gtsengine/GTSEngineTestSupport.h"

using namespace enginetest;

namespace {

using O = GTSOperator;

// What one run leaves behind: its code, every message and trace line, and every value.
struct Outcome {
  int code = 0;
  std::string text;
  std::string values;
};

// The type number goes before each value, so two runs that end with an integer and a real, or with
// a nil and a symbol, differ here even where both print alike. Slots are written in index order,
// which makes the whole string comparable with one EXPECT_EQ.
std::string Values(GTSInterpretationContext& context) {
  std::string text;
  for (int i = 0; i < context.GetItemNumber(); ++i) {
    UTVariant value;
    context.GetValue(i, value);
    text += std::to_string(static_cast<int>(value.GetType())) + ":" +
            value.ToString().ToCString() + " ";
  }
  return text;
}

// Chooses the method of the unit that RunWith calls: Propagate for Assertion,
// ExecuteInitialStatements for Initial, Update for Action.
enum class Entry { Assertion, Initial, Action };

// Runs the instruction through one entry point on fresh contexts, with the given sweep.
Outcome RunWith(GTSInstruction& instruction, Entry entry, bool fullSweep,
            std::vector<UTVariant> const& defaults, std::vector<UTVariant> const& state) {
  Outcome outcome;
  StringWriter writer;
  // The messenger is reached through static functions, so it must be set up before the unit runs
  // and taken down while writer still exists. The trace goes through it too, which is how the
  // order of computations gets into the outcome.
  GTSStepperErrorMessenger::SetUp(&writer);
  GTSExecutionUnit::SetFullSweep(fullSweep);
  // The defaults fix the number of slots, so state needs at least as many entries. Slot i belongs
  // to the variable with id i.
  int const n = static_cast<int>(defaults.size());
  GTSInterpretationContext D(n);
  GTSInterpretationContext W(n);
  for (int i = 0; i < n; ++i) {
    D.SetValue(i, defaults[i]);
    W.SetValue(i, state[i]);
  }
  {
    GTSExecutionUnit unit;
    if (entry == Entry::Assertion) outcome.code = unit.Propagate(instruction, D, W);
    if (entry == Entry::Initial) outcome.code = unit.ExecuteInitialStatements(instruction, D, W);
    if (entry == Entry::Action) {
      // Update reads one context and writes another. The clone keeps the values from before the
      // firing while W changes, and the caller has to delete it.
      GTSInterpretationContext* snapshot = nullptr;
      W.Clone(snapshot);
      outcome.code = unit.Update(instruction, *snapshot, W);
      delete snapshot;
    }
  }
  // The sweep is a static setting that outlives the unit. Without this line a run with the full
  // sweep would leave it on for the tests that follow.
  GTSExecutionUnit::SetFullSweep(false);
  GTSStepperErrorMessenger::TearDown();
  outcome.text = writer.text;
  outcome.values = Values(W);
  return outcome;
}

// Runs the same instruction once with each sweep. RunWith builds its contexts anew from defaults
// and state, so nothing computed by the first run reaches the second. The optional trace receives
// the text of the full sweep, which equals the other text when the expectations hold.
void ExpectSameOutcome(GTSInstruction& instruction, Entry entry,
                       std::vector<UTVariant> const& defaults,
                       std::vector<UTVariant> const& state, std::string* trace = nullptr) {
  Outcome full = RunWith(instruction, entry, true, defaults, state);
  Outcome changed = RunWith(instruction, entry, false, defaults, state);
  EXPECT_EQ(full.code, changed.code);
  EXPECT_EQ(full.text, changed.text);
  EXPECT_EQ(full.values, changed.values);
  if (trace) *trace = full.text;
}

// Random assertions over a few integer variables: sums, conditionals, comparisons, counts,
// Real() (a value even from nil, so later passes can contradict it), reads through parameters,
// conditional assignments and variables assigned twice.
class RandomAssertion {
public:
  RandomAssertion(unsigned seed, VariableSet& variables, GTSInstructionManager& manager)
      : m_Random(seed), m_Manager(manager) {
    // Three to eight variables. Each one adds an entry to defaults and to state in the same step,
    // so the position in these vectors equals the variable's id as long as the VariableSet was
    // empty at the start.
    int const count = 3 + Pick(6);
    for (int i = 0; i < count; ++i) {
      std::string name = "v" + std::to_string(i);
      UTVariant reset(Pick(3));
      m_Variables.push_back(variables.Add(name.c_str(), false, &reset));
      defaults.push_back(reset);
      // About one variable in three starts as nil, the others with 0, 1 or 2. The starting value
      // is drawn apart from the default, so the two often differ.
      state.push_back(Pick(3) == 0 ? UTVariant() : UTVariant(Pick(3)));
    }
    // Zero to two parameters. The expression is built before the parameter joins m_Parameters, so
    // p1 may refer to p0 but no parameter can refer to itself or to a later one, and no cycle
    // arises.
    for (int i = Pick(3); i > 0; --i) {
      std::string name = "p" + std::to_string(m_Parameters.size());
      m_Parameters.emplace_back(new GTSParameter(UTString(name.c_str()), Expression(1)));
    }
  }
  // Only the parameters are freed here; the variables are deleted by the VariableSet that made
  // them.
  ~RandomAssertion() {
    for (GTSParameter* parameter : m_Parameters) delete parameter;
  }

  GTSInstruction* FixPoint() {
    std::vector<GTSInstruction*> items;
    // Two to ten instructions. Targets are drawn with repetition, so one variable may be assigned
    // several times and another not at all.
    for (int i = 2 + Pick(9); i > 0; --i) {
      GTSVariable* target = m_Variables[Pick(static_cast<int>(m_Variables.size()))];
      if (Pick(4) == 0) {
        items.push_back(m_Manager.CreateConditionalAssignment(
            new GTSVariableReference(*target), Op(O::Lt, {Expression(1), Expression(1)}),
            Expression(2)));
      } else {
        items.push_back(Assign(m_Manager, target, Expression(2)));
      }
    }
    return m_Manager.CreateFixPoint(ListOf(items));
  }

  std::vector<UTVariant> defaults;
  std::vector<UTVariant> state;

private:
  // Gives 0 to bound - 1; bound must be positive, since a remainder by zero is undefined. The C++
  // standard fixes the output of mt19937, so taking the remainder yields the same draws with every
  // standard library, which it does not promise for its distributions.
  int Pick(int bound) { return static_cast<int>(m_Random() % static_cast<std::uint32_t>(bound)); }

  GTSExpression* Expression(int depth) {
    // At depth 0 only the two leaf cases remain, which ends the recursion. One unit of depth can
    // add two levels of operators, as ite over eq does, so Expression(2) nests at most four
    // operators.
    int const kinds = depth > 0 ? 8 : 2;
    switch (Pick(kinds)) {
      case 0: return Const(UTVariant(Pick(3)));
      case 1: return Ref(m_Variables[Pick(static_cast<int>(m_Variables.size()))]);
      case 2: return Op(O::Add, {Expression(depth - 1), Expression(depth - 1)});
      case 3:
        return Op(O::Ite, {Op(O::Eq, {Expression(depth - 1), Expression(depth - 1)}),
                           Expression(depth - 1), Expression(depth - 1)});
      case 4: return Op(O::Real, {Expression(depth - 1)});
      case 5:
        // Count fails with code 1 on an argument that is neither Boolean nor nil. Both arguments
        // are therefore comparisons, which give a Boolean or nil.
        return Op(O::Count, {Op(O::Geq, {Expression(depth - 1), Const(UTVariant(1))}),
                             Op(O::Df, {Expression(depth - 1), Const(UTVariant(0))})});
      case 6:
        // The list is empty while the constructor builds the first parameter, and stays empty when
        // none was drawn; the first variable then takes the place.
        if (!m_Parameters.empty()) {
          return new GTSParameterReference(
              *m_Parameters[Pick(static_cast<int>(m_Parameters.size()))]);
        }
        return Ref(m_Variables[0]);
      default: return Ref(m_Variables[Pick(static_cast<int>(m_Variables.size()))]);
    }
  }

  std::mt19937 m_Random;
  GTSInstructionManager& m_Manager;
  std::vector<GTSVariable*> m_Variables;
  std::vector<GTSParameter*> m_Parameters;
};

int Occurrences(std::string const& text, std::string const& part) {
  int count = 0;
  // The search resumes one character after the last match, so overlapping matches count too.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace

TEST(GTSExecutionUnitFixPoint, RandomAssertionsMatchTheFullSweep) {
  // Totals over 1600 comparisons, 400 seeds with four cases each. They guard against a generator
  // that drifts towards assertions where nothing happens and both sweeps agree trivially.
  int errors = 0, checks = 0, traced = 0;
  for (unsigned seed = 0; seed < 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    GTSInstructionManager manager;
    VariableSet variables;
    RandomAssertion random(seed, variables, manager);
    GTSInstruction* fixpoint = random.FixPoint();
    // Two fixpoints and an assignment in one block share the pending variables.
    GTSInstruction* second = random.FixPoint();
    // The block holds the same fixpoint object as the cases before it, so one instruction is run
    // both alone and as the first part of a block.
    GTSInstruction* block = manager.CreateBlock(ListOf({fixpoint, second}));
    struct Case {
      char const* name;
      GTSInstruction* instruction;
      Entry entry;
    } cases[] = {{"assertion", fixpoint, Entry::Assertion},
                 {"initial instruction", fixpoint, Entry::Initial},
                 {"action reading the state before the firing", fixpoint, Entry::Action},
                 {"block of two fixpoints", block, Entry::Assertion}};
    for (Case const& c : cases) {
      SCOPED_TRACE(c.name);
      std::string trace;
      ExpectSameOutcome(*c.instruction, c.entry, random.defaults, random.state, &trace);
      errors += Occurrences(trace, "Error in model");
      checks += Occurrences(trace, "Check reset values");
      traced += Occurrences(trace, " <- ");
    }
  }
  // The cases reach the model errors, the defaults with their check, and many computations.
  EXPECT_GT(errors, 50);
  EXPECT_GT(checks, 50);
  EXPECT_GT(traced, 1000);
}

TEST(GTSExecutionUnitFixPoint, ChainsInEitherOrderComputeOneLinkPerPass) {
  // v0 := 1 and v(i) := v(i - 1) + 1, listed with the flow, against it, or in a scrambled
  // order; a broken chain (one link reading a variable nothing assigns) leaves the rest to
  // their defaults and the check then reports the first contradiction.
  struct Case {
    char const* name;
    std::vector<int> order;
    bool broken;
    int code;
  } cases[] = {{"with the flow", {0, 1, 2, 3, 4, 5}, false, 0},
               {"against the flow", {5, 4, 3, 2, 1, 0}, false, 0},
               {"scrambled", {3, 0, 5, 1, 4, 2}, false, 0},
               {"broken against the flow", {5, 4, 3, 2, 1, 0}, true, 1}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    GTSInstructionManager manager;
    VariableSet variables;
    UTVariant zero(0);
    std::vector<GTSVariable*> chain;
    for (int i = 0; i < 6; ++i) {
      chain.push_back(variables.Add(("v" + std::to_string(i)).c_str(), false, &zero));
    }
    GTSVariable* loose = variables.Add("loose", false, &zero);
    std::vector<GTSInstruction*> items;
    for (int i : c.order) {
      // Link 0 reads nothing and starts the chain. In the broken case link 3 reads loose, which
      // stays nil, so v3, v4 and v5 cannot be computed.
      GTSVariable* from = i == 0 ? nullptr : (c.broken && i == 3) ? loose : chain[i - 1];
      GTSExpression* value =
          from ? Op(O::Add, {Ref(from), Const(UTVariant(1))}) : Const(UTVariant(1));
      items.push_back(Assign(manager, chain[i], value));
    }
    GTSInstruction* fixpoint = manager.CreateFixPoint(ListOf(items));
    // Seven slots: six links with ids 0 to 5, and loose with id 6.
    std::vector<UTVariant> defaults(7, zero);
    std::vector<UTVariant> state(7, UTVariant());
    Outcome full = RunWith(*fixpoint, Entry::Assertion, true, defaults, state);
    Outcome changed = RunWith(*fixpoint, Entry::Assertion, false, defaults, state);
    EXPECT_EQ(c.code, changed.code);
    EXPECT_EQ(full.code, changed.code);
    EXPECT_EQ(full.text, changed.text);
    EXPECT_EQ(full.values, changed.values);
    if (!c.broken) {
      // The trace computes v0 to v5 in chain order whatever the listing.
      size_t at = 0;
      // Each search starts where the previous line was found, so the lines v0 <- 1, v1 <- 2 up to
      // v5 <- 6 must appear in this order. The space at the end of the pattern keeps 1 from
      // matching the start of a longer number.
      for (int i = 0; i < 6; ++i) {
        std::string line = "  v" + std::to_string(i) + " <- " + std::to_string(i + 1) + " ";
        size_t found = changed.text.find(line, at);
        ASSERT_NE(std::string::npos, found) << line << changed.text;
        at = found;
      }
    } else {
      // v3, v4 and v5 take their default 0. The check follows the listing, where v5 comes first,
      // and v4 + 1 = 1 contradicts its 0.
      EXPECT_NE(std::string::npos,
                changed.text.find("  Error in model: evaluated variable v5 = 0 receives a "
                                  "different value 1.\n"))
          << changed.text;
    }
  }
}

TEST(GTSExecutionUnitFixPoint, CompositionInsideAFixpointIsReportedByEitherSweep) {
  GTSInstructionManager manager;
  VariableSet variables;
  UTVariant zero(0);
  GTSVariable* a = variables.Add("a", false, &zero);
  GTSVariable* b = variables.Add("b", false, &zero);
  GTSInstruction* inner = manager.CreateBlock(ListOf({Assign(manager, b, Const(UTVariant(2)))}));
  GTSInstruction* fixpoint =
      manager.CreateFixPoint(ListOf({Assign(manager, a, Ref(b)), inner}));
  std::vector<UTVariant> defaults(2, zero), state(2, UTVariant());
  std::string trace;
  // The code itself is not fixed here, only that both sweeps give the same one.
  ExpectSameOutcome(*fixpoint, Entry::Assertion, defaults, state, &trace);
  EXPECT_NE(std::string::npos,
            trace.find("  Error in model: composition or fixpoint inside a fixpoint detected.\n"))
      << trace;
}
