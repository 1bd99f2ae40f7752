// Tests of the command language: recognition of each form, switches, echoes, saves, scripts and
// the record of the shell's messages.
#include "walksim/WALKSIMShellCommand.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "gtscore/GTSAttribute.h"
#include "gtscore/GTSConstant.h"
#include "gtscore/GTSVariable.h"
#include "tests/walksim/WALKSIMTestSupport.h"
#include "utility/UTAVLTree.h"
#include "utility/UTVariant.h"
#include "walksim/WALKSIMCurrentGTSSave.h"

using namespace walksimtest;

namespace {

// The function returns void because ASSERT_NE needs that. A failed assertion leaves this helper
// only, and the calling test carries on.
void WriteFile(std::string const& path, std::string const& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, file) << path;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

}  // namespace

TEST(WALKSIMShellCommand, LinesAreRecognisedByFormAndWordCount) {
  Session s(EngineDataPath("two_components.xml"), false);
  ASSERT_EQ(0, s.loaded);
  // The lines run in order in one session, so each switch turned on is turned off again by the
  // next entry. Runs of blanks separate words once, but a trailing blank adds an empty last word:
  // "fire 3 " has one word too many, and "echo\ta " prints "a", its blank and one more blank. A
  // carriage return is not a separator, so "0\r" is no integer and is looked up as an event name.
  struct Case {
    char const* line;
    char const* screen;
  } cases[] = {
      {"", ""},
      {"print", "Error: unknown command \"print\".\n"},
      {"print v x", "Error: unknown command \"print v x\".\n"},
      {"set mode", "Error: unknown command \"set mode\".\n"},
      {"set no", "Error: unknown command \"set no\".\n"},
      {"save model", "Error: unknown command \"save model\".\n"},
      {"fire 3 ", "Error: unknown command \"fire 3 \".\n"},
      {"a b c d", "Error: unknown command \"a b c d\".\n"},
      {"frobnicate", "Error: unknown command \"frobnicate\".\n"},
      {"save model \"only-one", "Error: unknown command \"save model \"only-one\".\n"},
      {"start record a b", "Error: unknown command \"start record a b\".\n"},
      {"set variable failedA", "Error: unknown command \"set variable failedA\".\n"},
      {"echo", "\n"},
      {"echo a   b", "a b \n"},
      {"echo\ta ", "a  \n"},
      {"set trace", "    trace set to on\n"},
      {"set no trace", "    trace set to off\n"},
      {"set display", "    display set to on\n"},
      {"set no display", "    display set to off\n"},
      {"set mode advanced", "    mode set to advanced\n"},
      {"set mode normal", "    mode set to normal\n"},
      {"fire  0", ""},
      {"fire nosuchevent", "Error: no such event \"nosuchevent\".\n"},
      {"fire 0\r", "Error: no such event \"0\r\".\n"},
      {"fire 99", "Error: no such transition \"99\".\n"},
      {"stop record", ""},
      // The line the sequence generator writes before each block of fire commands.
      {"===============================", ""},
      {"=", ""},
      {"== x", "Error: unknown command \"== x\".\n"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.screen, s.Run({c.line}));
    EXPECT_TRUE(s.goOn);
  }
  // "fire  0" fired; the name, the carriage-return word, 99 and "fire 3 " did not.
  EXPECT_EQ(1, s.shell.GetHistory().GetStepNumber());
  for (char const* quit : {"q", "quit"}) {
    s.Run({quit});
    EXPECT_FALSE(s.goOn) << quit;
  }
}

TEST(WALKSIMShellCommand, IntegersAreCanonical) {
  // A word is accepted only if it is spelled the way the number itself would be written: 07 and +7
  // are refused although they have a numeric value. 99999999999 is refused because it does not fit
  // in 32 bits.
  struct Case {
    char const* word;
    bool integer;
  } cases[] = {{"7", true},  {"-1", true}, {"0", true},  {"07", false},
               {"+7", false}, {"7 ", false}, {"1e2", false}, {"99999999999", false}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(c.integer, WALKSIMShellCommand::IsInteger(UTString(c.word)));
  }
}

TEST(WALKSIMShellCommand, SavesWriteValueFilesAndModels) {
  Session s(DataPath("levels.xml"), false);
  ASSERT_EQ(0, s.loaded);
  std::string variables = TempPath("my values.txt");
  std::string observers = TempPath("observers.txt");
  // The quotes let the path contain a blank, as in "my values.txt"; without them it would split
  // into two words.
  EXPECT_EQ("    saved variable(s)\n",
            s.Run({("save variables \"" + variables + "\"").c_str()}));
  EXPECT_EQ("Variable(s)\n  level = LOW\n  count = 0\n  flow = 1.5\n  high = false\n",
            ReadFile(variables));
  EXPECT_EQ("    saved observer(s)\n", s.Run({("save o " + observers).c_str()}));
  EXPECT_EQ("Observer(s)\n  isHigh = false\n  total = 10\n", ReadFile(observers));
  // A file that cannot be opened is said with the system's reason.
  for (char const* save : {"save v /nonexistent-folder/values.txt",
                           "save o \"/nonexistent-folder/values.txt\"",
                           "save model /nonexistent-folder/values.txt"}) {
    SCOPED_TRACE(save);
    // Two messages are expected in this order: the reason from the system first, then the general
    // failure of the command.
    EXPECT_EQ("Error: unable to write into file \"/nonexistent-folder/values.txt\": No such file "
              "or directory.\nError: cannot execute command.\n",
              s.Run({save}));
  }

  // The saved model starts where the simulation stood.
  std::string model = TempPath("saved.xml");
  // Firing raise moves the state away from the initial values printed above: level goes from LOW
  // to HIGH, count from 0 to 1 and high from false to true. A saved model that kept the old
  // initial values would show up in the second session.
  s.Run({"fire raise"});
  EXPECT_EQ("    saved model\n", s.Run({("save model \"" + model + "\"").c_str()}));
  Session again(model, false);
  ASSERT_EQ(0, again.loaded);
  // The writer lists the variables by name.
  EXPECT_EQ("\nVariable(s):\n  count = 1\n  flow = 1.5\n  high = true\n  level = HIGH\n\n",
            again.Run({"print v"}));

  // A model the cloner refuses (an observer without expression) gives the error.
  Session silent(EngineDataPath("two_components.xml"), false);
  EXPECT_EQ("Error: cannot execute command.\n",
            silent.Run({("save model " + TempPath("refused.xml")).c_str()}));
}

TEST(WALKSIMCurrentGTSSave, StateVariableWithoutInitAttributeFails) {
  UTAVLTree* attributes = new UTAVLTree(GTSAttribute::CompareByName);
  // The variable starts with a reset attribute only, so the first replacement has nothing to
  // change and returns 1. The init attribute is added later through the same tree pointer, and the
  // same call then returns 0.
  attributes->InsertItem(new GTSAttribute(UTString("reset"), new GTSConstant(UTVariant(1))));
  GTSVariable variable(UTString("v"), 2, 0, attributes, true, UTString("Integer"));
  UTVariant value(5);
  WALKSIMCurrentGTSSave save;
  EXPECT_EQ(1, save.ReplaceInitValue(variable, value));
  attributes->InsertItem(new GTSAttribute(UTString("init"), new GTSConstant(UTVariant(1))));
  EXPECT_EQ(0, save.ReplaceInitValue(variable, value));
  UTString init("init");
  // The tree is ordered by comparing two attributes, while this search compares an attribute with
  // a plain name, hence the other comparison function. The constant found reads 5, not the 1 it
  // was inserted with.
  auto* attribute =
      static_cast<GTSAttribute*>(attributes->SearchItem(GTSAttribute::CompareToName, &init));
  EXPECT_STREQ("5", static_cast<GTSConstant*>(attribute->GetDistribution())
                        ->GetConstant().ToString().ToCString());
}

TEST(WALKSIMShellCommand, ModelWithoutObserversSavesTheEmptyLine) {
  Session s(DataPath("no_observers.xml"), false);
  ASSERT_EQ(0, s.loaded);
  std::string file = TempPath("o.txt");
  // Having nothing to list still counts as success: the file gets its heading and one line saying
  // so.
  EXPECT_EQ("    saved observer(s)\n", s.Run({("save observers " + file).c_str()}));
  EXPECT_EQ("Observer(s)\n  No observer to print.\n", ReadFile(file));
}

TEST(WALKSIMShellCommand, ScriptsRunUpToTheirFirstEmptyLine) {
  Session s(EngineDataPath("two_components.xml"), false);
  ASSERT_EQ(0, s.loaded);
  std::string script = TempPath("blocks.txt");
  // A block of fire commands as the sequence generator writes them: only the first block.
  WriteFile(script, std::string(31, '=') + "\nfire 0\nfire 1\n\n" + std::string(31, '=') +
                        "\nfire 2\n");
  std::string screen = s.Run({("run " + script).c_str()});
  EXPECT_EQ("Walksim >> " + std::string(31, '=') + "\nWalksim >> fire 0\nWalksim >> fire 1\n",
            screen);
  EXPECT_EQ(2, s.shell.GetHistory().GetStepNumber());
  EXPECT_TRUE(s.goOn);

  std::string quitting = TempPath("quit.txt");
  // The two steps fired by the previous script are still in the history. Here back removes one and
  // quit ends the script before fire 0 is reached, which leaves 2 - 1 = 1 step.
  WriteFile(quitting, "back\nquit\nfire 0\n");
  s.Run({("run \"" + quitting + "\"").c_str()});
  EXPECT_FALSE(s.goOn);
  EXPECT_EQ(1, s.shell.GetHistory().GetStepNumber());

  EXPECT_EQ("Error: cannot open file \"nowhere.txt\": No such file or directory.\n",
            s.Run({"run nowhere.txt"}));
  // goOn follows the latest command, so it is true again after the quit above, and a script that
  // cannot be opened does not end the session.
  EXPECT_TRUE(s.goOn);

  // With the display on, the script's name is shown first (on the screen only).
  std::string echo = TempPath("echo.txt");
  WriteFile(echo, "echo hi\n");
  // The display switch is static and so shared by all sessions. It has to be turned off again at
  // the end of the test, or later tests would see the extra lines.
  WALKSIMShell::SetDisplay(true);
  EXPECT_EQ("Open file '" + echo + "'\n\nWalksim >> echo hi\nhi \n",
            s.Run({("run " + echo).c_str()}));
  WALKSIMShell::SetDisplay(false);
}

TEST(WALKSIMShellCommand, ScriptRunningItselfStopsAtTheNestingLimit) {
  Session s(EngineDataPath("two_components.xml"), false);
  ASSERT_EQ(0, s.loaded);
  std::string script = TempPath("self.txt");
  // The script calls itself between two echoes, so each level that runs prints "in" on the way
  // down and "out" on the way back.
  WriteFile(script, "echo in\nrun " + script + "\necho out\n");
  std::string screen = s.Run({("run " + script).c_str()});
  EXPECT_TRUE(s.goOn);
  std::string error = "Error: scripts nested too deeply, not run \"" + script + "\".\n";
  EXPECT_NE(std::string::npos, screen.find(error));
  EXPECT_EQ(screen.find(error), screen.rfind(error));  // said once, by the deepest script
  // Every level went on after its inner script: 64 "out" echoes.
  size_t outs = 0;
  // The blank before the line break matters: echo prints one after each word, whereas the prompt
  // line "Walksim >> echo out" has none. Searching for "out \n" thus counts the output and not the
  // echoed commands.
  for (size_t at = screen.find("out \n"); at != std::string::npos;
       at = screen.find("out \n", at + 1)) {
    ++outs;
  }
  EXPECT_EQ(64u, outs);
}

TEST(WALKSIMShellCommand, RecordCopiesMessagesNotPromptsNorHelp) {
  Session s(EngineDataPath("two_components.xml"), false);
  ASSERT_EQ(0, s.loaded);
  std::string record = TempPath("record file.txt");
  EXPECT_EQ("    record: start.\n", s.Run({("start record \"" + record + "\"").c_str()}));
  EXPECT_TRUE(s.shell.IsRecording());
  // This refusal is a message given while recording, so it becomes the first line of the record.
  EXPECT_EQ("Error: already on recording mode.\n", s.Run({"start record other.txt"}));
  s.Run({"echo hello", "help", "bogus", "fire 0", "print h"});
  EXPECT_EQ("    record: stop.\n", s.Run({"stop record"}));
  // Stopping when nothing is being recorded is silent and is not an error.
  EXPECT_EQ("", s.Run({"stop record"}));
  // The start and stop messages are absent from the file, as is the help text. The command fire 0
  // prints nothing itself; its effect shows in the history, where failA is step 0.
  EXPECT_EQ("Error: already on recording mode.\n"
            "hello \n"
            "Error: unknown command \"bogus\".\n"
            "\nExecution history:\n  [0]   failA (delay = exponential( 0.001 ))\n\n",
            ReadFile(record));
  EXPECT_EQ("Error: unable to write into file \"/nonexistent-folder/r.txt\": No such file or "
            "directory.\nError: unable to record on file \"/nonexistent-folder/r.txt\".\n",
            s.Run({"start record /nonexistent-folder/r.txt"}));
  // A file that cannot be opened must leave the shell out of recording mode, or the next start
  // would be refused as already recording.
  EXPECT_FALSE(s.shell.IsRecording());
}
