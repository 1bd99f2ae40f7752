// Tests of the shell's simulation state: loading, firing, setting, back, restart, the bounded
// history kept in step with the machine, listings, impact analysis and the GXO values file.
#include "walksim/WALKSIMShell.h"

#include <string>

#include <gtest/gtest.h>

#include "gtsengine/GTSAbstractInterpretedMachine.h"
#include "tests/walksim/WALKSIMTestSupport.h"
#include "utility/UTVariant.h"

using namespace walksimtest;

namespace {

// Drives the shell through command lines: a Session loads a fixture model, Run executes the lines
// and returns the screen text, and the tests compare it whole. Behind the text two histories must
// keep the same length, the shell's list of steps and the machine's undo points, so many tests
// check both counts. Variable values are read straight from the machine, by index and then as
// text, independently of the shell's listings. The trace and display switches are shared by the
// whole class: each Session clears them, and a test that turns one on turns it off again.
std::string Value(Session& s, char const* name) {
  int index = -1;
  s.shell.GetMachine()->GetVariableIndex(UTString(name), index);
  UTVariant value;
  s.shell.GetMachine()->GetValueOfVariable(index, value);
  return value.ToString().ToCString();
}

// The state of levels.xml just after loading; later tests compare with it to show that a refused
// or undone step changed nothing.
std::string const kInitialVariables =
    "\nVariable(s):\n  level = LOW\n  count = 0\n  flow = 1.5\n  high = false\n\n";

}  // namespace

TEST(WALKSIMShell, LoadFailuresGiveTheirMessages) {
  Session missing(DataPath("no_such_file.xml"));
  EXPECT_EQ(1, missing.loaded);
  EXPECT_EQ(nullptr, missing.shell.GetMachine());
  // The Session constructor empties the screen after loading, so this text comes from print v
  // alone: commands still run without a machine and report that it is absent.
  EXPECT_EQ("Error: the model has not been loaded.\n", missing.Run({"print v"}));

  Session garbage(DataPath("not_xml.txt"));
  EXPECT_NE(0, garbage.loaded);
  EXPECT_EQ(nullptr, garbage.shell.GetMachine());
}

TEST(WALKSIMShell, SymbolValueSetByHandEqualsTheModelsSymbols) {
  Session s(DataPath("levels.xml"), false);
  ASSERT_EQ(0, s.loaded);
  EXPECT_EQ("", s.Run({"set variable level HIGH"}));
  EXPECT_EQ("true", Value(s, "high"));  // the assertion compares with the symbol HIGH
  // The listing keeps each transition's own index instead of renumbering, so it starts at 1 when
  // the transition with index 0 is not enabled.
  EXPECT_EQ("\nEnabled transition(s):\n  [1]  drop\n"
            "  [2]  clash (delay = Dirac( 1.0 ), expectation = [0.0:0.25,1.0:0.75])\n\n",
            s.Run({"print tr"}));
  // A variable set by hand is a step like a firing, but has no transition index and is shown with
  // -1.
  EXPECT_EQ("\nExecution history:\n  [-1]  set variable level HIGH\n\n", s.Run({"print h"}));
  // One back undoes the assignment together with high, which was recomputed from level.
  s.Run({"back"});
  EXPECT_EQ("LOW", Value(s, "level"));
  EXPECT_EQ("false", Value(s, "high"));
}

TEST(WALKSIMShell, SetVariableChecksNameKindAndValue) {
  Session s(DataPath("levels.xml"), false);
  ASSERT_EQ(0, s.loaded);
  // Values must be written in the exact form of the variable's kind: an integer takes neither 1.0
  // nor 07, and a real needs its decimal point, so 3 is refused where 0.5 is accepted.
  struct Case {
    char const* line;
    char const* screen;
  } cases[] = {
      {"set variable nothing 1", "Error: unknown variable to set \"nothing\".\n"},
      {"set variable high true", "Error: not a state variable to set \"high\".\n"},
      {"set variable level MEDIUM",
       "Error: wrong value \"MEDIUM\" to set to the variable \"level\".\n"},
      {"set variable count 1.0", "Error: wrong value \"1.0\" to set to the variable \"count\".\n"},
      {"set variable count 07", "Error: wrong value \"07\" to set to the variable \"count\".\n"},
      {"set variable flow 3", "Error: wrong value \"3\" to set to the variable \"flow\".\n"},
      {"set variable count 7", ""},
      {"set variable flow 0.5", ""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.screen, s.Run({c.line}));
  }
  EXPECT_EQ("7", Value(s, "count"));
  EXPECT_EQ("0.5", Value(s, "flow"));
  // All eight lines ran in one session; the six refused ones left no step, so only the two
  // accepted ones count.
  EXPECT_EQ(2, s.shell.GetHistory().GetStepNumber());

  Session b(EngineDataPath("two_components.xml"), false);
  // A Boolean variable does not accept 1 for true.
  EXPECT_EQ("Error: wrong value \"1\" to set to the variable \"failedA\".\n",
            b.Run({"set variable failedA 1"}));
}

TEST(WALKSIMShell, FiringsThatDoNotHappenLeaveNoStepAndNoPoint) {
  // Untimed: a false guard (drop) still pushes a point in the machine; a model error (clash)
  // pushes one and changes part of the state.
  Session s(DataPath("levels.xml"), false);
  ASSERT_EQ(0, s.loaded);
  // Three kinds of failure have their own text: an existing transition that cannot fire, a firing
  // that breaks on a model error, and an index or name that does not exist. The first line is
  // repeated to show that a refusal leaves nothing behind to change the next answer.
  struct Case {
    char const* line;
    char const* screen;
  } cases[] = {
      {"fire 1", "Error: transition cannot be fired \"1\".\n"},
      {"fire 1", "Error: transition cannot be fired \"1\".\n"},
      {"fire drop", "Error: transition cannot be fired \"drop\".\n"},
      {"fire clash", "Error: cannot execute command.\n"},
      {"fire 99", "Error: no such transition \"99\".\n"},
      {"fire -1", "Error: no such transition \"-1\".\n"},
      {"fire nothing", "Error: no such event \"nothing\".\n"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.screen, s.Run({c.line}));
    // Zero is expected although the machine may have pushed a point while trying: the shell has to
    // take that point away again, or a later back would undo the wrong thing.
    EXPECT_EQ(0, s.shell.GetMachine()->GetHistoryLength());
    EXPECT_EQ(0, s.shell.GetHistory().GetStepNumber());
  }
  EXPECT_EQ(kInitialVariables, s.Run({"print v"}));
  // With no step to undo, back changes nothing and writes nothing, so only the history listing
  // appears.
  EXPECT_EQ("\nExecution history:\nEmpty history.\n\n", s.Run({"back", "print h"}));
  EXPECT_EQ(kInitialVariables, s.Run({"print v"}));

  // After a real step, a failed firing keeps that step's undo point in place.
  s.Run({"fire raise", "fire clash", "back"});
  // Had clash left its own point, back would have removed that one and the effect of raise would
  // still show here.
  EXPECT_EQ(kInitialVariables, s.Run({"print v"}));
}

TEST(WALKSIMShell, TimedMachineOffersOnlyWhatCanFireFirst) {
  Session s(EngineDataPath("timed_immediate.xml"), true);
  ASSERT_EQ(0, s.loaded);
  // The transition with index 0 exists but is not offered: the timed machine lists only now, whose
  // delay is 0.0.
  EXPECT_EQ("\nEnabled transition(s):\n  [1]  now (delay = Dirac( 0.0 ))\n\n",
            s.Run({"print tr"}));
  // Not offered: nothing happens, and that is said.
  EXPECT_EQ("Error: transition cannot be fired \"0\".\n", s.Run({"fire 0"}));
  EXPECT_EQ(0, s.shell.GetHistory().GetStepNumber());
  // Everything the timed machine offers comes as timed: -i only writes its message.
  EXPECT_EQ("  No immediate transition to fire.\n", s.Run({"fire -i"}));
  EXPECT_EQ(0, s.shell.GetHistory().GetStepNumber());
  // Fires the one transition on offer. The history then holds now alone, and a back brings the
  // same offer again.
  s.Run({"fire -f"});
  EXPECT_EQ("\nExecution history:\n  [1]  now (delay = Dirac( 0.0 ))\n\n", s.Run({"print h"}));
  s.Run({"back"});
  EXPECT_EQ("\nEnabled transition(s):\n  [1]  now (delay = Dirac( 0.0 ))\n\n",
            s.Run({"print tr"}));
}

TEST(WALKSIMShell, ImmediateFiringsRunUntilNoneOrTheBound) {
  Session once(EngineDataPath("timed_immediate.xml"), false);
  ASSERT_EQ(0, once.loaded);
  // The message closes the run rather than reporting that nothing happened: now fires first, as
  // the history below shows, and the text comes when no immediate transition is left.
  EXPECT_EQ("  No immediate transition to fire.\n", once.Run({"fire -i"}));
  EXPECT_EQ("\nExecution history:\n  [1]  now (delay = Dirac( 0.0 ))\n\n",
            once.Run({"print h"}));
  // The long form of the option behaves the same; this time nothing fires, and the message is
  // identical.
  EXPECT_EQ("  No immediate transition to fire.\n", once.Run({"fire --immediate"}));

  Session loop(DataPath("immediate_loop.xml"), false);
  ASSERT_EQ(0, loop.loaded);
  // In this model an immediate transition stays enabled after each firing, so only the bound of
  // 10000 ends the command.
  EXPECT_EQ("  Stopped after 10000 immediate firings: immediate transitions are still "
            "enabled.\n",
            loop.Run({"fire -i"}));
  // The firings made stay: the history holds its last 500, the machine as many points.
  EXPECT_EQ(500, loop.shell.GetHistory().GetStepNumber());
  EXPECT_EQ(500, loop.shell.GetMachine()->GetHistoryLength());
}

TEST(WALKSIMShell, HistoryKeepsFiveHundredStepsInStepWithTheMachine) {
  for (bool timed : {false, true}) {
    SCOPED_TRACE(timed);
    Session s(EngineDataPath("two_components.xml"), timed);
    ASSERT_EQ(0, s.loaded);
    // Even turns fail component A and odd turns repair it, so each firing is enabled by the one
    // before. The last turn, i = 500, is a failure; the first, i = 0, is the step that falls out
    // of the history.
    for (int i = 0; i < 501; ++i) s.Run({i % 2 ? "fire 2" : "fire 0"});
    EXPECT_EQ(500, s.shell.GetHistory().GetStepNumber());
    // Both histories must drop their oldest entry together, otherwise a step listed by the shell
    // would no longer match the point the machine goes back to.
    EXPECT_EQ(500, s.shell.GetMachine()->GetHistoryLength());
    // The oldest step kept is the second firing: repairA.
    std::string history = s.Run({"print h"});
    EXPECT_EQ(0u, history.find("\nExecution history:\n  [2]  repairA"));
    for (int i = 0; i < 500; ++i) s.Run({"back"});
    // Back to the state after the first firing (failA), which can no longer be undone.
    EXPECT_EQ("true", Value(s, "failedA"));
    // Answer 3 means that no step is left. The check after it shows that such a call does not
    // touch the state.
    EXPECT_EQ(3, s.shell.Back());
    EXPECT_EQ("true", Value(s, "failedA"));
    EXPECT_EQ(0, s.shell.GetMachine()->GetHistoryLength());
  }
}

TEST(WALKSIMShell, RestartBringsBackTheInitialStateAndEmptiesBothHistories) {
  for (bool timed : {false, true}) {
    SCOPED_TRACE(timed);
    Session s(EngineDataPath("two_components.xml"), timed);
    ASSERT_EQ(0, s.loaded);
    // Two failures before the restart, so the initial state has to be restored across more than
    // one step.
    s.Run({"fire 0", "fire 1", "restart"});
    EXPECT_EQ("false", Value(s, "failedA"));
    EXPECT_EQ("false", Value(s, "failedB"));
    EXPECT_EQ(0, s.shell.GetHistory().GetStepNumber());
    EXPECT_EQ(0, s.shell.GetMachine()->GetHistoryLength());
    // The failure transitions are enabled again with their first indices, which shows that the
    // enabled set was recomputed and not only the variables.
    EXPECT_EQ("\nEnabled transition(s):\n  [0]  failA (delay = exponential( 0.001 ))\n"
              "  [1]  failB (delay = exponential( 0.001 ))\n\n",
              s.Run({"print tr"}));
  }
}

TEST(WALKSIMShell, DisplayAfterEachStepShowsObserversThenTransitions) {
  Session s(EngineDataPath("two_components.xml"), false);
  ASSERT_EQ(0, s.loaded);
  // Must come after the Session is built, because its constructor switches the display off.
  WALKSIMShell::SetDisplay(true);
  std::string const initial =
      "\nObserver(s):\n  down = false\n  silent = \n\n"
      "\nEnabled transition(s):\n  [0]  failA (delay = exponential( 0.001 ))\n"
      "  [1]  failB (delay = exponential( 0.001 ))\n\n";
  EXPECT_EQ(initial, s.Run({"back"}));  // nothing undone, nothing said about it
  // The text of this step is discarded: Run empties the screen, so the next comparison sees only
  // what back displays.
  s.Run({"fire 0"});
  EXPECT_EQ(initial, s.Run({"back"}));
  // The switch outlives the session. The checks above do not stop the test when they fail, so this
  // line is still reached.
  WALKSIMShell::SetDisplay(false);
}

TEST(WALKSIMShell, ObserversListingLeavesOutEventObservers) {
  Session s(DataPath("levels.xml"), false);
  ASSERT_EQ(0, s.loaded);
  EXPECT_EQ("\nObserver(s):\n  isHigh = false\n  total = 10\n\n", s.Run({"print o"}));
}

TEST(WALKSIMShell, ImpactTriesEachTransitionAndComesBack) {
  Session s(DataPath("levels.xml"), false);
  ASSERT_EQ(0, s.loaded);
  StringWriter impact;
  s.messenger.SetImpactWriter(impact);
  s.Run({"set variable count 5"});
  // Setting count to 5 took total from 10 to 15. Firing raise makes it 16, while the line for
  // clash shows 15 and isHigh false: raise was undone before clash was tried, and what clash had
  // changed was taken back before the observers were written.
  s.Run({"impact"});
  // raise fires; clash fails on its model error and is not undone by a back.
  EXPECT_EQ("raise; isHigh<-true;total<-16;\nclash; isHigh<-false;total<-15;\n", impact.text);
  EXPECT_EQ("\nExecution history:\n  [-1]  set variable count 5\n\n", s.Run({"print h"}));
  EXPECT_EQ("5", Value(s, "count"));
  // The one point left belongs to the variable set by hand; the trial firings have removed theirs.
  EXPECT_EQ(1, s.shell.GetMachine()->GetHistoryLength());
  EXPECT_FALSE(WALKSIMShell::GetTrace());
}

TEST(WALKSIMShell, ImpactWithNothingEnabledAppendsNothing) {
  Session s(EngineDataPath("no_transitions.xml"), false);
  ASSERT_EQ(0, s.loaded);
  StringWriter impact;
  s.messenger.SetImpactWriter(impact);
  // Line ends are written per transition, so with none enabled not even an empty line appears.
  EXPECT_EQ("", s.Run({"impact"}));
  EXPECT_EQ("", impact.text);
}

TEST(WALKSIMShell, ImpactWithoutFileWarnsForEachPiece) {
  Session s(EngineDataPath("two_components.xml"), false);
  ASSERT_EQ(0, s.loaded);
  std::string screen = s.Run({"impact"});
  // Two transitions: name, "; ", two observer items ("silent" has no value but is listed),
  // end of line: five warnings each.
  std::string warning = "Warning: impact output file not set.\n";
  size_t count = 0;
  // The search resumes one character after the last hit, so each warning is counted once.
  for (size_t at = screen.find(warning); at != std::string::npos;
       at = screen.find(warning, at + 1)) {
    ++count;
  }
  EXPECT_EQ(10u, count);
}

TEST(WALKSIMShell, GXOFileFollowsEveryStep) {
  // The empty model name keeps the constructor from loading. The GXO file name has to be set
  // first, since loading already writes the file.
  Session s("", false, true);
  std::string gxo = TempPath("values.gxo");
  s.shell.SetGXOOutputFileName(UTString(gxo.c_str()));
  ASSERT_EQ(0, s.shell.Load(UTString(EngineDataPath("two_components.xml").c_str()), 0));
  std::string const initial =
      "failedA = false\nfailedB = false\noutA = true\noutB = true\nsystem = true\n";
  EXPECT_EQ(initial, ReadFile(gxo));
  s.Run({"fire 1", "restart"});
  EXPECT_EQ(initial, ReadFile(gxo));
  s.Run({"fire 0"});
  // The whole content is compared, so the file holds the latest state only: each step replaces the
  // text instead of adding to it.
  EXPECT_EQ("failedA = true\nfailedB = false\noutA = false\noutB = true\nsystem = true\n",
            ReadFile(gxo));
  s.Run({"back"});
  EXPECT_EQ(initial, ReadFile(gxo));

  // A GXO file that cannot be written is reported once.
  s.shell.SetGXOOutputFileName(UTString("/nonexistent-folder/values.gxo"));
  // The step itself still happens; only the file is missing, and the message gives the system's
  // reason.
  EXPECT_EQ("Error: unable to write into file \"/nonexistent-folder/values.gxo\": No such file or "
            "directory.\n",
            s.Run({"fire 0"}));
  // These steps cannot write the file either, but stay silent after the first report; the flag
  // checked next still tells that a write failed.
  EXPECT_EQ("", s.Run({"back", "fire 1"}));
  EXPECT_TRUE(s.shell.HasGXOWriteFailed());
}

TEST(WALKSIMShell, ModelPrintGoesToTheCopyAndToTheScreen) {
  Session s(EngineDataPath("two_components.xml"), false);
  ASSERT_EQ(0, s.loaded);
  std::string alone = s.Run({"print model"});
  EXPECT_NE(std::string::npos, alone.find("failA"));
  EXPECT_EQ('\n', alone.back());
  StringWriter copy;
  UTFileStream copyStream(false, s.scratch);
  s.messenger.SetOutFile(&copyStream, &copy);
  // Adding a copy must not take the model text away from the screen or alter it; both receive the
  // same characters.
  EXPECT_EQ(alone, s.Run({"print model"}));
  EXPECT_EQ(alone, copy.text);
}

TEST(WALKSIMShell, TraceSwitchReachesTheEngine) {
  Session s(EngineDataPath("two_components.xml"), false);
  EXPECT_EQ("    trace set to on\n", s.Run({"set trace"}));
  // The command has to reach the engine's static flag, not just the shell's own switch. It is
  // turned off again below, since it would stay on for later tests in the same process.
  EXPECT_TRUE(GTSAbstractInterpretedMachine::m_Trace);
  EXPECT_EQ("    trace set to off\n", s.Run({"set no trace"}));
  EXPECT_FALSE(GTSAbstractInterpretedMachine::m_Trace);
}
