// montec_bench: the data memory, the generated names and the printed expressions of a model of
// n repairable components whose assertion has n assignments reading one shared flow variable
// (c.out := source and not c.failed), at n and 10 n components.
// Usage: montec_bench [n]   (default 10000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gtscore/GTSAttribute.h"
#include "gtscore/GTSConstant.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSInstructionManager.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSParameterReference.h"
#include "gtscore/GTSStandardDistribution.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "montec/MONTEActionPrinter.h"
#include "montec/MONTEAssertionExplorer.h"
#include "montec/MONTEConditionPrinter.h"
#include "montec/MONTEConfiguration.h"
#include "montec/MONTEDataMemory.h"
#include "montec/MONTEEvalExpressionsFiles.h"
#include "montec/MONTEExpressionPrinter.h"
#include "montec/MONTEIndicator.h"
#include "montec/MONTEObfuscation.h"
#include "montec/MONTEObserver.h"
#include "montec/MONTEParametersSorting.h"
#include "montec/MONTEStoreDataMemory.h"
#include "utility/UTAVLTree.h"
#include "utility/UTArray.h"
#include "utility/UTFileStream.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"

namespace {

class CountingWriter : public UTStreamWriter {
public:
  // The base class wants a stream, so it gets the shared sink. Sink is static because it is called
  // before any member of this object exists.
  CountingWriter() : UTStreamWriter(Sink()) {}
  void Write(char const&) override { ++characters; }
  void Write(UTString const& text) override { characters += text.GetLength(); }
  long characters = 0;

private:
  // Built on first use and kept until the program ends, so it outlives the writers of both runs.
  // It has no file behind it; the overrides above count the text instead of passing it on.
  static UTFileStream& Sink() {
    static UTFileStream sink(false, static_cast<FILE*>(nullptr));
    return sink;
  }
};

// The items are stored as void pointers in the order given, so whoever reads the list must cast
// back to the right type.
UTList* List(std::initializer_list<void*> items) {
  UTList* list = new UTList();
  for (void* item : items) list->InsertItemLast(item);
  return list;
}

// The value parameter is a GTSDistribution so that constants, for init and reset, and delay
// distributions can both be passed.
UTAVLTree* Attribute(char const* name, GTSDistribution* value) {
  UTAVLTree* tree = new UTAVLTree(GTSAttribute::CompareByName);
  tree->InsertItem(new GTSAttribute(UTString(name), value));
  return tree;
}

// Variable ids are laid out as 0 for source, then 2i + 1 for failed and 2i + 2 for out of
// component i: component 3 has 7 and 8. Events and transitions use 2i for the failure and 2i + 1
// for the repair.
GTSModel* Build(int n) {
  UTAVLTree* variables = new UTAVLTree(GTSTypedElement::CompareByName);
  UTAVLTree* events = new UTAVLTree(GTSEvent::CompareByName);
  UTAVLTree* parameters = new UTAVLTree(GTSTypedElement::CompareByName);
  UTAVLTree* observers = new UTAVLTree(GTSTypedElement::CompareByName);
  GTSInstructionManager* manager = new GTSInstructionManager();
  UTArray* transitions = new UTArray(2 * n);
  // Run relies on id 0 here when it looks up the functions that read source.
  GTSVariable* source = new GTSVariable(UTString("source"), 1, 0,
                                        Attribute("reset", new GTSConstant(UTVariant(true))),
                                        false, UTString());
  variables->InsertItem(source);
  UTList* assignments = new UTList();
  char name[64];
  for (int i = 0; i < n; ++i) {
    // Builds dotted names in one buffer reused for all components: for i = 7, named("fail") gives
    // c7.fail.
    auto named = [&](char const* suffix) {
      std::snprintf(name, sizeof name, "c%d.%s", i, suffix);
      return UTString(name);
    };
    GTSVariable* failed = new GTSVariable(named("failed"), 1, 2 * i + 1,
                                          Attribute("init", new GTSConstant(UTVariant(false))),
                                          true, UTString());
    GTSVariable* out = new GTSVariable(named("out"), 1, 2 * i + 2,
                                       Attribute("reset", new GTSConstant(UTVariant(false))),
                                       false, UTString());
    variables->InsertItem(failed);
    variables->InsertItem(out);
    GTSParameter* lambda =
        new GTSParameter(named("lambda"), 3, new GTSConstant(UTVariant(1e-3)), UTString());
    // mu is lambda times 100, here 0.1, so each component adds a parameter that depends on another
    // one, and lambda has to exist before mu refers to it.
    GTSParameter* mu = new GTSParameter(
        named("mu"), 3,
        new GTSOperator(UTVariant(static_cast<int>(GTSOperator::Mul)),
                        List({new GTSParameterReference(*lambda), new GTSConstant(UTVariant(100))}),
                        false),
        UTString());
    parameters->InsertItem(lambda);
    parameters->InsertItem(mu);
    GTSEvent* fail = new GTSEvent(
        named("fail"), 2 * i,
        Attribute("delay", new GTSStandardDistribution(
                               UTString("exponential"), List({new GTSParameterReference(*lambda)}))));
    GTSEvent* repair = new GTSEvent(
        named("repair"), 2 * i + 1,
        Attribute("delay", new GTSStandardDistribution(
                               UTString("exponential"), List({new GTSParameterReference(*mu)}))));
    events->InsertItem(fail);
    events->InsertItem(repair);
    // The observer is true when out is false, that is, when the component has failed or source is
    // off.
    observers->InsertItem(new GTSObserver(
        named("down"), 1, UTString(), i,
        new GTSOperator(UTVariant(static_cast<int>(GTSOperator::Not)),
                        List({new GTSVariableReference(*out)}), false)));
    // Every component's assignment reads source, which makes it the variable with the longest list
    // of readers in the model.
    assignments->InsertItemLast(manager->CreateAssignment(
        new GTSVariableReference(*out),
        new GTSOperator(UTVariant(static_cast<int>(GTSOperator::And)),
                        List({new GTSVariableReference(*source),
                              new GTSOperator(UTVariant(static_cast<int>(GTSOperator::Not)),
                                              List({new GTSVariableReference(*failed)}), false)}),
                        false)));
    transitions->SetCell(2 * i, nullptr);
    // The assertion is left null here and set after the loop, because the fixpoint is created from
    // the complete list of assignments.
    GTSTransition* down = new GTSTransition(
        fail,
        new GTSOperator(UTVariant(static_cast<int>(GTSOperator::Not)),
                        List({new GTSVariableReference(*failed)}), false),
        manager->CreateAssignment(new GTSVariableReference(*failed),
                                  new GTSConstant(UTVariant(true))),
        nullptr);
    // The repair needs no operator in its guard: the variable failed is itself the condition.
    GTSTransition* up = new GTSTransition(
        repair, new GTSVariableReference(*failed),
        manager->CreateAssignment(new GTSVariableReference(*failed),
                                  new GTSConstant(UTVariant(false))),
        nullptr);
    // Ids equal the slots used below, so a transition can be found by its id.
    down->SetId(2 * i);
    up->SetId(2 * i + 1);
    transitions->SetCell(2 * i, down);
    transitions->SetCell(2 * i + 1, up);
  }
  GTSInstruction* assertion = manager->CreateFixPoint(assignments);
  // The loop above has filled all 2n slots, so no cell needs a null test. All transitions share
  // the one assertion.
  for (int slot = 0; slot < 2 * n; ++slot) {
    static_cast<GTSTransition*>(transitions->GetCell(slot))->SetAssertion(assertion);
  }
  // The first argument is an empty tree, as this model declares no domains.
  GTSModel* model = new GTSModel(new UTAVLTree(GTSTypedElement::CompareByName), variables, events,
                                 parameters, observers, manager, assertion, transitions);
  model->SetName(UTString("Components"));
  return model;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Returns the seconds of the whole run (data memory, names, printing), build excluded.
double Run(int n) {
  // The model is built before the clock starts.
  GTSModel* model = Build(n);
  CountingWriter out;
  auto start = std::chrono::steady_clock::now();
  MONTEDataMemory memory;
  int result = MONTEStoreDataMemory::storeData(memory, model);
  double fill = Seconds(start);

  auto phase = std::chrono::steady_clock::now();
  // SetUp must come before Get, and the TearDown at the end lets the next run start with a fresh
  // renamer.
  MONTEObfuscation::SetUp(memory);
  MONTEObfuscation& renamer = *MONTEObfuscation::Get();
  MONTEConfiguration* configuration = nullptr;
  // Results are joined with a bitwise or, so a single non-zero code anywhere in the run is kept
  // and shows as FAILED in the report.
  result |= MONTEConfiguration::LoadDefaultConfiguration(configuration, model);
  // One list is reused to walk several trees. It has to be emptied before each new collection, or
  // the casts below would meet elements of another type. Cells are counted from 1, and an empty
  // list ends the loop at once.
  UTList elements;
  model->GetParameters()->CollectItems(elements);
  for (UTListCell* cell = elements.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    // The name itself is not used; the call is made for the work of generating it.
    UTString* name = nullptr;
    renamer.GetParameterName(*static_cast<GTSParameter*>(cell->GetItem()), name);
  }
  elements.RemoveItems();
  model->GetVariables()->CollectItems(elements);
  for (UTListCell* cell = elements.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    renamer.GetVariableName(*static_cast<GTSVariable*>(cell->GetItem()));
  }
  elements.RemoveItems();
  configuration->GetObservers().CollectItems(elements);
  for (UTListCell* cell = elements.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    // A new list for each observer, because the outer loop is still walking elements.
    UTList indicators;
    static_cast<MONTEObserver*>(cell->GetItem())->GetIndicators().CollectItems(indicators);
    for (UTListCell* item = indicators.GetNthCell(1); item; item = item->GetNextCell()) {
      renamer.GetObserverName(static_cast<MONTEIndicator*>(item->GetItem()));
    }
  }
  UTArray& transitions = *model->GetTransitions();
  for (int slot = 0; slot < transitions.GetSize(); ++slot) {
    GTSTransition* transition = static_cast<GTSTransition*>(transitions.GetCell(slot));
    if (!transition) continue;
    renamer.GetTransitionName(transition, slot);
    renamer.GetEventName(transition->GetEvent());
  }
  double names = Seconds(phase);

  phase = std::chrono::steady_clock::now();
  MONTEParametersSorting sorting;
  result |= sorting.SortParameters(*model->GetParameters());
  // Drops the configuration's observers, left in the list by the naming phase, before the
  // parameters are collected.
  elements.RemoveItems();
  model->GetParameters()->CollectItems(elements);
  for (UTListCell* cell = elements.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSParameter* parameter = static_cast<GTSParameter*>(cell->GetItem());
    // Each expression gets a new printer, so the cost of constructing one is part of the measure.
    result |= MONTEExpressionPrinter(memory, 0).PrintExpression(*parameter->GetExpression(), out);
  }
  elements.RemoveItems();
  model->GetObservers()->CollectItems(elements);
  for (UTListCell* cell = elements.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSObserver* observer = static_cast<GTSObserver*>(cell->GetItem());
    result |= MONTEExpressionPrinter(memory, 0).PrintExpression(*observer->GetExpression(), out);
  }
  for (int slot = 0; slot < transitions.GetSize(); ++slot) {
    GTSTransition* transition = static_cast<GTSTransition*>(transitions.GetCell(slot));
    if (!transition) continue;
    result |= MONTEExpressionPrinter(memory, 0).PrintExpression(*transition->GetGuard(), out);
    MONTEActionPrinter action(memory);
    result |= action.printInstruction(*transition->GetAction(), out);
    // The delay comes back through the pointer. It is lambda's distribution for a failure and mu's
    // for a repair, both exponential, as the function called next expects.
    GTSDistribution* delay = nullptr;
    transition->GetEvent()->GetDelay(delay);
    result |= MONTEEvalExpressionsFiles::createEventDelayExponentialParameter(out, memory, delay);
  }
  // Goes through the fixpoint's own list of assignments and prints only their right-hand sides.
  for (UTListCell* cell = model->GetAssertion()->GetInstructions()->GetNthCell(1); cell;
       cell = cell->GetNextCell()) {
    GTSInstruction* assignment = static_cast<GTSInstruction*>(cell->GetItem());
    result |= MONTEExpressionPrinter(memory, 0).PrintExpression(*assignment->GetExpression(), out);
  }
  MONTEAssertionExplorer explorer(memory);
  result |= explorer.ExploreAssertion(*model->GetAssertion());
  double printing = Seconds(phase);
  // Counts from the first clock reading, so it covers all three phases, and it is the value main
  // compares.
  double total = Seconds(start);

  // Cell 0 belongs to source, the variable with id 0. An empty cell is reported as -1, which can't
  // be mistaken for a count.
  UTList* shared = static_cast<UTList*>(explorer.GetAssertionsByVar().GetCell(0));
  std::printf("%7d components: data memory %.3f s, names %.3f s, printing and assertion "
              "functions %.3f s, total %.3f s (%ld characters, %d functions reading source, "
              "%d names%s)\n",
              n, fill, names, printing, total, out.characters,
              shared ? shared->GetItemNumber() : -1, renamer.GetCounter(),
              result ? ", FAILED" : "");
  // The configuration was loaded from the model, so it goes first and the model last. All this
  // happens after the times were taken.
  delete configuration;
  MONTEObfuscation::TearDown();
  delete model;
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  int n = argc > 1 ? std::atoi(argv[1]) : 10000;
  // Zero, negative or non-numeric input falls back to the default size.
  if (n < 1) n = 10000;
  double small = Run(n);
  double large = Run(10 * n);
  // A ratio near 10 means the time grows in step with the model; near 100 it would point to a
  // quadratic step.
  std::printf("ratio for ten times the size: %.1f\n", large / small);
  return 0;
}
