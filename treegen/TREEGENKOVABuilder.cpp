// TREEGENKOVABuilder: reachable states to sums of products, per model or per part, then the
// glue and the minimisation.
#include "treegen/TREEGENKOVABuilder.h"

#include <string>

#include "gtscore/GTSEvent.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSVariable.h"
#include "gtsengine/GTSAssertionOptimizer.h"
#include "gtsengine/GTSExecutionContext.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "treegen/TREEGENAssertionCompiler.h"
#include "treegen/TREEGENComposedModel.h"
#include "treegen/TREEGENPart.h"
#include "treegen/TREEGENReachGraph.h"
#include "treegen/TREEGENReachGraphBuilder.h"
#include "treegen/TREEGENReachGraphVertexAttribute.h"
#include "treegen/TREEGENVariableKOVA.h"
#include "treegen/kova/KOVAConstant.h"
#include "treegen/kova/KOVADomain.h"
#include "treegen/kova/KOVAFactory.h"
#include "treegen/kova/KOVAHandle.h"
#include "treegen/kova/KOVAVariable.h"
#include "utility/UTArray.h"
#include "utility/UTAVLTree.h"
#include "utility/UTBitSet.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"
#include "utility/UTVariant.h"

namespace {

// Builds, for each value of each variable, a sum of products over events telling when the variable
// holds that value. Exploration yields states, the event sets of each stable state become one sum,
// and that sum is united into the entry of every variable for the value it has there.
// CompileGTSIntoKOVA does this for a whole model; CompileComposedModelIntoKOVA does it part by
// part, then compiles the glue over the parts' results. Both set _extended and restart
// _sumCounter, which the transform methods read, so a direct call to CompilePartIntoKOVA works
// with the values left by the previous run.
bool IsSuccess(int code) { return code == 0 || code == 3 || code == 5; }

void Write(UTTextWriter* writer, char const* text) {
  if (writer) writer->Write(UTString(text));
}

void Write(UTTextWriter* writer, int number) {
  if (writer) writer->Write(UTString::ToString(number));
}

}  // namespace

TREEGENKOVABuilder::TREEGENKOVABuilder(UTTextWriter* log, UTMap* map)
    : _log(log), _map(map), _extended(false), _domains(nullptr), _sumCounter(0) {}

TREEGENKOVABuilder::~TREEGENKOVABuilder() = default;

// Bit i stands for cell i of the table, and events outside the set are written as false rather
// than left out. With events [a, b, c] and bits 0 and 2 set, the product says a true, b false, c
// true.
int TREEGENKOVABuilder::TransformABitSetIntoKOVA(UTBitSet& set, UTArray& events,
                                                 KOVAFactory& factory, KOVAHandle& product) {
  KOVADomain* boolean = factory.LookForDomain("Boolean");
  // The domain is made once per factory and found by name afterwards. Both constants go in before
  // Terminate closes it.
  if (!boolean) {
    boolean = factory.NewDomain("Boolean");
    factory.InsertConstantInDomain(factory.NewConstant(false), boolean);
    factory.InsertConstantInDomain(factory.NewConstant(true), boolean);
    boolean->Terminate();
  }
  KOVAConstant* yes = factory.NewConstant(true);
  KOVAConstant* no = factory.NewConstant(false);
  int size = set.GetBitNumber();
  for (int i = 0; i < size; ++i) {
    GTSEvent* event = static_cast<GTSEvent*>(events.GetCell(i));
    // Ends with the product only partly filled, so the caller must give up the sum on this code.
    if (!event) return 1;
    KOVAVariable* variable =
        factory.NewEventVariable(event, event->GetName().ToCString(), boolean);
    factory.SetValueOfVariableInProduct(variable, set.Test(i) ? yes : no, &product);
  }
  return 0;
}

// Makes one product per set. Over events [a, b], the sets {} and {a} give "true or (a and not b)";
// in the extended form they give "(not a and not b) or (a and not b)". An empty list leaves a sum
// without products and the code 0.
int TREEGENKOVABuilder::TransformAListOfBitSetsIntoKOVA(UTList& eventSets, UTArray& events,
                                                        KOVAFactory& factory, KOVAHandle*& sum) {
  // The counter keeps names distinct within a run: SUM_0, SUM_1 and so on.
  std::string name = "SUM_" + std::to_string(_sumCounter++);
  sum = factory.NewSumOfProducts(name.c_str());
  int code = 0;
  for (UTListCell* cell = eventSets.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTBitSet* set = static_cast<UTBitSet*>(cell->GetItem());
    KOVAHandle* product = factory.NewProduct(nullptr);
    if (!product) return 2;
    // The empty set of the initial state is the empty product (true) unless the extended form
    // asks for every event negated.
    if (_extended || !set->IsZero()) {
      code = TransformABitSetIntoKOVA(*set, events, factory, *product);
      if (code != 0) return code;
    }
    factory.InsertProductInSumOfProducts(product, sum);
  }
  return code;
}

// Entries are looked up by variable, so successive calls for several parts fill the same tree. If
// x is 1 in one stable state and 2 in two others, its entry gets the first state's sum for 1 and
// the union of the other two sums for 2.
int TREEGENKOVABuilder::GeneratePartBooleanEquations(GTSAbstractModel& model,
                                                     UTAVLTree& stateAttributes, UTArray& events,
                                                     UTArray*, UTAVLTree& results,
                                                     KOVAFactory& factory) {
  int code = 0;
  UTAVLTreeCursor states(stateAttributes);
  for (states.ResetOnFirstItem(); !states.IsAfterLastItem(); states.Increment()) {
    auto* state = static_cast<TREEGENReachGraphVertexAttribute*>(states.GetItem());
    // Transient states hold no value the system rests in.
    if (state->IsImmidiate()) continue;
    UTList sets;
    state->GetBitSetsAsAList(sets);
    KOVAHandle* sum = nullptr;
    code = TransformAListOfBitSetsIntoKOVA(sets, events, factory, sum);
    if (code != 0) return code;
    GTSExecutionContext* context = state->GetExecutionContext();
    int slots = context->GetItemNumber();
    for (int i = 0; i < slots; ++i) {
      // The slot number serves both as index in the state's context and as variable identifier in
      // the model, so the model must carry the identifiers it was explored under. Slots without a
      // variable are skipped.
      GTSVariable* variable = model.GetVariable(i);
      if (!variable) continue;
      auto* entry = static_cast<TREEGENVariableKOVA*>(
          results.LookForItem(TREEGENVariableKOVA::CompareToVariable, variable));
      if (!entry) {
        entry = new TREEGENVariableKOVA(*variable);
        results.InsertItem(entry);
      }
      UTVariant value;
      context->GetValue(i, value);
      KOVAHandle* handle = nullptr;
      entry->GetSumOfProducts(value, handle);
      if (handle) {
        // The union is written back into the handle the entry already holds, so the entry needs no
        // update.
        factory.ComputeUnion(handle, sum, handle);
      } else {
        std::string name = std::string(variable->GetName().ToCString()) + "_" +
                           value.ToString().ToCString();
        // Each entry gets a handle of its own on the state's root. Since later unions overwrite an
        // entry's handle, sharing the state's sum itself would let one variable's union change the
        // others. A variable x with value text 2 names it "x_2".
        entry->SetSumOfProducts(value, *factory.NewHandle(sum->GetRootNode(), name.c_str()));
      }
    }
  }
  return code;
}

// Replaces each sum in its entry by a reduced one. It can run again on entries already reduced, as
// happens with those the glue takes over from the parts.
int TREEGENKOVABuilder::MinimizeKOVAForVariables(UTAVLTree& results, KOVAFactory& factory,
                                                 bool primeImplicants) {
  int code = 0;
  UTAVLTreeCursor entries(results);
  for (entries.ResetOnFirstItem(); !entries.IsAfterLastItem(); entries.Increment()) {
    auto* entry = static_cast<TREEGENVariableKOVA*>(entries.GetItem());
    UTAVLTreeCursor values(*entry->GetValues());
    for (values.ResetOnFirstItem(); !values.IsAfterLastItem(); values.Increment()) {
      UTVariant* value = static_cast<UTVariant*>(values.GetItem());
      KOVAHandle* handle = nullptr;
      entry->GetSumOfProducts(*value, handle);
      if (!handle) continue;
      // The new sum takes the old name, so what is printed or looked up by name stays the same
      // after the reduction.
      KOVAHandle* minimised = factory.NewSumOfProducts(handle->GetName());
      if (!minimised) return 1;
      // Prime implicants are the products from which no literal can be dropped: "(a and b) or (a
      // and not b)" has the single one a.
      if (primeImplicants) {
        factory.ComputePrimeImplicants(handle, minimised);
      } else {
        factory.Minimize(handle, minimised);
      }
      entry->SetSumOfProducts(*value, *minimised);
    }
  }
  return code;
}

void TREEGENKOVABuilder::PrintDomains(UTAVLTree& results, UTTextWriter& writer) {
  UTAVLTreeCursor entries(results);
  for (entries.ResetOnFirstItem(); !entries.IsAfterLastItem(); entries.Increment()) {
    auto* entry = static_cast<TREEGENVariableKOVA*>(entries.GetItem());
    writer.Write(UTString("Domain: VarName = "));
    writer.Write(entry->GetVariable()->GetName());
    writer.Write(UTString("\n  Values: \n"));
    UTAVLTreeCursor values(*entry->GetValues());
    for (values.ResetOnFirstItem(); !values.IsAfterLastItem(); values.Increment()) {
      UTVariant* value = static_cast<UTVariant*>(values.GetItem());
      writer.Write(value->ToString());
      writer.Write(UTString(" : "));
      KOVAHandle* handle = nullptr;
      entry->GetSumOfProducts(*value, handle);
      // A value without a named sum still gets its line, ending after the colon.
      if (handle && handle->GetName()) writer.Write(UTString(handle->GetName()));
      writer.Write(UTString("\n"));
    }
  }
}

int TREEGENKOVABuilder::CompileGTSIntoKOVA(GTSModel& model, UTAVLTree& results,
                                           KOVAFactory& factory, bool primeImplicants,
                                           bool extended) {
  _extended = extended;
  _sumCounter = 0;
  GTSAssertionOptimizer optimizer;
  optimizer.Optimize(model);
  TREEGENReachGraph* graph = nullptr;
  TREEGENReachGraphBuilder explorer;
  int code = explorer.ExploreAndDecorate(model, graph);
  if (code != 0) return code;
  // The table gives the event of each bit in the states' sets; it is made here and deleted below,
  // while the events themselves are the model's.
  UTArray* events = TREEGENReachGraphBuilder::NewEventTable(model);
  code = GeneratePartBooleanEquations(model, *graph->GetVertexAttributes(), *events, nullptr,
                                      results, factory);
  // The trace needs the graph and the event table, so it comes before their deletion, and the
  // domains it lists are those from before the minimisation.
  if (code == 0 && _log) {
    Write(_log, "  Generate Reach graph ...\n\n");
    Write(_log, "  Number of states: ");
    Write(_log, graph->GetVertexNumber());
    Write(_log, "\n  Number of transitions: ");
    Write(_log, graph->GetEdgeNumber());
    Write(_log, "\n\n");
    graph->Dump(*events, *_log);
    Write(_log, "\n");
    PrintDomains(results, *_log);
  }
  // Both are freed before the code is tested, so a failed generation releases them too.
  delete events;
  delete graph;
  if (code != 0) return code;
  return MinimizeKOVAForVariables(results, factory, primeImplicants);
}

// Adds one part's sums to the results without minimising them; CompileComposedModelIntoKOVA does
// that once all parts are in. The bits follow the part's own event array, not a table made for the
// whole model.
int TREEGENKOVABuilder::CompilePartIntoKOVA(TREEGENPart& part, UTArray& variables,
                                            UTAVLTree& results, KOVAFactory& factory) {
  // An event shared with a part created later carries that part's identifier.
  part.RestoreIdentifiers();
  TREEGENReachGraph* graph = nullptr;
  TREEGENReachGraphBuilder explorer;
  int code = explorer.ExploreAndDecorate(part, graph);
  if (code != 0) return code;
  code = GeneratePartBooleanEquations(part, *graph->GetVertexAttributes(),
                                      *part.GetArrayOfEvents(), &variables, results, factory);
  delete graph;
  return code;
}

int TREEGENKOVABuilder::CompileComposedModelIntoKOVA(TREEGENComposedModel& composed,
                                                     UTAVLTree& results, KOVAFactory& factory,
                                                     bool primeImplicants, bool extended) {
  _extended = extended;
  _sumCounter = 0;
  _domains = composed.GetDomains();
  UTArray* variables = composed.GetArrayOfVariables();
  UTArray* parts = composed.GetParts();
  // Without variables or parts there is nothing to compile: the results stay untouched and the
  // code is 0.
  if (!variables || !parts) return 0;
  int code = 0;
  int size = parts->GetSize();
  for (int i = 0; i < size; ++i) {
    TREEGENPart* part = static_cast<TREEGENPart*>(parts->GetCell(i));
    if (!part) continue;
    code = CompilePartIntoKOVA(*part, *variables, results, factory);
    // Codes 3 and 5 let the next part go on; another code stops the run, with the sums of the
    // earlier parts left in the results.
    if (!IsSuccess(code)) return code;
  }
  // Done before the glue is compiled, because the glue compiler takes these sums as input and so
  // starts from the reduced ones.
  code = MinimizeKOVAForVariables(results, factory, primeImplicants);
  if (!IsSuccess(code)) return code;
  GTSModel* glue = composed.GetGlue();
  // Without glue, the minimised sums of the parts are the final results.
  if (!glue) return code;
  // The parts were explored under their local identifiers; the glue's context has one slot per
  // variable of the composed model, so the identifiers must be set anew before the assertion is
  // compiled.
  code = composed.ResetVariablesID();
  GTSInstruction* glueAssertion = glue->GetInitialisations();
  if (!glueAssertion) return code;
  // A tree apart from the results keeps track of the entries the glue made or took over, for the
  // cleanup on failure and for the last minimisation.
  UTAVLTree glueResults(TREEGENVariableKOVA::CompareByVariable);
  GTSInterpretationContext context(composed.GetVariableNumber());
  TREEGENAssertionCompiler compiler;
  code = compiler.CompileAssertionIntoKOVA(*glueAssertion, context, results, glueResults, factory);
  if (_log) PrintDomains(glueResults, *_log);
  if (!IsSuccess(code)) {
    // The glue entries made so far are not the results'; those taken over from the parts are.
    UTAVLTreeCursor cursor(glueResults);
    for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
      // An entry also present in the results still belongs to the caller; deleting it here would
      // leave a dangling pointer in that tree.
      if (!results.Contains(cursor.GetItem())) delete static_cast<TREEGENVariableKOVA*>(cursor.GetItem());
    }
    return code;
  }
  // After this the new entries belong to the caller with the rest of the results; the local tree
  // only refers to them.
  results.Addition(glueResults);
  // Goes through the glue's entries only, since the other entries of the parts were minimised
  // before the glue was compiled.
  return MinimizeKOVAForVariables(glueResults, factory, primeImplicants);
}
