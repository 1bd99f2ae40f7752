// Options and the accessors through which commands read options, arguments and command
// options, with their reports.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "quil/extensions/QUILDouble.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Basics/QUILOutputFile.h"
#include "quil/src/Basics/QUILStringStream.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Messengers/QUILMessage.h"
#include "quil/src/Messengers/QUILMessenger.h"
#include "quil/src/Containers/QUILList.h"
#include "tests/vort/script/VORTScriptTestSupport.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTCutoff.h"
#include "vort/script/VORTInterpreter.h"
#include "vort/script/VORTMessenger.h"
#include "vort/script/VORTMissionProfile.h"
#include "vort/script/VORTScriptCommand.h"
#include "vort/script/VORTScriptEnvironment.h"
#include "vort/script/VORTScriptParser.h"
#include "vort/script/VORTScriptPrinter.h"
#include "vort/script/VORTScriptVariable.h"

namespace {

// An interpreter with one parsed script; Command(i) is its i-th statement.
class Script {
public:
  // Parses the text without running it, so tests can hand single commands to the accessors even
  // where executing them would fail. The text comes from a temporary file, but reports carry the
  // name "s.vs" given here. Each top-level statement becomes a child of the root.
  explicit Script(const std::string& text) : _root(VORT_STATEMENT_SCRIPT) {
    unsigned errors = 0;
    vorttest::TextFile file(text);
    _interpreter.GetScriptParser()->ParseFile(&errors, file.Get(), "s.vs", &_root);
    EXPECT_EQ(errors, 0u);
  }
  // Drops whatever a test left recorded before the interpreter itself is destroyed.
  ~Script() { _interpreter.GetMessenger()->GetMessenger()->ResetMessages(); }
  VORTInterpreter& Get() { return _interpreter; }
  // The index starts at 1, so Command(1) is the first statement.
  VORTScriptCommand* Command(int i) { return _root.GetChild(i); }
  // Needed only when a test depends on what the statements do, such as variables they assign; the
  // constructor alone leaves the environment as it was.
  void Run() {
    unsigned errors = 0;
    _interpreter.ExecuteStatement(&errors, &_root);
    EXPECT_EQ(errors, 0u);
  }
  // The first line and the text of each recorded message, one line each; the list is emptied.
  std::string Messages() {
    std::string all;
    // The messages are available here as printed text, so they are caught on standard error and
    // cut up again.
    testing::internal::CaptureStderr();
    _interpreter.PrintMessages();
    std::string printed = testing::internal::GetCapturedStderr();
    size_t start = 0;
    while (start < printed.size()) {
      // Each message ends with a newline, three dashes and two newlines, six characters in all,
      // which is why the search resumes at end + 6. "ERROR code: 11300\nUndefined option
      // nothere.\n---\n\n" becomes "ERROR code: 11300 | Undefined option nothere." and a newline.
      size_t end = printed.find("\n---\n\n", start);
      if (end == std::string::npos) break;
      std::string block = printed.substr(start, end - start);
      size_t newline = block.find('\n');
      all += block.substr(0, newline) + " | " + block.substr(newline + 1) + "\n";
      start = end + 6;
    }
    return all;
  }

private:
  // Declared before the root so that it is destroyed after it: the command tree goes while its
  // interpreter still exists.
  VORTInterpreter _interpreter;
  VORTScriptCommand _root;
};

TEST(VORTOptions, DefaultsPrintAsSetLines) {
  VORTInterpreter interpreter;
  unsigned errors = 0;
  QUILStringStream text(false, 4096, 4096);
  interpreter.GetScriptPrinter()->PrintOptions(&errors, interpreter.GetEnvironment(), &text);
  std::string printed = text.GetAscii();
  int lines = 0;
  for (char c : printed) lines += c == '\n';
  // Each default takes one line, so a new option changes this count.
  EXPECT_EQ(lines, 55);
  // Reals are printed with six significant digits, which hides part of the value: the factor shown
  // as 2.71828 is read back by NewCutoff as 2.718281828459045.
  const char* expected[] = {
      "set option add-singular-points false;\n",
      "set option confidence-factor 1.95996;\n",
      "set option format kedo-sbe;\n",
      "set option maximum-number 1000000;\n",
      "set option mode write;\n",
      "set option output \"results.txt\";\n",
      "set option quantification-method pivotal-upper-bound;\n",
      "set option weight-scale-factor 2.71828;\n",
      "set option verbose false;\n",
  };
  for (const char* line : expected) EXPECT_NE(printed.find(line), std::string::npos) << line;
  EXPECT_EQ(printed.rfind("set option add-singular-points", 0), 0u) << "sorted by name";
}

TEST(VORTOptions, OptionAccessorsReportUnlocated) {
  Script script("x == 1; y == true;");
  // The script has to run first, because x and y become readable through the option accessors only
  // once they are assigned. Options and script variables are found by the same lookup.
  script.Run();
  VORTInterpreter& in = script.Get();
  unsigned errors = 0;
  EXPECT_FALSE(in.GetBooleanOption(&errors, "verbose"));
  EXPECT_EQ(in.GetIntegerOption(&errors, "maximum-order"), 100);
  // x holds the integer 1, and the real accessor takes it as 1.0; the Boolean y is refused further
  // down.
  EXPECT_DOUBLE_EQ(in.GetRealOption(&errors, "x"), 1.0);
  EXPECT_STREQ(in.GetIdentifierOption(&errors, "mode"), "write");
  EXPECT_EQ(errors, 0u);
  // All five failures go to one counter, so these accessors still report when the count is no
  // longer zero. They are given no command, which is why the reports have no file or line.
  in.GetBooleanOption(&errors, "nothere");
  in.GetBooleanOption(&errors, "x");
  in.GetIntegerOption(&errors, "y");
  in.GetRealOption(&errors, "y");
  in.GetIdentifierOption(&errors, "x");
  EXPECT_EQ(errors, 5u);
  EXPECT_EQ(script.Messages(),
            "ERROR code: 11300 | Undefined option nothere.\n"
            "ERROR code: 11302 | The value of option x must be a Boolean.\n"
            "ERROR code: 11303 | The value of option y must be an integer.\n"
            "ERROR code: 11304 | The value of option y must be a floating point number.\n"
            "ERROR code: 11305 | The value of option x must be an identifier.\n");
}

TEST(VORTOptions, ArgumentAccessorsReportAtTheCommand) {
  Script script("skip\n 3 2.5 top 5;");
  VORTInterpreter& in = script.Get();
  VORTScriptCommand* c = script.Command(1);
  unsigned errors = 0;
  // Arguments are numbered from 1, and the last two parameters are the lowest and highest value
  // accepted.
  EXPECT_EQ(in.GetIntegerArgument(&errors, c, 1, 0, 10), 3);
  EXPECT_DOUBLE_EQ(in.GetRealArgument(&errors, c, 2, 0, 10), 2.5);
  EXPECT_STREQ(in.GetIdentifierArgument(&errors, c, 3), "top");
  EXPECT_EQ(errors, 0u);
  in.GetIntegerArgument(&errors, c, 2, 0, 10);
  // Argument 1 is the integer 3, which is refused here although GetRealOption accepts an integer:
  // a real argument must be written as a real.
  in.GetRealArgument(&errors, c, 1, 0, 10);
  in.GetIdentifierArgument(&errors, c, 1);
  // The value 5 has the right type but lies outside 0 to 4, so the report is about the range.
  in.GetIntegerArgument(&errors, c, 4, 0, 4);
  // The command has four arguments, so asking for a fifth gives the report for too few.
  in.EvaluateArgument(&errors, c, 5);
  EXPECT_EQ(errors, 5u);
  EXPECT_EQ(script.Messages(),
            "ERROR code: 11203 file: s.vs line: 1 | The value of argument 2 must be an integer.\n"
            "ERROR code: 11204 file: s.vs line: 1 | The value of argument 1 must be a floating "
            "point number.\n"
            "ERROR code: 11205 file: s.vs line: 1 | The value of argument 1 must be an "
            "identifier.\n"
            "ERROR code: 11208 file: s.vs line: 1 | The value of argument 4 is out of range.\n"
            "ERROR code: 11201 file: s.vs line: 1 | Too few arguments.\n");
}

TEST(VORTOptions, OptionVariableIsNamedAsWritten) {
  Script script("set option verbose true; set option nothere 1;");
  unsigned errors = 0;
  // verbose is itself a variable holding false, so evaluating the argument would lose the name.
  // The accessor has to take the identifier as written. The set commands are not run here, only
  // looked at.
  VORTScriptVariable* verbose = script.Get().GetOptionVariable(&errors, script.Command(1));
  ASSERT_NE(verbose, nullptr);
  EXPECT_STREQ(verbose->GetName(), "verbose");
  EXPECT_EQ(script.Get().GetOptionVariable(&errors, script.Command(2)), nullptr);
  EXPECT_EQ(script.Messages(), "ERROR code: 11300 file: s.vs line: 1 | Undefined option nothere.\n");
}

TEST(VORTOptions, CommandOptionsOverrideAndTestTheDefaultToo) {
  Script script(
      "skip weight-scale-factor = 1.5;\n"
      "skip weight-scale-factor = 12;\n"
      "skip maximum-order = -1;\n"
      "skip;\n"
      "skip maximum-order = 7 minimum-probability = 0.5;\n");
  VORTInterpreter& in = script.Get();
  // 1.5 and 12 lie on either side of the accepted range for the scale factor, and -1 is too small
  // for an order. Each command starts with a fresh counter, so each must add exactly one error.
  for (int i = 1; i <= 3; ++i) {
    unsigned errors = 0;
    EXPECT_EQ(in.NewCutoff(&errors, script.Command(i)), nullptr);
    EXPECT_EQ(errors, 1u);
  }
  EXPECT_EQ(script.Messages(),
            "ERROR code: 11307 file: s.vs line: 1 | The value of option weight-scale-factor is out "
            "of range.\n"
            "ERROR code: 11307 file: s.vs line: 2 | The value of option weight-scale-factor is out "
            "of range.\n"
            "ERROR code: 11307 file: s.vs line: 3 | The value of option maximum-order is out of "
            "range.\n");
  unsigned errors = 0;
  // Options written on the command win and the others keep their defaults: 7 and 0.5 come from the
  // text, 1000000 and the scale factor from the environment. The caller owns the cutoff and
  // deletes it.
  VORTCutoff* cutoff = in.NewCutoff(&errors, script.Command(5));
  ASSERT_NE(cutoff, nullptr);
  EXPECT_EQ(cutoff->GetMaximumOrder(), 7);
  EXPECT_EQ(cutoff->GetMaximumNumber(), 1000000);
  EXPECT_DOUBLE_EQ(cutoff->GetMinimumProbability(), 0.5);
  EXPECT_DOUBLE_EQ(cutoff->GetWeightScaleFactor(), 2.718281828459045);
  delete cutoff;
  // A value out of range set in the environment is refused when a command reads it.
  in.GetEnvironment()->LookForVariable("maximum-order")->GetValue()->Set(-1);
  // Command 4 names no option, so it reads the -1 just stored in the environment. The same range
  // test that refused a written -1 applies to it.
  EXPECT_EQ(in.NewCutoff(&errors, script.Command(4)), nullptr);
  EXPECT_EQ(errors, 1u);
}

TEST(VORTOptions, FormatsMethodsAndHeuristics) {
  Script script(
      "skip format = OPSA;\nskip format = Open-PSA;\nskip format = sbe;\nskip;\n"
      "skip format = xml;\nskip format = \"sbe\";\n"
      "skip quantification-method = REA;\nskip quantification-method = rea;\n"
      "skip variable-ordering-heuristic = SCG-DPN;\nskip variable-ordering-heuristic = x;\n");
  VORTInterpreter& in = script.Get();
  unsigned errors = 0;
  // Several spellings lead to one canonical name: OPSA and Open-PSA both give "open-psa", and sbe
  // gives "kedo-sbe", which is also the default that command 4 falls back on.
  EXPECT_STREQ(in.GetFormat(&errors, script.Command(1)), "open-psa");
  EXPECT_STREQ(in.GetFormat(&errors, script.Command(2)), "open-psa");
  EXPECT_STREQ(in.GetFormat(&errors, script.Command(3)), "kedo-sbe");
  EXPECT_STREQ(in.GetFormat(&errors, script.Command(4)), "kedo-sbe");
  // Command 4 sets nothing, so 4 is the code of the default method, pivotal-upper-bound. REA gives
  // 2, whereas the lower-case rea is refused below, so case matters for method names.
  EXPECT_EQ(in.GetQuantificationMethod(&errors, script.Command(4)), 4);
  EXPECT_EQ(in.GetQuantificationMethod(&errors, script.Command(7)), 2);
  EXPECT_EQ(in.GetOrderingHeuristic(&errors, script.Command(4)), 2);
  EXPECT_EQ(in.GetOrderingHeuristic(&errors, script.Command(9)), 5);
  EXPECT_EQ(errors, 0u);
  // Each report on a counter of its own: an accessor entered with errors stops early.
  unsigned e[4] = {0, 0, 0, 0};
  EXPECT_EQ(in.GetFormat(&e[0], script.Command(5)), nullptr);
  // The quoted "sbe" is a string and not an identifier, so it is refused for its type before the
  // name is looked at.
  EXPECT_EQ(in.GetFormat(&e[1], script.Command(6)), nullptr);
  EXPECT_EQ(in.GetQuantificationMethod(&e[2], script.Command(8)), 0);
  // On failure the heuristic accessor returns 2, the same value as the default above, so only the
  // error counter tells the two apart. The method accessor returns 0 instead.
  EXPECT_EQ(in.GetOrderingHeuristic(&e[3], script.Command(10)), 2);
  for (unsigned count : e) EXPECT_EQ(count, 1u);
  EXPECT_EQ(script.Messages(),
            "ERROR code: 11058 file: s.vs line: 5 | Unknown format xml\n"
            "ERROR code: 11305 file: s.vs line: 6 | The value of option format must be an "
            "identifier.\n"
            "ERROR code: 11068 file: s.vs line: 8 | Undefined quantification method rea\n"
            "ERROR code: 11069 file: s.vs line: 10 | Undefined variable ordering heuristic x\n");
}

TEST(VORTOptions, MissionTimes) {
  Script script("skip mission-time = [1000, 0, 100];\nskip mission-time = [1, x];\nskip;\n");
  VORTInterpreter& in = script.Get();
  unsigned errors = 0;
  // The times may come in any order and may be integers. They are kept sorted as doubles, so
  // [1000, 0, 100] has 0 as item 1 and 1000 as item 3. The caller deletes the profile.
  VORTMissionProfile* profile = in.NewMissionProfile(&errors, script.Command(1));
  ASSERT_NE(profile, nullptr);
  QUILAVLTree* times = profile->GetMissionTimes();
  ASSERT_EQ(times->GetNumberOfItems(), 3);
  EXPECT_EQ(*static_cast<double*>(times->GetNthItem(1)), 0.0);
  EXPECT_EQ(*static_cast<double*>(times->GetNthItem(3)), 1000.0);
  EXPECT_EQ(profile->GetQuantificationMethod(), 4);
  delete profile;
  profile = in.NewMissionProfile(&errors, script.Command(3));
  ASSERT_NE(profile, nullptr);
  // Without the option the profile still holds one mission time, the default.
  EXPECT_EQ(profile->GetMissionTimes()->GetNumberOfItems(), 1);
  delete profile;
  // x was never assigned, so it stands for its own name, which is not a number; one bad item is
  // enough to refuse the whole list.
  EXPECT_EQ(in.NewMissionProfile(&errors, script.Command(2)), nullptr);
  EXPECT_EQ(script.Messages(),
            "ERROR code: 11304 file: s.vs line: 2 | The value of option mission-time must be a "
            "floating point number.\n");
}

TEST(VORTOptions, OutputStreamWritesOrAppends) {
  vorttest::ScratchFolder folder;
  Script script(
      "skip output = \"r.txt\";\nskip output = \"r.txt\" mode = append;\n"
      "skip output = 'r;\nskip output = \"no/such/dir/r.txt\";\n");
  VORTInterpreter& in = script.Get();
  unsigned errors = 0;
  // Command 1 uses the default mode, write, which empties the file, and command 2 appends. The
  // file holds in turn x, xx, xxx, x and xx, so two characters remain. Ending on one write and one
  // append shows that both modes work.
  for (int i : {1, 2, 2, 1, 2}) {
    // Set to null on each turn so that the assertion below sees the stream opened in this turn and
    // not an older pointer.
    QUILOutputFile* out = nullptr;
    in.OpenOutputStream(&errors, script.Command(i), out);
    ASSERT_NE(out, nullptr);
    out->GetStream()->Put("x");
    in.CloseOutputStream(&errors, script.Command(i), out);
  }
  std::FILE* check = std::fopen("r.txt", "r");
  ASSERT_NE(check, nullptr);
  char text[16] = {0};
  // At most 15 characters are read into the zeroed array, so the text stays terminated for the
  // comparison.
  EXPECT_EQ(std::fread(text, 1, sizeof text - 1, check), 2u);
  std::fclose(check);
  EXPECT_STREQ(text, "xx");
  QUILOutputFile* out = nullptr;
  // 'r is a quoted identifier, and the output option takes only a string, so nothing is opened and
  // out stays null.
  in.OpenOutputStream(&errors, script.Command(3), out);
  EXPECT_EQ(out, nullptr);
  // The count is cleared because an accessor entered with errors may stop early, and this call has
  // to get as far as the open. The folders in the path do not exist and are not created.
  errors = 0;
  in.OpenOutputStream(&errors, script.Command(4), out);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(script.Messages(),
            "ERROR code: 11306 file: s.vs line: 3 | The value of option output must be a string.\n"
            "ERROR code: 10003 file: s.vs line: 4 | Unable to open file no/such/dir/r.txt (No such file or directory)\n");
}

}  // namespace

namespace {

TEST(VORTOptions, TargetVariablesByName) {
  // Argument 2 is the name read by GetTargetVariable, and argument 3 is the list read by
  // GetTargetVariables, so one command can serve both accessors.
  Script script(
      "skip x top;\nskip x a [a, b];\nskip x g g;\nskip x none [a, none];\nskip x p 3;\n"
      "skip x a [a, 3];\n");
  VORTInterpreter& in = script.Get();
  unsigned errors = 0;
  // Called before a target model is set, so the report is about the model and the name top is not
  // looked up.
  EXPECT_EQ(in.GetTargetVariable(&errors, script.Command(1)), nullptr);
  EXPECT_EQ(script.Messages(),
            "ERROR code: 11001 file: s.vs line: 1 | The target model has not been built yet.\n");

  // The source model serves as target.
  VORTModel* model = in.GetSourceModel();
  model->NewVariable(302, new VORTPath("a", true));
  model->NewVariable(301, new VORTPath("b", true));
  model->NewVariable(303, new VORTPath("g", true));
  model->NewParameter(new VORTPath("p", true));
  in.SetTargetModel(model);

  errors = 0;
  VORTVariable* a = in.GetTargetVariable(&errors, script.Command(2));
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->GetName(), "a");
  // g is accepted as a single target here, although GetTargetVariables refuses the same variable
  // in the cases below.
  EXPECT_NE(in.GetTargetVariable(&errors, script.Command(3)), nullptr);
  QUILList* list = in.GetTargetVariables(&errors, script.Command(2));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetNumberOfItems(), 2);
  // The caller deletes the list, but the variables stay with the model: later cases still look up
  // a.
  delete list;
  EXPECT_EQ(errors, 0u);

  struct Case {
    int command;
    // Chooses the accessor, and with it the argument that is read: the third for several targets,
    // the second for one.
    bool several;
    const char* message;
  };
  // p exists but as a parameter, so it gives a type conflict and not an undefined name. As
  // argument 3, the lone identifier g gets as far as the lookup and fails on its type, while 3 and
  // [a, 3] are refused earlier because they are not made of identifiers.
  const Case cases[] = {
      {4, false, "ERROR code: 10039 file: s.vs line: 4 | Variable (event) none is not defined\n"},
      {5, false, "ERROR code: 10061 file: s.vs line: 5 | Type conflict: p is not declared as a "
                 "variable (event)\n"},
      {3, true, "ERROR code: 10061 file: s.vs line: 3 | Type conflict: g is not declared as a "
                "variable (event)\n"},
      {4, true, "ERROR code: 10039 file: s.vs line: 4 | Variable (event) none is not defined\n"},
      {5, true, "ERROR code: 11207 file: s.vs line: 5 | The value of argument 3 must be a list "
                "of identifiers.\n"},
      {6, true, "ERROR code: 11207 file: s.vs line: 6 | The value of argument 3 must be a list "
                "of identifiers.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Each case starts from zero, so the check for exactly one error holds whatever the earlier
    // cases reported.
    errors = 0;
    if (c.several) {
      EXPECT_EQ(in.GetTargetVariables(&errors, script.Command(c.command)), nullptr);
    } else {
      EXPECT_EQ(in.GetTargetVariable(&errors, script.Command(c.command)), nullptr);
    }
    EXPECT_EQ(errors, 1u);
    EXPECT_EQ(script.Messages(), c.message);
  }
}

}  // namespace

namespace {

// Handles are picked by the "source-handle" option, else the first suitable one in name order.
TEST(VORTOptions, SourceHandleByNameOrFirstSuitable) {
  Script script(
      "skip x a;\nskip x a source-handle = Z1;\nskip x a source-handle = B1;\n"
      "skip x a source-handle = none;\nskip x a source-handle = 3;\n");
  VORTInterpreter& in = script.Get();
  VORTModel* model = in.GetSourceModel();
  VORTVariable* a = model->NewVariable(302, new VORTPath("a", true));
  in.SetTargetModel(model);
  unsigned errors = 0;
  // The last parameter is a test that returns true for handles to be refused, so IsNotBDD lets
  // only BDD handles through. The variable has no handle yet, so none can suit.
  EXPECT_EQ(in.GetSourceHandle(&errors, script.Command(1), a, VORTHandle::IsNotBDD), nullptr);
  EXPECT_EQ(script.Messages(), "ERROR code: 11060 file: s.vs line: 1 | No suitable source handle\n");

  // Built in another order than their names: the choice follows the names.
  a->NewZBDDHandle("Z1", nullptr);
  // The handles are created in the order Z1, B2, B1. A search in creation order would return B2,
  // while one by name returns B1.
  a->NewBDDHandle("B2", nullptr);
  a->NewBDDHandle("B1", nullptr);
  errors = 0;
  VORTHandle* first = in.GetSourceHandle(&errors, script.Command(1), a, VORTHandle::IsNotBDD);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->GetName(), "B1");
  // Z1 passes here because IsNotDiagram accepts a ZBDD handle, though the same command fails below
  // under IsNotBDD.
  VORTHandle* named = in.GetSourceHandle(&errors, script.Command(2), a, VORTHandle::IsNotDiagram);
  ASSERT_NE(named, nullptr);
  EXPECT_STREQ(named->GetName(), "Z1");
  EXPECT_EQ(errors, 0u);

  struct Case {
    int command;
    const char* message;
  };
  // A handle that is named is never replaced by another: Z1 is refused as unsuitable even though
  // B1 would do. The last message is cut short, since only its start is compared.
  const Case cases[] = {
      {2, "ERROR code: 11066 file: s.vs line: 2 | Non suitable handle Z1\n"},
      {4, "ERROR code: 11067 file: s.vs line: 4 | No handle none\n"},
      {5, "ERROR code: 11305 file: s.vs line: 5 | "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    errors = 0;
    EXPECT_EQ(in.GetSourceHandle(&errors, script.Command(c.command), a, VORTHandle::IsNotBDD),
              nullptr);
    EXPECT_EQ(errors, 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means that the report
    // begins with the expected text.
    EXPECT_EQ(script.Messages().rfind(c.message, 0), 0u) << script.Messages();
  }
}

}  // namespace
