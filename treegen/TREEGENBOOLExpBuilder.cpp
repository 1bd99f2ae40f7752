// TREEGENBOOLExpBuilder: reachable states to Boolean equations, per model or per part.
// No formula is shared: every use of a gate is a reference object of its own, so the route can
// free each equation with its formula.
#include "treegen/TREEGENBOOLExpBuilder.h"

#include <string>

#include "gtscore/GTSEvent.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSVariable.h"
#include "gtsengine/GTSAssertionOptimizer.h"
#include "gtsengine/GTSExecutionContext.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "treegen/TREEGENBooleanEquation.h"
#include "treegen/TREEGENBooleanExpression.h"
#include "treegen/TREEGENComposedModel.h"
#include "treegen/TREEGENDomainBuilder.h"
#include "treegen/TREEGENFaultTreeTXTPrinter.h"
#include "treegen/TREEGENPart.h"
#include "treegen/TREEGENReachGraph.h"
#include "treegen/TREEGENReachGraphBuilder.h"
#include "treegen/TREEGENReachGraphVertexAttribute.h"
#include "treegen/TREEGENVariableDomain.h"
#include "utility/UTArray.h"
#include "utility/UTAVLTree.h"
#include "utility/UTBitSet.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"
#include "utility/UTVariant.h"

namespace {

// Codes 3 and 5 count as success next to 0. The state loops and the walk over the parts go on
// under them, while tests written as code != 0 in this file also stop on them.
bool IsSuccess(int code) { return code == 0 || code == 3 || code == 5; }

// Logging is optional: with a null writer both overloads do nothing, so callers may log without
// testing first.
void Write(UTTextWriter* writer, char const* text) {
  if (writer) writer->Write(UTString(text));
}

void Write(UTTextWriter* writer, int number) {
  if (writer) writer->Write(UTString::ToString(number));
}

// Finds the equation that defines a gate by searching with the gate itself as key. The result is
// null when the tree has no equation for it, which AddStateToValues turns into an error.
TREEGENBooleanEquation* EquationOf(TREEGENBooleanVariable& gate, UTAVLTree& equations) {
  return static_cast<TREEGENBooleanEquation*>(
      equations.LookForItem(TREEGENBooleanEquation::CompareToBooleanVariable, &gate));
}

// The leading 2 is the number of items that follow in the list constructor, so it must change if
// arguments are added.
TREEGENBooleanExpression* Or(TREEGENBooleanExpression* first, TREEGENBooleanExpression* second) {
  return new TREEGENBooleanOperator(TREEGENBooleanOperator::OR, new UTList(2, first, second));
}

}  // namespace

TREEGENBOOLExpBuilder::TREEGENBOOLExpBuilder(UTTextWriter* log) : _log(log), _andCounter(0) {}

TREEGENBOOLExpBuilder::~TREEGENBOOLExpBuilder() = default;

// Creates the gate together with its defining equation and registers the equation at once. The
// returned gate is meant to be wrapped in a new reference at each use, never placed in a formula
// directly.
TREEGENBooleanVariable* TREEGENBOOLExpBuilder::NewGate(char const* name,
                                                       TREEGENBooleanExpression* expression,
                                                       UTAVLTree& equations) {
  auto* gate = new TREEGENBooleanVariable(UTString(name));
  equations.InsertItem(new TREEGENBooleanEquation(gate, expression));
  return gate;
}

// Builds the name from the prefix and the counter, then advances the counter: "AND_" with counter
// 4 gives AND_4 and leaves 5. Names stay distinct only as long as the counter is not reset between
// calls that fill the same equations.
TREEGENBooleanVariable* TREEGENBOOLExpBuilder::NewGate(char const* prefix, int& counter,
                                                       TREEGENBooleanExpression* expression,
                                                       UTAVLTree& equations) {
  std::string name = prefix + std::to_string(counter++);
  return NewGate(name.c_str(), expression, equations);
}

// Turns one bit set into a product over the events, bit i standing for the event in cell i. The
// array must therefore follow the same order as the bits and have a cell for each of them.
int TREEGENBOOLExpBuilder::TransformABitSetToBooleanExpression(
    UTBitSet& set, UTArray& events, TREEGENBooleanExpression*& expression) {
  int size = set.GetBitNumber();
  // All cells are checked before anything is allocated, so a missing event returns 1 with the
  // expression untouched and nothing to free. The check also applies to a set with no bit on.
  for (int i = 0; i < size; ++i) {
    if (!events.GetCell(i)) return 1;
  }
  // A set with no bit on gives the constant true, not a product of literals. Since this test comes
  // first, the one-bit case below can only meet a bit that is on, hence its fixed false flag.
  if (set.IsZero()) {
    expression = new TREEGENBooleanConstant(true);
    return 0;
  }
  if (size == 1) {
    expression = new TREEGENBooleanLiteral(*static_cast<GTSEvent*>(events.GetCell(0)), false);
    return 0;
  }
  UTList* literals = new UTList();
  for (int i = 0; i < size; ++i) {
    // Each event gets a literal, whether its bit is on or off; the flag is true for a bit that is
    // off. Bits 1, 0, 1 over events a, b, c give a with false, b with true and c with false.
    literals->InsertItemLast(
        new TREEGENBooleanLiteral(*static_cast<GTSEvent*>(events.GetCell(i)), !set.Test(i)));
  }
  expression = new TREEGENBooleanOperator(TREEGENBooleanOperator::AND, literals);
  return 0;
}

// Defines one gate for a state from its bit sets. An empty list is not an error: the result is 0
// with a null gate, so callers must test the gate as well as the code.
int TREEGENBOOLExpBuilder::TransformAListOfBitSetsToBooleanExpression(
    UTList& sets, UTArray& events, TREEGENBooleanVariable*& gate, UTAVLTree& equations) {
  gate = nullptr;
  if (sets.IsEmpty()) return 0;
  TREEGENBooleanExpression* expression = nullptr;
  // A single set becomes the gate's own expression, which avoids an OR with one argument and an
  // extra gate in between.
  if (sets.GetItemNumber() == 1) {
    int code = TransformABitSetToBooleanExpression(*static_cast<UTBitSet*>(sets.GetFirstItem()),
                                                   events, expression);
    if (code != 0) return code;
  } else {
    UTList* references = new UTList();
    for (UTListCell* cell = sets.GetNthCell(1); cell; cell = cell->GetNextCell()) {
      TREEGENBooleanExpression* product = nullptr;
      int code = TransformABitSetToBooleanExpression(*static_cast<UTBitSet*>(cell->GetItem()),
                                                     events, product);
      if (code != 0) {
        // Only the references are freed here, as no expression owns them yet. The gates they point
        // to were already registered with their equations and remain in the tree.
        references->DeleteWithItems(TREEGENBooleanExpression::Free);
        return code;
      }
      references->InsertItemLast(
          new TREEGENBooleanVariableReference(*NewGate("AND_", _andCounter, product, equations)));
    }
    expression = new TREEGENBooleanOperator(TREEGENBooleanOperator::OR, references);
  }
  // The state's gate takes its number after those of its products, and its name starts with "AND_"
  // even when its expression is an OR.
  gate = NewGate("AND_", _andCounter, expression, equations);
  return 0;
}

// Adds the state's gate as one more alternative to the gate of each value that the state gives to
// a variable. After all states, the gate of a value is the disjunction of the states where the
// variable holds it.
int TREEGENBOOLExpBuilder::AddStateToValues(TREEGENBooleanVariable& stateGate,
                                            GTSAbstractModel* part, GTSExecutionContext& context,
                                            UTArray& variables, UTAVLTree& domains,
                                            UTAVLTree& equations) {
  int slots = context.GetItemNumber();
  for (int i = 0; i < slots; ++i) {
    // A part numbers its variables locally, while the array is indexed by the identifiers
    // GetVariableID returns. If slot 0 maps to identifier 7, the variable comes from cell 7 but
    // its value is still read from slot 0. Without a part the two numbers coincide.
    int identifier = part ? static_cast<TREEGENPart*>(part)->GetVariableID(i) : i;
    GTSVariable* variable = static_cast<GTSVariable*>(variables.GetCell(identifier));
    if (!variable) continue;
    auto* domain = static_cast<TREEGENVariableDomain*>(
        domains.LookForItem(TREEGENVariableDomain::CompareToVariable, variable));
    if (!domain) {
      domain = new TREEGENVariableDomain(*variable);
      domains.InsertItem(domain);
    }
    UTVariant value;
    context.GetValue(i, value);
    TREEGENBooleanVariable* gate = nullptr;
    domain->GetEventEquation(value, gate);
    // A new reference is made for each variable, even though they all name the same state gate,
    // because each formula is freed with its own equation.
    auto* reference = new TREEGENBooleanVariableReference(stateGate);
    // First state seen with this value: the gate is named after variable and value, such as
    // x_true, and defined as the bare reference. No OR is built until a second state arrives.
    if (!gate) {
      std::string name = std::string(variable->GetName().ToCString()) + "_" +
                         value.ToString().ToCString();
      domain->SetEventEquation(value, *NewGate(name.c_str(), reference, equations));
      continue;
    }
    TREEGENBooleanEquation* equation = EquationOf(*gate, equations);
    if (!equation) {
      // The reference has not been handed to any formula yet, so it must be released before
      // leaving.
      delete reference;
      return 1;
    }
    TREEGENBooleanExpression* old = equation->GetExpression();
    // An expression with an argument list is extended in place; one without is wrapped in a new
    // OR. With states AND_0, AND_1 and AND_2, x_true goes from AND_0 to OR(AND_0, AND_1), and the
    // third is appended to that same list, keeping the formula flat.
    if (old && old->GetArguments()) {
      old->GetArguments()->InsertItemLast(reference);
    } else {
      equation->SetExpression(Or(old, reference));
    }
  }
  return 0;
}

int TREEGENBOOLExpBuilder::GenerateModelBooleanEquations(UTAVLTree& stateAttributes,
                                                         UTArray& events, UTArray& variables,
                                                         UTAVLTree& domains,
                                                         UTAVLTree& equations) {
  int code = 0;
  UTAVLTreeCursor states(stateAttributes);
  for (states.ResetOnFirstItem(); !states.IsAfterLastItem() && IsSuccess(code);
       states.Increment()) {
    auto* state = static_cast<TREEGENReachGraphVertexAttribute*>(states.GetItem());
    // Immediate states add nothing to the values; only the remaining states define gates.
    if (state->IsImmidiate()) continue;
    UTList sets;
    state->GetBitSetsAsAList(sets);
    TREEGENBooleanVariable* gate = nullptr;
    code = TransformAListOfBitSetsToBooleanExpression(sets, events, gate, equations);
    // A state without bit sets has a null gate and is passed over. An error also reaches this
    // continue, and the loop condition then ends the walk with the code kept.
    if (code != 0 || !gate) continue;
    code = AddStateToValues(*gate, nullptr, *state->GetExecutionContext(), variables, domains,
                            equations);
  }
  return code;
}

// Same walk as for a whole model, but the bits are read against the part's own event array and the
// part is passed on so that its slots can be mapped to model-wide variables.
int TREEGENBOOLExpBuilder::GeneratePartBooleanEquations(TREEGENPart& part,
                                                        UTAVLTree& stateAttributes,
                                                        UTArray& variables, UTAVLTree& domains,
                                                        UTAVLTree& equations) {
  int code = 0;
  UTAVLTreeCursor states(stateAttributes);
  for (states.ResetOnFirstItem(); !states.IsAfterLastItem() && IsSuccess(code);
       states.Increment()) {
    auto* state = static_cast<TREEGENReachGraphVertexAttribute*>(states.GetItem());
    if (state->IsImmidiate()) continue;
    UTList sets;
    state->GetBitSetsAsAList(sets);
    TREEGENBooleanVariable* gate = nullptr;
    code = TransformAListOfBitSetsToBooleanExpression(sets, *part.GetArrayOfEvents(), gate,
                                                      equations);
    if (code != 0 || !gate) continue;
    code = AddStateToValues(*gate, &part, *state->GetExecutionContext(), variables, domains,
                            equations);
  }
  return code;
}

int TREEGENBOOLExpBuilder::CompileGTSIntoBooleanEquations(GTSModel& model, UTAVLTree& domains,
                                                          UTAVLTree& equations) {
  // Gate numbering restarts for each compilation, so the equations passed in should not already
  // hold numbered gates from an earlier one.
  _andCounter = 0;
  GTSAssertionOptimizer optimizer;
  optimizer.Optimize(model);
  TREEGENReachGraph* graph = nullptr;
  TREEGENReachGraphBuilder explorer;
  int code = explorer.ExploreAndDecorate(model, graph);
  if (code != 0) return code;
  if (_log) {
    Write(_log, "  Generate Reach graph ...\n\n  Number of states: ");
    Write(_log, graph->GetVertexNumber());
    Write(_log, "\n  Number of transitions: ");
    Write(_log, graph->GetEdgeNumber());
    Write(_log, "\n\n");
  }
  // The table comes from the graph builder's own function, so that cell i matches bit i of the
  // states' sets. It is owned here and deleted below, after the equations are made.
  UTArray* events = TREEGENReachGraphBuilder::NewEventTable(model);
  UTArray* variables = model.GetVariablesAsArray();
  code = variables ? GenerateModelBooleanEquations(*graph->GetVertexAttributes(), *events,
                                                   *variables, domains, equations)
                   : 1;
  delete events;
  delete graph;
  return code;
}

// Compiles one part into the shared trees. The gate counter is deliberately left alone, as parts
// compiled in turn put their equations in the same tree and their numbered gates must not collide.
int TREEGENBOOLExpBuilder::CompilePartIntoBooleanEquations(TREEGENPart& part, UTArray& variables,
                                                           UTAVLTree& domains,
                                                           UTAVLTree& equations) {
  // Snapshots taken before the part adds anything; the log subtracts them to show only this part's
  // domains and equations.
  UTAVLTree* domainsBefore = domains.Copy();
  UTAVLTree* equationsBefore = equations.Copy();
  // An event shared with a part created later carries that part's identifier.
  part.RestoreIdentifiers();
  TREEGENReachGraph* graph = nullptr;
  TREEGENReachGraphBuilder explorer;
  int code = explorer.ExploreAndDecorate(part, graph);
  if (code == 0) {
    code = GeneratePartBooleanEquations(part, *graph->GetVertexAttributes(), variables, domains,
                                        equations);
  }
  if (code == 0 && _log) {
    UTAVLTree* newDomains = domains.BuildDifference(*domainsBefore);
    UTAVLTree* newEquations = equations.BuildDifference(*equationsBefore);
    Write(_log, "  Compile part...\n    Number of basic events : ");
    Write(_log, part.GetArrayOfEvents()->GetItemNumber());
    Write(_log, ".\n    Number of variables : ");
    Write(_log, domains.GetItemNumber());
    Write(_log, ".\n    Generated Reachability Graph : \n");
    graph->Dump(*part.GetArrayOfEvents(), *_log);
    Write(_log, "    Print domains : \n");
    PrintDomains(*newDomains, *_log);
    Write(_log, "    Number of generated equations : ");
    Write(_log, newEquations->GetItemNumber());
    Write(_log, ".\n");
    TREEGENFaultTreeTXTPrinter printer;
    // The printer's code replaces the compilation's, so with a log a printing failure is returned
    // as the failure of the part.
    code = printer.PrintFaultTree(*newEquations, *_log);
    delete newDomains;
    delete newEquations;
  }
  delete graph;
  delete domainsBefore;
  delete equationsBefore;
  return code;
}

int TREEGENBOOLExpBuilder::CompileComposedModelIntoBoolExpressions(TREEGENComposedModel& composed,
                                                                   UTAVLTree& domains,
                                                                   UTAVLTree& equations) {
  // Reset once for all parts, so that numbering runs on from one part to the next.
  _andCounter = 0;
  UTArray* variables = composed.GetArrayOfVariables();
  UTArray* parts = composed.GetParts();
  if (!variables || !parts) return 0;
  int code = 0;
  for (int i = 0; i < parts->GetSize(); ++i) {
    TREEGENPart* part = static_cast<TREEGENPart*>(parts->GetCell(i));
    if (!part) continue;
    code = CompilePartIntoBooleanEquations(*part, *variables, domains, equations);
    if (!IsSuccess(code)) return code;
  }
  if (_log) {
    TREEGENFaultTreeTXTPrinter printer;
    code = printer.PrintFaultTree(equations, *_log);
  }
  GTSModel* glue = composed.GetGlue();
  if (!glue) return code;
  // Parts are compiled under their own identifiers. The glue needs the composed model's numbering
  // again, since its context has one slot per variable of that whole model.
  composed.ResetVariablesID();
  GTSInstruction* glueAssertion = glue->GetInitialisations();
  if (!glueAssertion) return 0;
  GTSInterpretationContext context(composed.GetVariableNumber());
  // The glue's domains are collected apart, so that they join the shared tree only if its
  // compilation succeeds.
  UTAVLTree glueDomains(TREEGENVariableDomain::CompareByVariable);
  TREEGENDomainBuilder builder;
  int varCounter = 0;
  code = builder.CompileAssertionToBooleanEquations(*glueAssertion, context, domains, glueDomains,
                                                    equations, varCounter);
  UTAVLTreeCursor cursor(glueDomains);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    // An entry already in the shared tree is neither inserted twice nor freed. The others change
    // hands here: on success the shared tree receives them, on failure they are deleted, as
    // nothing else would hold them.
    if (domains.Contains(cursor.GetItem())) continue;
    if (IsSuccess(code)) {
      domains.InsertItem(cursor.GetItem());
    } else {
      delete static_cast<TREEGENVariableDomain*>(cursor.GetItem());
    }
  }
  if (_log) PrintDomains(domains, *_log);
  return code;
}

void TREEGENBOOLExpBuilder::PrintDomains(UTAVLTree& domains, UTTextWriter& writer) {
  UTAVLTreeCursor cursor(domains);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    auto* domain = static_cast<TREEGENVariableDomain*>(cursor.GetItem());
    writer.Write(UTString("Domain: VarName = "));
    writer.Write(domain->GetVariable()->GetName());
    writer.Write(UTString("\n  Values: \n"));
    UTAVLTreeCursor values(*domain->GetValues());
    for (values.ResetOnFirstItem(); !values.IsAfterLastItem(); values.Increment()) {
      UTVariant* value = static_cast<UTVariant*>(values.GetItem());
      writer.Write(value->ToString());
      writer.Write(UTString(" : "));
      TREEGENBooleanVariable* gate = nullptr;
      domain->GetEventEquation(*value, gate);
      // A value without gate still gets its line, with nothing after the colon.
      if (gate) writer.Write(gate->GetName());
      writer.Write(UTString("\n"));
    }
  }
}
