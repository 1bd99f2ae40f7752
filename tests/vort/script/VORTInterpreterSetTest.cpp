// The reset and set commands: models, handles, options, diagram indexes and the sizes of the BDD
// package, the reports that leave everything unchanged, and the settings written back as "set"
// lines that a script loads again.
#include "vort/script/VORTInterpreter.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "quil/extensions/QUILException.h"
#include "quil/extensions/QUILManagedList.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILList.h"
#include "tests/vort/script/VORTParsedScript.h"
#include "tests/vort/script/VORTScriptTestSupport.h"
#include "vort/assessment/VORTBDDCache.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDHashTable.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDDUniqueTable.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTScriptEnvironment.h"
#include "vort/script/VORTScriptVariable.h"

namespace {

using vorttest::ParsedScript;

// Gives the interpreter's own value, not a copy, so a test can also write an option through it.
// The result of the lookup is used unchecked, so the name must already be a variable of the
// environment.
QUILManagedValue* Option(VORTInterpreter& in, const char* name) {
  return in.GetEnvironment()->LookForVariable(name)->GetValue();
}

// The process-wide hash-table maximum outlives interpreters: put back for the other tests.
class HashTableMaximumGuard {
public:
  // Declared first in a test, the guard reads the maximum before any command can change it. The
  // destructor also runs when a failed ASSERT leaves the test early.
  HashTableMaximumGuard() : _saved(VORTBDDHashTable::GetDefaultMaximumSize()) {}
  ~HashTableMaximumGuard() { VORTBDDHashTable::SetDefaultMaximumSize(_saved); }

private:
  int _saved;
};

TEST(VORTInterpreterSet, ResetModelStartsAnEmptySourceAndKeepsSettings) {
  HashTableMaximumGuard guard;
  ParsedScript script(
      "set option maximum-order 7; set BDD-cache-size 64; set BDD-page-size 16;\n"
      "set BDD-hashtable-size 1024; reset model; reset source-model;");
  VORTInterpreter& in = script.Get();
  // Commands are numbered from 1 in the order of the script, whatever line they stand on. Run
  // gives the number of errors, so 0 means the command was accepted.
  for (int i = 1; i <= 4; i++) ASSERT_EQ(script.Run(i), 0u) << script.Messages();
  VORTModel* model = in.GetSourceModel();
  VORTVariable* a = model->NewVariable(302, new VORTPath("a", true));
  // Source and target are the same model here, so the reset has one object to delete but two
  // pointers to clear.
  in.SetTargetModel(model);
  // A node of the package, held by the handle of a model variable.
  VORTBDDNode* node = in.GetBDDManager()->MakeVariable(3);
  ASSERT_NE(node, nullptr);
  // The reference from MakeVariable is given back before the reset, so the test holds no node of
  // tables that are about to be emptied.
  VORTBDDManager::Release(node);
  a->NewBDDHandle("B", nullptr);

  EXPECT_EQ(script.Run(5), 0u) << script.Messages();
  EXPECT_NE(in.GetSourceModel(), nullptr);
  EXPECT_EQ(in.GetSourceModel()->GetDeclarations()->GetNumberOfItems(), 0);
  EXPECT_EQ(in.GetTargetModel(), nullptr);
  // Entry 3 came into being with MakeVariable(3). Its absence shows that the entries go as well,
  // not only the nodes counted on the next line.
  EXPECT_EQ(in.GetBDDManager()->GetEntryTable()->LookForEntry(3), nullptr);
  EXPECT_EQ(in.GetBDDManager()->GetUniqueTable()->GetNodeCount(), 0);
  EXPECT_EQ(in.GetBDDManager()->CheckTables(), 0);
  // Options and sizes stay.
  EXPECT_EQ(Option(in, "maximum-order")->GetInt(), 7);
  // 64 and 16 are the values set by commands 2 and 3. A new interpreter has 131072 and 32768, so a
  // reset that rebuilt the package with its defaults would show here.
  EXPECT_EQ(in.GetBDDManager()->GetCache()->GetCapacity(), 64);
  EXPECT_EQ(in.GetBDDManager()->GetUniqueTable()->GetPageSize(), 16);
  EXPECT_EQ(VORTBDDHashTable::GetDefaultMaximumSize(), 1024);
  // On an empty interpreter too.
  EXPECT_EQ(script.Run(6), 0u) << script.Messages();
  EXPECT_EQ(in.GetSourceModel()->GetDeclarations()->GetNumberOfItems(), 0);
}

// One command runs against the three possible states: no target, a target that is the source
// itself, and a separate target. The target pointer ends null each time and the source stays in
// place.
TEST(VORTInterpreterSet, ResetTargetModelDeletesOnlyATargetOfItsOwn) {
  ParsedScript script("reset target-model;");
  VORTInterpreter& in = script.Get();
  EXPECT_EQ(script.Run(1), 0u);
  EXPECT_EQ(in.GetTargetModel(), nullptr);

  VORTModel* source = in.GetSourceModel();
  // Deleting the target in this state would destroy the source model too, so the command may only
  // clear the pointer.
  in.SetTargetModel(source);
  EXPECT_EQ(script.Run(1), 0u);
  EXPECT_EQ(in.GetTargetModel(), nullptr);
  EXPECT_EQ(in.GetSourceModel(), source);

  // A target of its own is deleted (the sanitizers see a leak otherwise).
  VORTModel* target = new VORTModel(true);
  target->NewVariable(303, new VORTPath("g", true));
  // From here on the interpreter owns the model: the test keeps a pointer but never deletes it.
  in.SetTargetModel(target);
  EXPECT_EQ(script.Run(1), 0u);
  EXPECT_EQ(in.GetTargetModel(), nullptr);
  EXPECT_EQ(in.GetSourceModel(), source);
}

// Each command stands on a line of its own, so the line number in a report tells which command
// gave it.
TEST(VORTInterpreterSet, ResetSourceHandleDeletesOneHandle) {
  ParsedScript script(
      "reset source-handle a B1;\nreset source-handle a B3;\nreset source-handle nothere B1;");
  VORTInterpreter& in = script.Get();
  // Variable a does not exist yet either, but the report is about the target model: that check
  // comes before the search for the variable.
  EXPECT_EQ(script.Run(1), 1u);
  EXPECT_EQ(script.Messages(),
            "ERROR code: 11001 file: s.vs line: 1 | The target model has not been built yet.\n");

  VORTModel* model = in.GetSourceModel();
  VORTVariable* a = model->NewVariable(302, new VORTPath("a", true));
  in.SetTargetModel(model);
  a->NewBDDHandle("B1", nullptr);
  // A second handle, of the other diagram kind, shows that the command removes the named handle
  // and not the whole list of the variable.
  a->NewZBDDHandle("B2", nullptr);
  EXPECT_EQ(script.Run(1), 0u) << script.Messages();
  EXPECT_EQ(a->FindHandle("B1"), nullptr);
  EXPECT_NE(a->FindHandle("B2"), nullptr);
  EXPECT_EQ(a->GetHandles()->GetNumberOfItems(), 1);

  // Running the first command again is an error, since B1 is already gone. The reports of the
  // three runs add up in the text compared below, and the earlier report about the target model,
  // already read, is not among them.
  EXPECT_EQ(script.Run(1), 1u);
  EXPECT_EQ(script.Run(2), 1u);
  EXPECT_EQ(script.Run(3), 1u);
  EXPECT_EQ(script.Messages(),
            "ERROR code: 11067 file: s.vs line: 1 | No handle B1\n"
            "ERROR code: 11067 file: s.vs line: 2 | No handle B3\n"
            "ERROR code: 10039 file: s.vs line: 3 | Variable (event) nothere is not defined\n");
  EXPECT_NE(a->FindHandle("B2"), nullptr);
}

// Options are named as written: maximum-order and mission-time are variables themselves, whose
// values would otherwise stand for their names.
TEST(VORTInterpreterSet, SetOptionCopiesValuesOfTheVariablesType) {
  ParsedScript script(
      "x == 1;\n"
      "set option maximum-order 12;\n"
      "set option minimum-probability 0;\n"
      "set option mission-time [10.0, 100.0];\n"
      "set option output \"out.txt\";\n"
      "set option mode append;\n"
      "set option x 2;\n"
      "set option verbose true;\n"
      "set option weight-scale-factor 3;\n");
  VORTInterpreter& in = script.Get();
  // The option starts at 0.0, the very value the script sets. Moving it to 0.5 first makes the
  // effect of the command visible.
  Option(in, "minimum-probability")->Set(0.5);
  ASSERT_EQ(script.RunAll(), 0u) << script.Messages();
  EXPECT_EQ(Option(in, "maximum-order")->GetType(), QUILManagedValue::INT);
  EXPECT_EQ(Option(in, "maximum-order")->GetInt(), 12);
  // The script writes the integer 0, but the option keeps its own type: the number is converted to
  // a double. The integer 3 for weight-scale-factor becomes 3.0 in the same way.
  EXPECT_EQ(Option(in, "minimum-probability")->GetType(), QUILManagedValue::DOUBLE);
  EXPECT_EQ(Option(in, "minimum-probability")->GetDouble(), 0.0);
  // mission-time starts as a plain number and now holds a list, so for this option the type of the
  // value may change.
  QUILManagedValue* times = Option(in, "mission-time");
  ASSERT_EQ(times->GetType(), QUILManagedValue::LIST);
  EXPECT_EQ(times->GetList()->GetList()->GetNumberOfItems(), 2);
  EXPECT_STREQ(Option(in, "output")->GetString()->GetAscii(), "out.txt");
  // The mode is a bare word and is read back with GetRawString, while the output name is a quoted
  // string object. The two kinds are not interchangeable: the table of bad commands below has each
  // refused in the place of the other.
  EXPECT_STREQ(Option(in, "mode")->GetRawString(), "append");
  // x is not a built-in option. The first statement of the script defines it, and from then on it
  // can be set like one.
  EXPECT_EQ(Option(in, "x")->GetInt(), 2);
  EXPECT_TRUE(Option(in, "verbose")->GetBool());
  EXPECT_EQ(Option(in, "weight-scale-factor")->GetDouble(), 3.0);

  // Any number, or a list of numbers, empty included, is a mission time.
  ParsedScript more(
      "set option mission-time 5; set option mission-time []; set option mission-time [1, 2.5];");
  ASSERT_EQ(more.RunAll(), 0u) << more.Messages();
  // The three commands replace each other's value, so only the last list, with two items, can be
  // looked at. The single number and the empty list are covered by the error count of RunAll.
  EXPECT_EQ(Option(more.Get(), "mission-time")->GetList()->GetList()->GetNumberOfItems(), 2);
}

// Each bad command gives one report and changes nothing: options, models, package sizes.
TEST(VORTInterpreterSet, ReportsLeaveEverythingAsItWas) {
  HashTableMaximumGuard guard;
  struct Case {
    const char* text;
    // The whole report, compared character by character. Reports of a wrong number of arguments
    // carry no file or line, unlike the others.
    const char* message;
  };
  // The word after set or reset counts as argument 1, so "set option maximum-order" gives 2 of the
  // 3 expected. "0 - 1" is one argument with the value -1, which is why it is out of range and not
  // one argument too many. "set BDD-index a" reports the count although no target is set, so the
  // count is checked before the model.
  const Case cases[] = {
      {"reset model extra;", "ERROR code: 11202 | Wrong number of arguments: 1 expected, 2 given.\n"},
      {"reset source-model extra;",
       "ERROR code: 11202 | Wrong number of arguments: 1 expected, 2 given.\n"},
      {"reset target-model x;",
       "ERROR code: 11202 | Wrong number of arguments: 1 expected, 2 given.\n"},
      {"reset source-handle a;",
       "ERROR code: 11202 | Wrong number of arguments: 3 expected, 2 given.\n"},
      {"reset Model;", "ERROR code: 11210 file: s.vs line: 1 | Invalid value Model of argument 1.\n"},
      {"reset 3;", "ERROR code: 11205 file: s.vs line: 1 | The value of argument 1 must be an "
                   "identifier.\n"},
      {"reset;", "ERROR code: 11201 file: s.vs line: 1 | Too few arguments.\n"},
      {"set option maximum-order 2.5;",
       "ERROR code: 11308 file: s.vs line: 1 | The value of option maximum-order is not of the "
       "expected type.\n"},
      {"set option minimum-probability true;",
       "ERROR code: 11308 file: s.vs line: 1 | The value of option minimum-probability is not of "
       "the expected type.\n"},
      {"set option output write;",
       "ERROR code: 11308 file: s.vs line: 1 | The value of option output is not of the expected "
       "type.\n"},
      {"set option mode \"append\";",
       "ERROR code: 11308 file: s.vs line: 1 | The value of option mode is not of the expected "
       "type.\n"},
      {"set option mission-time [10.0, hours];",
       "ERROR code: 11308 file: s.vs line: 1 | The value of option mission-time is not of the "
       "expected type.\n"},
      {"set option mission-time \"10\";",
       "ERROR code: 11308 file: s.vs line: 1 | The value of option mission-time is not of the "
       "expected type.\n"},
      {"set option nothere 1;", "ERROR code: 11300 file: s.vs line: 1 | Undefined option nothere.\n"},
      {"set option maximum-order;",
       "ERROR code: 11202 | Wrong number of arguments: 3 expected, 2 given.\n"},
      {"set option maximum-order 1 2;",
       "ERROR code: 11202 | Wrong number of arguments: 3 expected, 4 given.\n"},
      {"set BDD-cache-size 0;",
       "ERROR code: 11208 file: s.vs line: 1 | The value of argument 2 is out of range.\n"},
      {"set BDD-page-size 0;",
       "ERROR code: 11208 file: s.vs line: 1 | The value of argument 2 is out of range.\n"},
      {"set BDD-table-size 0 - 1;",
       "ERROR code: 11208 file: s.vs line: 1 | The value of argument 2 is out of range.\n"},
      {"set BDD-hashtable-size 0 - 1;",
       "ERROR code: 11208 file: s.vs line: 1 | The value of argument 2 is out of range.\n"},
      {"set BDD-cache-size 2.5;",
       "ERROR code: 11203 file: s.vs line: 1 | The value of argument 2 must be an integer.\n"},
      {"set BDD-cache-size 1 2;",
       "ERROR code: 11202 | Wrong number of arguments: 2 expected, 3 given.\n"},
      {"set BDD-table-size;", "ERROR code: 11202 | Wrong number of arguments: 2 expected, 1 given.\n"},
      {"set BDD-index a 5;",
       "ERROR code: 11001 file: s.vs line: 1 | The target model has not been built yet.\n"},
      {"set BDD-index a;", "ERROR code: 11202 | Wrong number of arguments: 3 expected, 2 given.\n"},
      {"set nothing 1;", "ERROR code: 11210 file: s.vs line: 1 | Invalid value nothing of argument "
                         "1.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case gets a fresh interpreter, so the values checked below are the starting ones and no
    // case can hide the effect of another.
    ParsedScript script(c.text);
    VORTInterpreter& in = script.Get();
    VORTModel* source = in.GetSourceModel();
    // Gives the source one declaration to count afterwards. A reset that went through in spite of
    // its bad arguments would leave 0.
    source->NewVariable(302, new VORTPath("a", true));
    // This maximum belongs to the process and not to the new interpreter, so it is compared with
    // its value just before the command instead of a fixed number.
    const int hashTableMaximum = VORTBDDHashTable::GetDefaultMaximumSize();
    EXPECT_EQ(script.Run(1), 1u);
    EXPECT_EQ(script.Messages(), c.message);
    EXPECT_EQ(in.GetSourceModel(), source);
    EXPECT_EQ(source->GetDeclarations()->GetNumberOfItems(), 1);
    EXPECT_EQ(Option(in, "maximum-order")->GetInt(), 100);
    EXPECT_EQ(Option(in, "minimum-probability")->GetDouble(), 0.0);
    // Reading a double also matters for the case [10.0, hours]: its first item is valid, but the
    // list is refused as a whole and the old number stays.
    EXPECT_EQ(Option(in, "mission-time")->GetDouble(), 0.0);
    EXPECT_STREQ(Option(in, "mode")->GetRawString(), "write");
    EXPECT_EQ(in.GetBDDManager()->GetCache()->GetCapacity(), 131072);
    EXPECT_EQ(in.GetBDDManager()->GetUniqueTable()->GetPageSize(), 32768);
    EXPECT_EQ(in.GetBDDManager()->GetUniqueTable()->GetTableSize(), 16777216);
    EXPECT_EQ(VORTBDDHashTable::GetDefaultMaximumSize(), hashTableMaximum);
  }
}

TEST(VORTInterpreterSet, SizesOfTheBDDPackage) {
  HashTableMaximumGuard guard;
  ParsedScript script(
      "set BDD-cache-size 1024; set BDD-page-size 1; set BDD-hashtable-size 0;\n"
      "set BDD-table-size 5; set BDD-cache-size 2147483647 extra;");
  VORTInterpreter& in = script.Get();
  VORTBDDManager* bdd = in.GetBDDManager();
  // An entry that exists before the hash-table maximum changes gets it too.
  VORTBDDNode* x = bdd->MakeVariable(1);
  VORTBDDNode* y = bdd->MakeVariable(2);
  VORTBDDNode* f = bdd->And(x, y);
  // The And must have left something in the cache, or the zero count after the resize would prove
  // nothing.
  ASSERT_GT(bdd->GetCache()->CountRecordedOperations(), 0);

  EXPECT_EQ(script.Run(1), 0u);
  EXPECT_EQ(bdd->GetCache()->GetCapacity(), 1024);
  // Changing the capacity drops the recorded operations. That costs only time, as the cache holds
  // results that can be computed again.
  EXPECT_EQ(bdd->GetCache()->CountRecordedOperations(), 0);
  EXPECT_EQ(script.Run(2), 0u);
  EXPECT_EQ(bdd->GetUniqueTable()->GetPageSize(), 1);
  EXPECT_EQ(script.Run(3), 0u);
  EXPECT_EQ(VORTBDDHashTable::GetDefaultMaximumSize(), 0);
  // Entry 1 was made by MakeVariable(1) under the former maximum, so the command has to visit the
  // existing hash tables as well as change the default for new ones.
  EXPECT_EQ(bdd->GetEntryTable()->LookForEntry(1)->GetHashTable()->GetMaximumSize(), 0);
  // The diagrams built so far stay sound, and pages of one slot still give nodes.
  VORTBDDNode* g = bdd->Or(f, bdd->GetZero());
  // f OR zero is the function f, and a reduced ordered diagram has one node for each function, so
  // comparing pointers is enough.
  EXPECT_EQ(g, f);
  // Index 3 is new, so its entry is created with a hash-table maximum of 0 and with the page size
  // already at 1.
  VORTBDDNode* z = bdd->MakeVariable(3);
  EXPECT_EQ(bdd->CheckTables(), 0);
  EXPECT_EQ(script.Run(4), 0u);
  EXPECT_EQ(bdd->GetUniqueTable()->GetTableSize(), 5);
  // The extra word makes the count wrong, so the huge size in front of it is never applied and the
  // capacity is still 1024 below.
  EXPECT_EQ(script.Run(5), 1u);
  EXPECT_EQ(script.Messages(), "ERROR code: 11202 | Wrong number of arguments: 2 expected, 3 given.\n");
  EXPECT_EQ(bdd->GetCache()->GetCapacity(), 1024);
  // Each call gave a reference of its own. g and f are the same node, so that node is released
  // twice: five releases for four nodes.
  for (VORTBDDNode* node : {x, y, f, g, z}) VORTBDDManager::Release(node);

  // With no page allowed, the first node raises the memory exception.
  ParsedScript empty("set BDD-table-size 0;");
  // A table size of 0 is accepted, and only a negative one is refused, whereas 0 is out of range
  // for the cache and page sizes.
  ASSERT_EQ(empty.Run(1), 0u);
  EXPECT_EQ(empty.Get().GetBDDManager()->GetUniqueTable()->GetTableSize(), 0);
  testing::internal::CaptureStdout();
  EXPECT_THROW(empty.Get().GetBDDManager()->MakeVariable(1), QUILException);
  // The failed allocation first tries a collection, which says so.
  testing::internal::GetCapturedStdout();
}

TEST(VORTInterpreterSet, BDDIndexesMoveBetweenVariables) {
  ParsedScript script(
      "set BDD-index a 5;\nset BDD-index b 5;\nset BDD-index b 6;\nset BDD-index a 6;\n"
      "set BDD-index a 8191;\nset BDD-index a 8192;\nset BDD-index a 0;\nset BDD-index p 1;\n"
      "set BDD-index a 0 - 1;");
  VORTInterpreter& in = script.Get();
  VORTModel* model = in.GetSourceModel();
  VORTVariable* a = model->NewVariable(302, new VORTPath("a", true));
  VORTVariable* b = model->NewVariable(303, new VORTPath("b", true));
  // A parameter is found by name but is not a variable, so command 8 must end in a type conflict
  // and not in an undefined name.
  model->NewParameter(new VORTPath("p", true));
  in.SetTargetModel(model);
  VORTBDDEntryTable* table = in.GetBDDManager()->GetEntryTable();

  ASSERT_EQ(script.Run(1), 0u) << script.Messages();
  EXPECT_EQ(a->GetBDDIndex(), 5);
  // This pointer is used through the moves that follow: the entry of a slot stays the same object
  // when its owner changes or leaves.
  VORTBDDEntry* five = table->LookForEntry(5);
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five->GetVariable(), a);
  EXPECT_EQ(five->GetState(), VORTBDDEntry::FREE);
  EXPECT_EQ(five->GetProbability(), 0.0);
  EXPECT_EQ(five->GetWeight(), 1.0);

  // The second owner of a slot takes it from the first.
  five->SetProbability(0.25);
  // The probability was set to 0.25 by hand so that a change can be seen: the new owner must find
  // 0.0 and not the number of the former one.
  ASSERT_EQ(script.Run(2), 0u);
  EXPECT_EQ(a->GetBDDIndex(), 0);
  EXPECT_EQ(b->GetBDDIndex(), 5);
  EXPECT_EQ(five->GetVariable(), b);
  EXPECT_EQ(five->GetProbability(), 0.0);

  // A variable that moves leaves its former slot empty: the next owner of that slot does not
  // take its new index away.
  ASSERT_EQ(script.Run(3), 0u);
  EXPECT_EQ(five->GetVariable(), nullptr);
  // Before this command b has index 6 and slot 5 is empty. Now a takes slot 6, so b falls back to
  // 0, the index of a variable without a slot.
  ASSERT_EQ(script.Run(4), 0u);
  EXPECT_EQ(a->GetBDDIndex(), 6);
  EXPECT_EQ(b->GetBDDIndex(), 0);
  // 8191 is the highest index accepted, one less than the capacity of 8192 checked at the end.
  ASSERT_EQ(script.Run(5), 0u);
  EXPECT_EQ(a->GetBDDIndex(), 8191);
  EXPECT_EQ(table->LookForEntry(6)->GetVariable(), nullptr);

  // The refused values are 8192, 0 and -1, on both sides of the range 1 to 8191. Index 0 cannot be
  // given since it already means that a variable has no slot. Command 8 has the valid index 1 and
  // fails on its name.
  for (int i = 6; i <= 9; i++) EXPECT_EQ(script.Run(i), 1u);
  EXPECT_EQ(script.Messages(),
            "ERROR code: 11208 file: s.vs line: 6 | The value of argument 3 is out of range.\n"
            "ERROR code: 11208 file: s.vs line: 7 | The value of argument 3 is out of range.\n"
            "ERROR code: 10061 file: s.vs line: 8 | Type conflict: p is not declared as a "
            "variable (event)\n"
            "ERROR code: 11208 file: s.vs line: 9 | The value of argument 3 is out of range.\n");
  // None of the four refused commands took the index of a away, and asking for 8192 did not make
  // the table grow.
  EXPECT_EQ(a->GetBDDIndex(), 8191);
  EXPECT_EQ(table->GetCapacity(), 8192);
}

// Words of the commands are read as written even when a script variable has that name.
TEST(VORTInterpreterSet, WordsThatAreVariableNames) {
  // If model were replaced by its value, the command would read "reset 3" and be refused because
  // argument 1 is not an identifier. In the last command the first option is the keyword and the
  // second is the variable set from 1.5 to 2.5.
  ParsedScript script("model == 3; reset model; option == 1.5; set option option 2.5;");
  ASSERT_EQ(script.RunAll(), 0u) << script.Messages();
  EXPECT_EQ(Option(script.Get(), "option")->GetDouble(), 2.5);
}

// The options written by the print words are statements that put them back when loaded.
TEST(VORTInterpreterSet, PrintedOptionsLoadBack) {
  // The folder must live until the end of the test, since the first script writes all.vs and the
  // second one loads it.
  vorttest::ScratchFolder folder;
  ParsedScript script(
      "set option maximum-order 4; set option mission-time [10.0, 100.0]; x == \"a b\";\n"
      "skip option maximum-order output = \"one.vs\";\n"
      "skip options output = \"all.vs\";\n"
      "skip option nothere;\n"
      "skip options extra;\n");
  VORTInterpreter& in = script.Get();
  // Only the first three commands are run. The skip commands are there for their arguments, and
  // they are handed straight to the print methods below.
  ASSERT_EQ(script.Run(1) + script.Run(2) + script.Run(3), 0u) << script.Messages();
  unsigned errors = 0;
  in.PrintOption(&errors, script.Command(4));
  in.PrintOptions(&errors, script.Command(5));
  ASSERT_EQ(errors, 0u) << script.Messages();
  // The counter is added to and never set back by the methods, so these two failures bring it from
  // 0 to 2.
  in.PrintOption(&errors, script.Command(6));
  in.PrintOptions(&errors, script.Command(7));
  EXPECT_EQ(errors, 2u);
  EXPECT_EQ(script.Messages(),
            "ERROR code: 11300 file: s.vs line: 4 | Undefined option nothere.\n"
            "ERROR code: 11202 | Wrong number of arguments: 1 expected, 2 given.\n");

  std::string one;
  {
    std::ifstream in1(folder.GetPath() / "one.vs");
    // The text has no null character, so with that delimiter getline reads the whole file, line
    // ends included, and the comparison also shows that no other option was written.
    std::getline(in1, one, '\0');
  }
  EXPECT_EQ(one, "set option maximum-order 4;\n");

  ParsedScript load("load script \"all.vs\";");
  VORTInterpreter& other = load.Get();
  // The file also sets x, which a new interpreter does not know, and setting an undefined option
  // is an error. So x is created first, with a string value to match the type of the one to be
  // loaded.
  other.GetEnvironment()->LookForOrNewVariable("x")->GetValue()->Set("none");
  // Keeps what the load prints out of the test log. The capture ends before the ASSERT, so that a
  // failure cannot leave it open for the next test.
  testing::internal::CaptureStdout();
  unsigned loaded = load.RunAll();
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(loaded, 0u) << load.Messages();
  EXPECT_EQ(Option(other, "maximum-order")->GetInt(), 4);
  EXPECT_EQ(Option(other, "mission-time")->GetList()->GetList()->GetNumberOfItems(), 2);
  // The blank inside the text survives only if the string was written with its quotes.
  EXPECT_STREQ(Option(other, "x")->GetString()->GetAscii(), "a b");
}

}  // namespace
