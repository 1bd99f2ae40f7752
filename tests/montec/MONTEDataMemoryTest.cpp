// Filling the data memory from models: the trace listing of the example, symbols, dependency
// tables and the refused models.
#include "montec/MONTEDataMemory.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "montec/MONTEAffectedMap.h"
#include "montec/MONTEPrintInformation.h"
#include "montec/MONTEStoreDataMemory.h"
#include "tests/montec/MONTETestSupport.h"
#include "utility/UTArray.h"
#include "utility/UTListCell.h"

using namespace montectest;

namespace {

// Joins the identifiers stored in one slot, in order and with repeats, each followed by ";". A
// missing table or an empty slot gives an empty string, so a failed check shows the difference
// instead of crashing.
std::string Ids(UTArray* table, int slot) {
  UTList* list = table ? static_cast<UTList*>(table->GetCell(slot)) : nullptr;
  std::string text;
  for (UTListCell* cell = list ? list->GetNthCell(1) : nullptr; cell; cell = cell->GetNextCell()) {
    text += std::to_string(*static_cast<int*>(cell->GetItem())) + ";";
  }
  return text;
}

// examples/pumps.ov compiled by ov3c.
TEST(MONTEDataMemory, TraceListingOfThePumpsExample) {
  std::unique_ptr<GTSModel> model(Load("pumps.xml"));
  ASSERT_NE(model, nullptr);
  MONTEDataMemory memory;
  // Fatal, because the listing below makes sense only for a memory that was filled completely.
  ASSERT_EQ(MONTEStoreDataMemory::storeData(memory, model.get()), 0);
  StringStreamWriter writer;
  memory.print(writer);
  // Variables and parameters appear in the order of their names, but symbols do not: WORKING
  // stands before FAILED. The second field tells init from reset.
  EXPECT_EQ(writer.text,
            "\n\nVariable(s): 8\n"
            "\t(P1.input,reset,bool)\n\t(P1.output,reset,bool)\n\t(P1.status,init,symbol)\n"
            "\t(P2.input,reset,bool)\n\t(P2.output,reset,bool)\n\t(P2.status,init,symbol)\n"
            "\t(source,reset,bool)\n\t(supplied,reset,bool)\n"
            "Parameter(s): 4\n"
            "\t(P1.lambda,real)\n\t(P1.mu,real)\n\t(P2.lambda,real)\n\t(P2.mu,real)\n"
            "Data observer(s): 1\n\t(lost,bool)\n"
            "Symbol(s): 2\n\tWORKING,\tFAILED,\n");
  // A second writer, so that the instruction listing is compared without the text printed above.
  StringStreamWriter instructions;
  EXPECT_EQ(MONTEPrintInformation::printInstructions(instructions, model.get()), 0);
  // Four single transitions, then the synchronised common cause failure; every transition runs
  // the model's assertion, which the reader makes one fixpoint.
  std::string const transition =
      "\t(name=\"\",kind=\"action\",type=\"assignment\")\n"
      "\t(name=\"\",kind=\"assertion\",type=\"fixpoint\")\n";
  // Each transition adds two lines, its action and its assertion. The first four actions are
  // single assignments; the synchronised one joins several and is listed as a composition.
  EXPECT_EQ(instructions.text,
            "Instruction(s) from list:\nInstruction(s) from transitions:\n" + transition +
                transition + transition + transition +
                "\t(name=\"\",kind=\"action\",type=\"composition\")\n"
                "\t(name=\"\",kind=\"assertion\",type=\"fixpoint\")\n"
                "Instruction(s) from initializations:\n"
                "\t(name=\"\",kind=\"init\",type=\"fixpoint\")\n");
}

TEST(MONTEDataMemory, DependencyTablesOfThePumpsExample) {
  std::unique_ptr<GTSModel> model(Load("pumps.xml"));
  ASSERT_NE(model, nullptr);
  MONTEDataMemory memory;
  ASSERT_EQ(MONTEStoreDataMemory::storeData(memory, model.get()), 0);
  // The two status variables and the six flow variables add up to the eight of the listing.
  EXPECT_EQ(memory.getVariablesStateSymbolNumber(), 2);
  EXPECT_EQ(memory.getVariablesFlowBooleanNumber(), 6);
  // Kind 1 is reset and kind 0 is init. Types here have their own numbering, 2 for real and 3 for
  // symbol, which differs from the observers' type numbers in the configuration.
  EXPECT_EQ(memory.getVariableKindFromName(UTString("supplied")), 1);
  EXPECT_EQ(memory.getVariableTypeFromName(UTString("P1.status")), 3);
  EXPECT_EQ(memory.getParameterTypeFromName(UTString("P1.mu")), 2);
  // An unknown name gives 0, the same answer as for an init variable, so this call cannot tell
  // whether a variable exists.
  EXPECT_EQ(memory.getVariableKindFromName(UTString("unknown")), 0);
  // Failing P1 changes P1.output, hence supplied, hence the observer lost.
  MONTEAffectedMap* map = memory.getAffectedFlowVars();
  ASSERT_NE(map, nullptr);
  GTSVariable* status = nullptr;
  GTSVariable* supplied = nullptr;
  GTSVariable* input = nullptr;
  // Identifiers run from 0 to the number of variables less one. The test looks them up by name so
  // as not to depend on how the model hands them out.
  for (int id = 0; id < model->GetVariableNumber(); ++id) {
    GTSVariable* variable = model->GetVariable(id);
    if (variable->GetName() == UTString("P1.status")) status = variable;
    if (variable->GetName() == UTString("supplied")) supplied = variable;
    if (variable->GetName() == UTString("P2.input")) input = variable;
  }
  ASSERT_TRUE(status && supplied && input);
  EXPECT_EQ(map->MarkCells(status->GetId()), 0);
  EXPECT_TRUE(map->IsCellAffected(supplied->GetId()));
  // Marking stays within what depends on P1.status; the input of the other pump does not, so it
  // remains unmarked.
  EXPECT_FALSE(map->IsCellAffected(input->GetId()));
  EXPECT_EQ(map->ResetCells(), 0);
  // The map is shared by later queries, so the marks of one have to be cleared before the next.
  EXPECT_FALSE(map->IsCellAffected(supplied->GetId()));
  // The first transition's action assigns P1.status.
  EXPECT_EQ(Ids(memory.getAffectedVarsByActions(), 0), std::to_string(status->GetId()) + ";");
  EXPECT_EQ(Ids(memory.getAffectedGuards(), 1), std::to_string(status->GetId()) + ";");
  // The observer's slot holds just what its expression reads directly, supplied. That it also
  // depends on P1.status is known only by going through the map.
  EXPECT_EQ(Ids(memory.getAffectedObservers(), 0), std::to_string(supplied->GetId()) + ";");
}

TEST(MONTEDataMemory, SymbolsOfEveryTextAreCollectedOnce) {
  std::unique_ptr<GTSModel> model(Load("symbols_everywhere.xml"));
  ASSERT_NE(model, nullptr);
  MONTEDataMemory memory;
  ASSERT_EQ(MONTEStoreDataMemory::storeData(memory, model.get()), 0);
  StringStreamWriter writer;
  memory.print(writer);
  // Each symbol is listed once however many texts use it, whereas the guard table checked below
  // keeps its repeats.
  EXPECT_EQ(writer.text,
            "\n\nVariable(s): 2\n\t(both,init,bool)\n\t(status,init,symbol)\n"
            "No parameter.\nData observer(s): 1\n\t(lost,bool)\n"
            "Symbol(s): 4\n\tWORKING,\tSTANDBY,\tFAILED,\tSPARE,\n");
  // The guard reads status three times.
  EXPECT_EQ(Ids(memory.getAffectedGuards(), 1), "1;1;1;");
}

// Each block has its own model and memory, so a refused model leaves nothing behind for the next.
TEST(MONTEDataMemory, RefusedAndToleratedModels) {
  {
    // A variable with neither attribute has no kind, so the whole model is refused with 1 and the
    // message names the variable.
    std::unique_ptr<GTSModel> model(Load("variable_without_init.xml"));
    ASSERT_NE(model, nullptr);
    Messages messages;
    MONTEDataMemory memory;
    EXPECT_EQ(MONTEStoreDataMemory::storeData(memory, model.get()), 1);
    EXPECT_EQ(messages.Text(), "Error: variable \"x\" has no attribute \"init\" or \"reset\".\n");
  }
  {
    // No assertion and no transition: the analyses have nothing to read.
    std::unique_ptr<GTSModel> model(Load("cyclic_parameters.xml"));
    ASSERT_NE(model, nullptr);
    MONTEDataMemory memory;
    // Filling the memory does not order the parameters, so the cycle in this model goes unreported
    // here. It is MONTEParametersSorting that refuses the same file.
    EXPECT_EQ(MONTEStoreDataMemory::storeData(memory, model.get()), 0);
    StringStreamWriter writer;
    memory.print(writer);
    EXPECT_EQ(writer.text, "\n\nNo variable.\nParameter(s): 2\n\t(p,int)\n\t(q,int)\n"
                           "No data observer.\nNo symbol.\n");
  }
  {
    // A transition without post-instruction runs no assertion, as the execution engine does.
    std::unique_ptr<GTSModel> model(Load("transition_without_assertion.xml"));
    ASSERT_NE(model, nullptr);
    MONTEDataMemory memory;
    EXPECT_EQ(MONTEStoreDataMemory::storeData(memory, model.get()), 0);
    EXPECT_EQ(memory.getSymbols()->GetItemNumber(), 2);
    // The action is still analysed when there is no assertion: slot 0 holds the identifier 0 of
    // the assigned variable.
    EXPECT_EQ(Ids(memory.getAffectedVarsByActions(), 0), "0;");
  }
}

TEST(MONTEDataMemory, RecordsAndCounters) {
  MONTEDataMemory memory;
  memory.insertVariable(UTString("a"), 0, 1);
  // The same name with another kind and type is stored as a second record and counted in its own
  // group.
  memory.insertVariable(UTString("a"), 1, 2);
  // Neither 7 nor 9 is a known code. The record is kept and printed with markers in place of the
  // words, but no counter takes it.
  memory.insertVariable(UTString("odd"), 7, 9);
  memory.insertSymbol(UTString("ON"));
  memory.insertSymbol(UTString("ON"));
  EXPECT_EQ(memory.getVariablesStateIntegerNumber(), 1);
  EXPECT_EQ(memory.getVariablesFlowRealNumber(), 1);
  // The total is 2 although three records are stored, and the listing's heading shows that same 2
  // above three lines.
  EXPECT_EQ(memory.getVariablesNumber(), 2);
  // With two records of one name, the lookup answers from the first, whose kind is 0.
  EXPECT_EQ(memory.getVariableKindFromName(UTString("a")), 0);
  EXPECT_EQ(memory.getSymbols()->GetItemNumber(), 1);
  // Slot 5 can be filled without preparing the table or filling the slots before it.
  EXPECT_EQ(memory.insertAffectedGuard(5, 3), 0);
  EXPECT_EQ(Ids(memory.getAffectedGuards(), 5), "3;");
  StringStreamWriter writer;
  memory.print(writer);
  EXPECT_EQ(writer.text, "\n\nVariable(s): 2\n\t(a,init,int)\n\t(a,reset,real)\n"
                         "\t(odd, ::NOK::50:: , ::NOK::51:: )\nNo parameter.\n"
                         "No data observer.\nSymbol(s): 1\n\tON,\n");
}

}  // namespace
