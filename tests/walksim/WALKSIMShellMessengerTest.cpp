// Tests of the shell messenger: channels and copies, message texts, transition lines with their
// attribute texts, help text and the impact warnings.
#include "walksim/WALKSIMShellMessenger.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "gtscore/GTSAttribute.h"
#include "gtscore/GTSConstant.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSStandardDistribution.h"
#include "tests/walksim/WALKSIMTestSupport.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTVariant.h"
#include "walksim/WALKSIMExpressionPrinter.h"

using namespace walksimtest;

namespace {

// Compares the messenger's texts with exact expected strings by giving it a StringWriter as its
// screen and, where a test needs one, a second StringWriter as the copy. A test says something
// through the messenger, empties the writers with Take and compares the text, the copy and the
// error flag. The file streams only satisfy the constructor and SetOutFile; they share one
// temporary file whose content is not read. Expressions and attributes are built by hand from
// engine classes, so no model has to be loaded.
struct Channels {
  Channels() : scratch(std::tmpfile()), out(false, scratch), messenger(out, screen) {}
  ~Channels() { std::fclose(scratch); }
  // Members are initialised in the order of declaration: scratch must stay ahead of out, and both
  // out and screen ahead of messenger, which is built from them.
  std::FILE* scratch;
  UTFileStream out;
  StringWriter screen;
  WALKSIMShellMessenger messenger;
};

GTSExpression* Int(int value) { return new GTSConstant(UTVariant(value)); }

// The arguments go into a new list in the order given, and that list is handed to the operator.
// The name passes through OperatorNameToVariant, so the tests can write operators as plain words.
GTSOperator* Op(char const* name, std::initializer_list<GTSExpression*> arguments,
                bool builtin = false) {
  UTList* list = new UTList();
  for (GTSExpression* argument : arguments) list->InsertItemLast(argument);
  return new GTSOperator(GTSOperator::OperatorNameToVariant(UTString(name)), list, builtin);
}

// Deletes the expression after printing, so a tree can be passed here just once. EXPECT rather
// than ASSERT lets the delete run even when printing fails.
std::string Text(GTSExpression* expression) {
  StringWriter writer;
  WALKSIMExpressionPrinter printer(0);
  EXPECT_EQ(0, printer.PrintExpression(*expression, writer));
  delete expression;
  return writer.text;
}

}  // namespace

TEST(WALKSIMShellMessenger, TransitionLinesAlignIndicesAndCopyHasOneBlankMore) {
  Channels c;
  StringWriter copy;
  UTFileStream copyStream(false, c.scratch);
  c.messenger.SetOutFile(&copyStream, &copy);
  struct Case {
    int index;
    char const* screen;
    char const* copy;
  } cases[] = {
      {-1, "  [-1]  e\n", "  [-1]   e\n"},
      {9, "  [9]  e\n", "  [9]   e\n"},
      {10, "  [10] e\n", "  [10]  e\n"},
      {123, "  [123] e\n", "  [123]  e\n"},
  };
  // Indices below 10 are followed by two blanks and the others by one, so that [9] and [10] put
  // the name in the same column; -1 also gets two, and [123] pushes the name one further. The copy
  // has one blank more in each case.
  for (Case const& k : cases) {
    SCOPED_TRACE(k.index);
    c.messenger.PrintEnabledTransition(UTString("e"), k.index, nullptr);
    // Take empties the writer, so the next case sees only its own line.
    EXPECT_EQ(k.screen, c.screen.Take());
    EXPECT_EQ(k.copy, copy.Take());
  }
}

TEST(WALKSIMShellMessenger, AttributesShowInNameOrderWithTheirValues) {
  Channels c;
  UTAVLTree attributes(GTSAttribute::CompareByName);
  UTList* arguments = new UTList();
  arguments->InsertItemLast(new GTSConstant(UTVariant(0.5)));
  // Inserted before cost but expected after it: the order of the text comes from the tree's
  // comparison by name, not from the insertions.
  attributes.InsertItem(new GTSAttribute(UTString("delay"),
                                         new GTSStandardDistribution(UTString("exponential"),
                                                                     arguments)));
  attributes.InsertItem(new GTSAttribute(UTString("cost"), new GTSConstant(UTVariant(3))));
  c.messenger.PrintEnabledTransition(UTString("fail"), 2, &attributes);
  EXPECT_EQ("  [2]  fail (cost = 3, delay = exponential( 0.5 ))\n", c.screen.Take());
  // A tree without attributes must print like a null pointer, with no empty parentheses after the
  // name.
  UTAVLTree empty(GTSAttribute::CompareByName);
  c.messenger.PrintEnabledTransition(UTString("bare"), 3, &empty);
  EXPECT_EQ("  [3]  bare\n", c.screen.Take());
  // The attributes were allocated in this test, so it releases them itself before the tree goes
  // out of scope.
  attributes.DeleteItems(GTSAttribute::Free);

  // A distribution with an empty argument list.
  StringWriter writer;
  UTAVLTree one(GTSAttribute::CompareByName);
  one.InsertItem(new GTSAttribute(UTString("delay"),
                                  new GTSStandardDistribution(UTString("Dirac"), new UTList())));
  // The blank after the opening parenthesis and the one before the closing one are both written
  // even with nothing between them, hence the two blanks expected below. The text also begins with
  // a blank, which separates it from the transition name.
  WALKSIMShellMessenger::PrintEventAttributes(&one, writer);
  EXPECT_EQ(" (delay = Dirac(  ))", writer.text);
  one.DeleteItems(GTSAttribute::Free);
}

TEST(WALKSIMExpressionPrinter, EachOperatorKindHasItsForm) {
  // The outer blanks belong to the form: the unary and if-then-else forms have one on each side,
  // the infix and function forms none. An infix operator is repeated between its operands, so
  // three operands give two adds. A built-in call with an empty list prints bare parentheses,
  // unlike a distribution, and the real 3.0 keeps its decimal, which tells it from the integer 3.
  struct Case {
    char const* name;
    GTSExpression* expression;
    char const* text;
  } cases[] = {
      {"unary", Op("minus", {Int(2)}), " ( minus 2 ) "},
      {"infix", Op("add", {Int(1), Int(2), Int(3)}), "( 1 add 2 add 3 )"},
      {"ite", Op("ite", {Int(1), Int(2), Int(3)}), " ( if 1 then 2 else 3 ) "},
      {"function", Op("max", {Int(1), Int(2)}), "max( 1 , 2 )"},
      {"built-in", Op("min", {Int(1), Int(2)}, true), "min( 1 , 2 )"},
      {"built-in without arguments", Op("max", {}, true), "max()"},
      {"real constant", new GTSConstant(UTVariant(3.0)), "3.0"},
  };
  // The whole table is allocated before the loop starts, and Text deletes each expression as its
  // row is reached.
  for (Case const& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(k.text, Text(k.expression));
  }
  // A null argument list, not an empty one, is what makes the printer answer 1. The operator lives
  // on the stack, so it cannot go through Text, which expects 0 and deletes what it is given.
  GTSOperator broken(GTSOperator::OperatorNameToVariant(UTString("not")), nullptr, false);
  StringWriter writer;
  WALKSIMExpressionPrinter printer(0);
  EXPECT_EQ(1, printer.PrintExpression(broken, writer));
}

// Each message with its channels; an error text, and only an error text, marks the run as failed.
TEST(WALKSIMShellMessenger, MessagesAndTheirChannels) {
  UTString name("f.txt");
  // Lambdas without captures convert to plain function pointers, so a row can hold its call. The
  // flags copied and error vary independently: a refused recording is an error that is not copied,
  // the missing initial context is copied without being an error, and the prompt is neither. An
  // echoed text beginning with Error: leaves the flag clear, so the call made decides and not the
  // wording.
  struct Case {
    char const* name;
    void (*say)(WALKSIMShellMessenger&, UTString const&);
    char const* text;
    bool copied;
    bool error;
  } cases[] = {
      {"unknown command",
       [](WALKSIMShellMessenger& m, UTString const&) { m.ReportUnknownCommand(UTString("fire ")); },
       "Error: unknown command \"fire \".\n", true, true},
      {"cannot open",
       [](WALKSIMShellMessenger& m, UTString const& n) {
         m.ReportCannotOpenFile(n, UTString("Is a directory"));
       },
       "Error: cannot open file \"f.txt\": Is a directory.\n", true, true},
      {"record refused",
       [](WALKSIMShellMessenger& m, UTString const& n) { m.ReportErrorToSetRecordingMode(n); },
       "Error: unable to record on file \"f.txt\".\n", false, true},
      {"wrong value",
       [](WALKSIMShellMessenger& m, UTString const&) {
         m.ReportErrorWrongValueToSetVariable(UTString("b"), UTString("1"));
       },
       "Error: wrong value \"1\" to set to the variable \"b\".\n", true, true},
      {"unwritable with reason",
       [](WALKSIMShellMessenger& m, UTString const& n) {
         m.ReportUnableToWriteFile(n, UTString("No such file or directory"));
       },
       "Error: unable to write into file \"f.txt\": No such file or directory.\n", false, true},
      {"output is input",
       [](WALKSIMShellMessenger& m, UTString const& n) { m.ReportOutputIsInput(n); },
       "Error: the output file is an input file \"f.txt\".\n", false, true},
      {"output is another output",
       [](WALKSIMShellMessenger& m, UTString const& n) { m.ReportOutputIsOtherOutput(n); },
       "Error: the output file is another output file \"f.txt\".\n", false, true},
      {"NUL in a file name",
       [](WALKSIMShellMessenger& m, UTString const&) {
         UTString held("a");
         // Appended as a character, the NUL becomes the second of three bytes. The message must
         // show it as a backslash and a zero, so four visible characters stand between the quotes.
         held.Append('\0');
         held.Append('b');
         m.ReportNulInFileName(held);
       },
       "Error: the file name holds a NUL byte \"a\\0b\".\n", false, true},
      {"transition cannot fire",
       [](WALKSIMShellMessenger& m, UTString const&) {
         m.ReportTransitionCannotFire(UTString("repair"));
       },
       "Error: transition cannot be fired \"repair\".\n", true, true},
      {"line too long", [](WALKSIMShellMessenger& m, UTString const&) { m.ReportLineTooLong(8); },
       "Error: a command line longer than 8 bytes is not read.\n", false, true},
      {"no such transition",
       [](WALKSIMShellMessenger& m, UTString const&) { m.ReportNoSuchTransition(99); },
       "Error: no such transition \"99\".\n", true, true},
      {"no such event",
       [](WALKSIMShellMessenger& m, UTString const&) { m.ReportNoSuchEvent(UTString("x y")); },
       "Error: no such event \"x y\".\n", true, true},
      {"no initial context",
       [](WALKSIMShellMessenger& m, UTString const&) { m.ReportNoInitialContext(); },
       "No inital context.\n", true, false},
      {"not loaded", [](WALKSIMShellMessenger& m, UTString const&) { m.ReportModelNotLoaded(); },
       "Error: the model has not been loaded.\n", true, true},
      {"prompt", [](WALKSIMShellMessenger& m, UTString const&) { m.PrintCommandLine(); },
       "Walksim >> ", false, false},
      {"nothing", [](WALKSIMShellMessenger& m, UTString const&) { m.PrintNothing(false); },
       "  No observer to print.\n", true, false},
      {"echo of an error text",
       [](WALKSIMShellMessenger& m, UTString const&) { m.PrintEcho(UTString("Error: x\n")); },
       "Error: x\n", true, false},
      {"impact without file",
       [](WALKSIMShellMessenger& m, UTString const&) {
         // With no impact writer set, the item is replaced by a warning on the screen, which is
         // neither copied nor counted as an error.
         m.PrintImpactVariableValue(UTString("o"), UTVariant(1), UTString("<-"), UTString(";"));
       },
       "Warning: impact output file not set.\n", false, false},
  };
  for (Case const& k : cases) {
    SCOPED_TRACE(k.name);
    // A new messenger for each row, since the flag must be clear before the message and earlier
    // rows have set theirs.
    Channels c;
    StringWriter copy;
    UTFileStream copyStream(false, c.scratch);
    c.messenger.SetOutFile(&copyStream, &copy);
    EXPECT_FALSE(c.messenger.HasReportedError());
    k.say(c.messenger, name);
    EXPECT_EQ(k.text, c.screen.Take());
    // A row that is not copied must leave the copy empty, not merely different from the screen.
    EXPECT_EQ(k.copied ? k.text : "", copy.Take());
    EXPECT_EQ(k.error, c.messenger.HasReportedError());
  }
}

TEST(WALKSIMShellMessenger, ImpactItemsGoToTheImpactWriter) {
  Channels c;
  StringWriter impact;
  c.messenger.SetImpactWriter(impact);
  c.messenger.PrintFaultImpactOutput(UTString("fail; "));
  // The name, the arrow, the value and the end mark are joined without blanks: down, <-, true and
  // ; give down<-true; and the blank before it comes from the caller's own text above.
  c.messenger.PrintImpactVariableValue(UTString("down"), UTVariant(true), UTString("<-"),
                                       UTString(";"));
  EXPECT_EQ("fail; down<-true;", impact.text);
  EXPECT_EQ("", c.screen.text);
}

TEST(WALKSIMShellMessenger, HelpListsSixteenOrThirtyTwoCommands) {
  Channels c;
  for (bool advanced : {false, true}) {
    SCOPED_TRACE(advanced);
    c.messenger.PrintHelp(advanced);
    std::string text = c.screen.Take();
    std::string rule(76, '-');
    ASSERT_EQ(0u, text.find("\nAvailable commands:\n" + rule + "\n"));
    // The last rule and its two line ends must be the final 78 characters, 76 dashes and 2
    // newlines, so nothing may follow the closing rule.
    ASSERT_EQ(text.size() - rule.size() - 2, text.rfind(rule + "\n\n"));
    int lines = 0;
    // From here to the last rule lie only command lines: at skips the first rule with its newline,
    // and end is where the closing rule begins.
    size_t at = text.find(rule) + rule.size() + 1;
    size_t end = text.rfind(rule);
    while (at < end) {
      size_t eol = text.find('\n', at);
      std::string line = text.substr(at, eol - at);
      ++lines;
      // These two lines carry no description, so the column check below does not apply to them;
      // they may appear in the advanced help only.
      if (line == "  fire -i" || line == "  fire -f") {
        EXPECT_TRUE(advanced);
      } else {
        // The description starts at the 43rd character, after a blank.
        EXPECT_NE(' ', line[42]) << line;
        EXPECT_EQ(' ', line[41]) << line;
      }
      at = eol + 1;
    }
    // A new command changes these counts, and its description has to start in the same column as
    // the others.
    EXPECT_EQ(advanced ? 32 : 16, lines);
  }
  c.messenger.PrintHelp(false);
  EXPECT_NE(std::string::npos,
            c.screen.Take().find("  h(elp)?                                 print this help.\n"));
}

TEST(WALKSIMShellMessenger, RecordTakesTheCopyUntilStopped) {
  Channels c;
  std::FILE* file = std::tmpfile();
  UTFileStream* stream = new UTFileStream(false, file);
  StringWriter* writer = new StringWriter();
  EXPECT_FALSE(c.messenger.OnRecordMode());
  // Both objects are allocated with new because the messenger takes them over and deletes them
  // when recording stops.
  c.messenger.SetStartRecord(stream, writer);
  EXPECT_TRUE(c.messenger.OnRecordMode());
  EXPECT_EQ("    record: start.\n", c.screen.Take());
  c.messenger.PrintEcho(UTString("hello\n"));
  // Only the echo is in the copy: the start line went to the screen alone. The writer has to be
  // read now, since stopping the record deletes it.
  EXPECT_EQ("hello\n", writer->text);
  c.messenger.SetStopRecord();  // deletes writer and stream
  EXPECT_FALSE(c.messenger.OnRecordMode());
  // The screen was not emptied after the echo, so both texts are found here in order.
  EXPECT_EQ("hello\n    record: stop.\n", c.screen.Take());
  // Deleting the stream left the file open, so it is closed here.
  std::fclose(file);
}
