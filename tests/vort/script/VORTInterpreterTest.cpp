// Interpreter and entry: the phases of a script run, statement execution, conditions, the
// reports that stop a run, allocation failures and the process-wide state between calls.
#include "vort/script/VORTInterpreter.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "tests/vort/script/VORTScriptTestSupport.h"
#include "vort/assessment/VORTOrderingManager.h"
#include "vort/model/VORTModel.h"
#include "vort/script/VORTEntry.h"

namespace {

using vorttest::EvalScript;
using vorttest::EvalText;
using vorttest::RunResult;
using vorttest::ScratchFolder;

// Runs short scripts inside the test process and compares the result code, standard output and
// standard error with exact text. Most tests pass text to EvalText, which runs it as s.vs; others
// name a file for EvalScript. The three phase lines here are the output of a run that gets through
// parsing, even one that a report stops later, while a syntax error leaves the load line alone. A
// bare "build;" serves as a probe, since reaching it produces a report and the result 1. The
// allocation balance and the numeric locale belong to the process, so some tests also check them
// around a call.
const char kPhases[] = "load VORT script s.vs\nexecute VORT script s.vs\ndone VORT script s.vs\n";

TEST(VORTInterpreter, ConstructionAndDestructionBalance) {
  // Start comes before the new, so that the balance compared below covers this one object and
  // nothing from earlier tests.
  QUILMemoryManager::Start();
  delete new VORTInterpreter();
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), 0);
}

TEST(VORTInterpreter, OwnsEveryComponentForItsWholeLife) {
  QUILMemoryManager::Start();
  VORTInterpreter* interpreter = new VORTInterpreter();
  // No script has run yet, so these components must be there as soon as the constructor returns.
  EXPECT_NE(interpreter->GetRewriter(), nullptr);
  EXPECT_NE(interpreter->GetFlattener(), nullptr);
  EXPECT_NE(interpreter->GetOrderingManager(), nullptr);
  EXPECT_NE(interpreter->GetAnalyzer(), nullptr);
  EXPECT_NE(interpreter->GetSystemBuilder(), nullptr);
  EXPECT_NE(interpreter->GetCalculator(), nullptr);
  EXPECT_NE(interpreter->GetBDTManager(), nullptr);
  // The ordering manager gives its indexes in the interpreter's own two packages.
  EXPECT_EQ(interpreter->GetOrderingManager()->GetBDTManager(), interpreter->GetBDTManager());
  EXPECT_EQ(interpreter->GetOrderingManager()->GetBDDManager(), interpreter->GetBDDManager());
  delete interpreter;
  // A zero balance after the delete shows that the components went with the interpreter; a
  // component left alive would keep it above zero.
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), 0);
}

TEST(VORTInterpreter, PhasesOfARun) {
  ScratchFolder folder;
  struct Case {
    const char* name;
    const char* text;
    int result;
    const char* out;
    const char* err;
  };
  const Case cases[] = {
      {"empty script", "", 0, kPhases, ""},
      {"skip and test", "skip; test; { } skip x = 1 2;", 0, kPhases, ""},
      {"assignments and conditions", "x == 1; x == x + 1; if x == 2 skip; else build;", 0,
       kPhases, ""},
      {"syntax error", "x = 1;", 1, "load VORT script s.vs\n",
       "ERROR code: 10093 file: s.vs line: 1 column: 4\nA '==' was expected.\n---\n\n"},
      {"command report in a block", "skip;\n{ check model; skip; }\nbuild;", 1, kPhases,
       "ERROR code: 11001 file: s.vs line: 2\nThe target model has not been built yet.\n---\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult run = EvalText(folder, c.text);
    EXPECT_EQ(run.result, c.result);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(VORTInterpreter, FilesThatCannotBeRead) {
  ScratchFolder folder;
  RunResult missing = EvalScript("nothere.vs");
  EXPECT_EQ(missing.result, 1);
  EXPECT_EQ(missing.out, "load VORT script nothere.vs\n");
  EXPECT_EQ(missing.err, "ERROR code: 10003\nUnable to open file nothere.vs (No such file or directory)\n---\n\n");

  // POSIX systems let a directory be opened for reading and fail only at the read, so this failure
  // may appear later than that of a missing file, yet it must give the same code. The folder's
  // path differs between runs, so only fragments of the report are compared.
  RunResult folderRun = EvalScript(folder.GetPath().c_str());
  EXPECT_EQ(folderRun.result, 1);
  EXPECT_NE(folderRun.err.find("ERROR code: 10003\n"), std::string::npos);
  EXPECT_NE(folderRun.err.find(" (Is a directory)\n"), std::string::npos) << folderRun.err;

  // A null name still prints the load line, with nothing after the blank, and gets a code of its
  // own instead of the one for a failed open.
  RunResult null = EvalScript(nullptr);
  EXPECT_EQ(null.result, 1);
  EXPECT_EQ(null.out, "load VORT script \n");
  EXPECT_EQ(null.err, "ERROR code: 10001\nFile name missing.\n---\n\n");
}

TEST(VORTInterpreter, ConditionsDecideBranchesAndTurns) {
  ScratchFolder folder;
  struct Case {
    const char* name;
    const char* text;
    int result;
    int line;  // line of the report of "build;" that shows which statement ran; 0 for none
  };
  const Case cases[] = {
      {"first true branch runs", "if true\n build;\nelif true\n skip;\nelse\n skip;", 1, 2},
      {"later branch when the first is false", "if false skip;\nelif true\n build;\nelse skip;",
       1, 3},
      {"else only when no branch was taken", "if false skip;\nelif false skip;\nelse\n build;",
       1, 4},
      {"the walk stops at the branch taken", "if true skip;\nelse\n build;", 0, 0},
      {"while runs until its condition fails",
       "i == 0;\nwhile i < 5 i == i + 1;\nif i == 5 skip; else build;", 0, 0},
      {"while body never runs", "while false\n build;", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult run = EvalText(folder, c.text);
    EXPECT_EQ(run.result, c.result);
    // With no line expected, the error text must be empty, which proves that no "build;" was
    // reached.
    if (c.line == 0) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_EQ(run.err, "ERROR code: 11201 file: s.vs line: " + std::to_string(c.line) +
                             "\nToo few arguments.\n---\n\n");
    }
  }
}

TEST(VORTInterpreter, ConditionThatIsNotABooleanStopsTheRun) {
  ScratchFolder folder;
  struct Case {
    const char* text;
    const char* err;
  };
  const Case cases[] = {
      {"skip;\nif 1 skip;\nbuild;",
       "ERROR code: 11210 file: s.vs line: 2\nInvalid value 1 of argument 1.\n---\n\n"},
      {"x == [1, \"a\"];\nwhile x skip;",
       "ERROR code: 11210 file: s.vs line: 2\nInvalid value [1, \"a\"] of argument 1.\n---\n\n"},
      {"if true skip; elif 2.5 skip;", ""},
      {"if false skip; elif nothing skip;",
       "ERROR code: 11210 file: s.vs line: 1\nInvalid value nothing of argument 1.\n---\n\n"},
      {"if not 1 skip;",
       "ERROR code: 11210 file: s.vs line: 1\nInvalid value nil of argument 1.\n---\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RunResult run = EvalText(folder, c.text);
    // An empty expected report stands for a run that succeeds, so the result follows from the err
    // field.
    EXPECT_EQ(run.result, c.err[0] == '\0' ? 0 : 1);
    EXPECT_EQ(run.err, c.err);
    // The condition fails during execution, after parsing has succeeded, so the done line is
    // printed for the failing scripts too.
    EXPECT_EQ(run.out, kPhases);
  }
}

TEST(VORTInterpreter, AssignmentCreatesThenReplaces) {
  ScratchFolder folder;
  // The value is evaluated before the variable exists: y names itself.
  RunResult run = EvalText(folder,
                     "y == y;\nz == 'y;\nif y == z skip; else build;\n"
                     "y == 2;\ny == y * 3;\nif y == 6 skip; else build;\n"
                     "verbose == 3;\nif verbose == 3 skip; else build;");
  // Each check in the script ends in "build;" when it fails, so the result 0 covers them all.
  // After y has held its own name it is replaced by 2, and then y * 3 reads that 2 and stores 6.
  // The name verbose already exists as an option, and assigning 3 replaces its Boolean value.
  EXPECT_EQ(run.result, 0) << run.err;
}

TEST(VORTInterpreter, FailedAndCleanCallsInOneProcess) {
  ScratchFolder folder;
  folder.Write("good.vs", "x == 1;");
  folder.Write("bad.vs", "build;");
  // Both orders are run: good then bad, and bad then good. The second call must give the result it
  // would give alone, and a zero balance after the bad script shows that a stopped run releases
  // its memory as well.
  for (int order = 0; order < 2; ++order) {
    SCOPED_TRACE(order);
    const char* first = order == 0 ? "good.vs" : "bad.vs";
    const char* second = order == 0 ? "bad.vs" : "good.vs";
    EXPECT_EQ(EvalScript(first).result, order == 0 ? 0 : 1);
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), 0);
    EXPECT_EQ(EvalScript(second).result, order == 0 ? 1 : 0);
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), 0);
  }
}

TEST(VORTInterpreter, AllocationFailuresEndTheCallWithOne) {
  ScratchFolder folder;
  // The loop makes ten turns and appends each time, so the list grows from 3 to 13 items and
  // allocations are spread over the whole run.
  folder.Write("s.vs", "x == [1, 2, 3];\ni == 0;\nwhile i < 10 { i == i + 1; x == append(x, i); }");
  // Every allocation of a run fails in turn; each run still returns 1 after its message and
  // leaves nothing behind (the leak checker watches), and the next run is clean.
  // The model objects' own constructors are not part of this test: the allocations made while
  // the source model is built (after the interpreter's and the model's own cells) are skipped.
  const long budget = 1000000;
  // The countdown is used as a meter here: the budget is far too large to run out, and what is
  // missing from it afterwards is the number of allocations that building one model takes.
  QUILMemoryManager::FailAllocationAfter(budget);
  delete new VORTModel(false);
  const long modelAllocations = budget - QUILMemoryManager::GetFailingAllocationCountdown();
  QUILMemoryManager::FailAllocationAfter(0);
  int failures = 0;
  // Allocations are tried one by one up to n = 120 and then every 17th, so 120 is followed by 137.
  for (long n = 1; n < 100000; n += n < 120 ? 1 : 17) {
    // With M model allocations, number 1 is the interpreter's cell and numbers 2 to M + 1 belong
    // to the model, the first being its own cell. For M = 40 this skips 3 to 41 and goes on at 42.
    if (n > 2 && n <= modelAllocations + 1) continue;
    RunResult run;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The countdown is armed just before the call and switched off with 0 right after it, so
    // setting up and reading the captures stays outside it.
    QUILMemoryManager::FailAllocationAfter(n);
    run.result = VORTEntry::EvalScript("s.vs");
    QUILMemoryManager::FailAllocationAfter(0);
    run.err = testing::internal::GetCapturedStderr();
    run.out = testing::internal::GetCapturedStdout();
    bool failed = run.err.find("VORT ran out of memory\n") != std::string::npos;
    // No out-of-memory message means that n lies beyond the last allocation of the run. That run
    // must have succeeded, and larger values of n would add nothing.
    if (!failed) {
      EXPECT_EQ(run.result, 0) << run.err;
      break;
    }
    ++failures;
    EXPECT_EQ(run.result, 1);
  }
  // Guards against a loop that ends almost at once, for example because the countdown had no
  // effect, and would otherwise pass without testing anything.
  EXPECT_GT(failures, 50);
  EXPECT_EQ(EvalScript("s.vs").result, 0);
}

TEST(VORTInterpreter, NegativeBalanceOfAnEarlierCallIsForgotten) {
  ScratchFolder folder;
  folder.Write("s.vs", "");
  // A release that brought the balance below zero is recorded, not an exit of the host.
  int object = 0;
  QUILMemoryManager::Start();
  // The local was never counted as allocated, so recording its release takes the fresh balance
  // from 0 to below zero.
  QUILMemoryManager::TraceDelete(&object, "Stray");
  EXPECT_TRUE(QUILMemoryManager::HasNegativeBalance());
  RunResult run = EvalScript("s.vs");
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(QUILMemoryManager::HasNegativeBalance());
}

// A locale whose numbers have a decimal comma, made in the scratch folder when this machine has
// the locale sources; empty when it cannot be made.
std::string MakeCommaLocale(const ScratchFolder& folder) {
  // Each step that fails returns an empty string, which the caller turns into a skipped test and
  // not a failed one.
  if (std::system("command -v localedef > /dev/null 2>&1") != 0) return "";
  if (!std::filesystem::exists("/usr/share/i18n/locales/de_DE")) return "";
  std::string command = "localedef -i de_DE -f UTF-8 '" + folder.GetPath().string() +
                        "/de_DE.UTF-8' > /dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return "";
  // The parent folder is returned, not the locale's own, because LOCPATH names the directory in
  // which setlocale looks for "de_DE.UTF-8".
  return folder.GetPath().string();
}

TEST(VORTInterpreter, NumbersReadAndWrittenInTheCForm) {
  ScratchFolder folder;
  std::string localePath = MakeCommaLocale(folder);
  if (localePath.empty()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
  // Must be set before the setlocale call below, which searches this path for the new locale.
  setenv("LOCPATH", localePath.c_str(), 1);
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because a later setlocale call may overwrite the string that previous
  // points to.
  std::string saved = previous != nullptr ? previous : "C";
  ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
  char text[16];
  std::snprintf(text, sizeof text, "%g", 2.5);
  // Checks that the comma locale is really in force; without it the rest would pass even if the
  // engine followed the host's locale.
  EXPECT_STREQ(text, "2,5") << "the host's locale writes a decimal comma";
  // The script's reals are read and written in the C form all the same.
  RunResult run = EvalText(folder, "x == 2.5 * 2;\nif x == 5 skip; else build;\nwhile 0.5 skip;");
  // Formatted before the old locale is restored, so the text shows the locale that the call left
  // behind. Swapping this with the next line would make the check below meaningless.
  std::snprintf(text, sizeof text, "%g", 2.5);
  std::setlocale(LC_NUMERIC, saved.c_str());
  unsetenv("LOCPATH");
  EXPECT_STREQ(text, "2,5") << "the host's locale is back after the call";
  EXPECT_EQ(run.err,
            "ERROR code: 11210 file: s.vs line: 3\nInvalid value 0.5 of argument 1.\n---\n\n");
}

}  // namespace
