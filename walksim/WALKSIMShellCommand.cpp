// WALKSIMShellCommand: the command language of the shell.
#include "walksim/WALKSIMShellCommand.h"

#include "gtscore/UTStringTools.h"
#include "utility/UTListCell.h"
#include "walksim/WALKSIMShell.h"
#include "walksim/WALKSIMShellMessenger.h"

namespace {

// Turns one line of text into calls on the shell. ExecuteCommand tests the forms that need the raw
// line, such as quoted file names, and only then splits the line into words and chooses a handler
// by their number. The handlers share the word list m_Words, which Split refills and Word reads by
// position, counting from 1. Their result says whether to go on reading: a failed or unknown
// command is reported and still gives true.
enum SaveKind { kSaveModel, kSaveVariables, kSaveObservers };

bool Is(UTString const& word, char const* text) { return word.Equals(UTString(text)); }

bool Begins(UTString const& line, char const* prefix) {
  return line.Starts(UTString(prefix));
}

// A line of '=' only: the line pathgen writes before each block of fire commands, so that its
// files replay as scripts.
bool IsBlockSeparator(UTString const& line) {
  // An empty line holds no character to refuse, so the length decides at the end: "===" gives
  // true, "" and "== =" give false.
  int length = line.GetLength();
  for (int i = 0; i < length; ++i) {
    if (line.GetChar(i) != '=') return false;
  }
  return length > 0;
}

}  // namespace

WALKSIMShellCommand::WALKSIMShellCommand(WALKSIMShell& shell) : m_Shell(shell) {}

// The list holds bare pointers, so the words must be freed explicitly here, as in Split.
WALKSIMShellCommand::~WALKSIMShellCommand() { m_Words.DeleteItems(UTString::Free); }

bool WALKSIMShellCommand::IsInteger(UTString const& word) { return word.IsInt(); }

void WALKSIMShellCommand::Split(UTString const& line) {
  // The words of the previous line are freed first, so positions count from the start of the new
  // line. A reference obtained from Word must not be used after this.
  m_Words.DeleteItems(UTString::Free);
  // The splitter works on a copy, so the caller's line stays as typed for the error messages.
  UTString text(line);
  UTStringTools::SeparateByWords(text, m_Words);
}

// A position past the last word gives an empty string instead of a null, so callers can compare
// words without checking the count first. The string is static because a reference to it is
// returned.
UTString const& WALKSIMShellCommand::Word(int position) const {
  static UTString const none;
  UTString* word = static_cast<UTString*>(m_Words.GetNthItem(position));
  return word ? *word : none;
}

// In save model "a.txt" the quotes stand at 11 and 17, so 5 characters are taken from position 12.
// Quotes between the outer two stay in the name, text after the last one is ignored, and "" gives
// an empty name with true.
bool WALKSIMShellCommand::QuotedName(UTString const& line, UTString& name) {
  int first = line.GetFirstCharPosition('"');
  int last = line.GetLastCharPosition('"');
  // Without a quote first is negative; with a single one both searches find the same position.
  if (first < 0 || first == last) return false;
  name = line.Extract(first + 1, last - first - 1);
  return true;
}

// line := "" | "="+ | prefix-form | word (blank word)*; prefix forms are tested on the raw line
// first.
bool WALKSIMShellCommand::ExecuteCommand(UTString& line) {
  if (line.IsEmpty() || IsBlockSeparator(line)) return true;
  // The prefixes of the quoted forms include the opening quote, so an unquoted save model file
  // falls through to the split below. Splitting a quoted name would break it at its blanks.
  if (Begins(line, "save model \"")) return ExecuteSaveGTSCommand(line);
  if (Begins(line, "save v \"") || Begins(line, "save variables \"")) {
    return ExecuteSaveVariablesCommand(line);
  }
  if (Begins(line, "save o \"") || Begins(line, "save observers \"")) {
    return ExecuteSaveObserversCommand(line);
  }
  if (Begins(line, "run \"")) return ExecuteRunCommand(line);
  if (Begins(line, "start record")) return ExecuteStartRecordCommand(line);
  if (Begins(line, "stop record")) {
    m_Shell.StopRecordCommandsFromInputFile();
    return true;
  }
  // Taken before the split, so the set branch of ExecuteCommandSeveralWords handles only the other
  // set forms.
  if (Begins(line, "set variable")) return ExecuteSetVariableCommand(line);
  Split(line);
  // A count of 0 also goes to the several-words handler, where no form matches and the line is
  // reported as unknown.
  if (m_Words.GetItemNumber() == 1) return ExecuteCommandOneWord(line);
  return ExecuteCommandSeveralWords(line);
}

bool WALKSIMShellCommand::ExecuteCommandOneWord(UTString& line) {
  UTString const& word = Word(1);
  // The one place where a typed command itself ends the reading; the other words, known or not,
  // reach the true at the end.
  if (Is(word, "quit") || Is(word, "q")) return false;
  if (Is(word, "help") || Is(word, "h")) {
    m_Shell.DisplayHelp();
  } else if (Is(word, "echo")) {
    m_Shell.PrintEcho(UTString());
  } else if (Is(word, "restart")) {
    m_Shell.Restart();
  } else if (Is(word, "back")) {
    m_Shell.Back();
  } else if (Is(word, "impact")) {
    m_Shell.PrintFaultImpact();
  } else {
    m_Shell.DisplayUnknownCommand(line);
  }
  return true;
}

bool WALKSIMShellCommand::ExecuteCommandSeveralWords(UTString& line) {
  int count = m_Words.GetItemNumber();
  UTString const& first = Word(1);
  // Tested before any count, because echo takes any number of words. The list handed over still
  // begins with the word echo itself.
  if (Is(first, "echo")) {
    m_Shell.PrintEcho(m_Words);
    return true;
  }
  UTString const& second = Word(2);
  // An unknown second word returns from none of these tests and so reaches the unknown-command
  // report at the end. The same holds for save and set.
  if (count == 2 && Is(first, "print")) {
    if (Is(second, "model")) {
      m_Shell.PrintGTSModel();
      return true;
    }
    if (Is(second, "v") || Is(second, "variables")) {
      m_Shell.PrintExecutionContext();
      return true;
    }
    if (Is(second, "o") || Is(second, "observers")) {
      m_Shell.PrintObservers();
      return true;
    }
    if (Is(second, "tr") || Is(second, "transitions")) {
      m_Shell.PrintEnabledTransitions();
      return true;
    }
    if (Is(second, "h") || Is(second, "history")) {
      m_Shell.PrintHistory();
      return true;
    }
  } else if (count == 2 && Is(first, "fire")) {
    int code = 0;
    if (Is(second, "-i") || Is(second, "--immediate")) {
      code = m_Shell.ExecuteImmediateTransitions();
    } else if (Is(second, "-f") || Is(second, "--first")) {
      code = m_Shell.ExecuteFirstTransition();
    } else if (IsInteger(second)) {
      code = m_Shell.FireTransitionByIndex(second.ToInt());
    } else {
      UTString name(second);
      code = m_Shell.ExecuteTransitionByName(name);
    }
    // A firing the machine refused with an error changed nothing; say so rather than nothing.
    if (code != 0 && code != 3 && code != 5 && m_Shell.GetMachine()) {
      // Codes 0, 3 and 5 add no message here, nor does any code while the shell has no machine.
      m_Shell.DisplayErrorExecuteCommand();
    }
    return true;
  } else if (count == 2 && Is(first, "run")) {
    return Run(second);
  } else if (count == 3 && Is(first, "save")) {
    if (Is(second, "model")) return Save(line, kSaveModel, Word(3));
    if (Is(second, "v") || Is(second, "variables")) return Save(line, kSaveVariables, Word(3));
    if (Is(second, "o") || Is(second, "observers")) return Save(line, kSaveObservers, Word(3));
  } else if (Is(first, "set")) {
    // Doubles as the match flag: it stays null when no set form fits, and the line is then
    // reported as unknown.
    char const* echo = nullptr;
    if (count == 2 && Is(second, "trace")) {
      // These switches are static members of the shell class, so they are not tied to the shell
      // held in m_Shell.
      WALKSIMShell::SetTrace(true);
      echo = "    trace set to on";
    } else if (count == 2 && Is(second, "display")) {
      WALKSIMShell::SetDisplay(true);
      echo = "    display set to on";
    } else if (count == 3 && Is(second, "no") && Is(Word(3), "trace")) {
      WALKSIMShell::SetTrace(false);
      echo = "    trace set to off";
    } else if (count == 3 && Is(second, "no") && Is(Word(3), "display")) {
      WALKSIMShell::SetDisplay(false);
      echo = "    display set to off";
    } else if (count == 3 && Is(second, "mode") && Is(Word(3), "normal")) {
      WALKSIMShell::SetAdvancedMode(false);
      echo = "    mode set to normal";
    } else if (count == 3 && Is(second, "mode") && Is(Word(3), "advanced")) {
      WALKSIMShell::SetAdvancedMode(true);
      echo = "    mode set to advanced";
    }
    if (echo) {
      m_Shell.PrintEcho(UTString(echo));
      return true;
    }
  }
  m_Shell.DisplayUnknownCommand(line);
  return true;
}

// Common end of the quoted and unquoted save forms. The confirmation is chosen beside the call but
// printed only when the code is 0.
bool WALKSIMShellCommand::Save(UTString&, int what, UTString const& file) {
  int code = 1;
  char const* done = nullptr;
  switch (what) {
    case kSaveModel:
      code = m_Shell.PrintCurrentGTS(file);
      done = "    saved model";
      break;
    case kSaveVariables:
      code = m_Shell.PrintCurrentVariables(file);
      done = "    saved variable(s)";
      break;
    // Stands for kSaveObservers, the one kind without its own case.
    default:
      code = m_Shell.PrintCurrentObservers(file);
      done = "    saved observer(s)";
      break;
  }
  if (code != 0) {
    m_Shell.DisplayErrorExecuteCommand();
  } else {
    m_Shell.PrintEcho(UTString(done));
  }
  return true;
}

bool WALKSIMShellCommand::ExecuteSaveGTSCommand(UTString& line) {
  UTString name;
  if (!QuotedName(line, name)) {
    m_Shell.DisplayUnknownCommand(line);
    return true;
  }
  return Save(line, kSaveModel, name);
}

bool WALKSIMShellCommand::ExecuteSaveVariablesCommand(UTString& line) {
  UTString name;
  if (!QuotedName(line, name)) {
    m_Shell.DisplayUnknownCommand(line);
    return true;
  }
  return Save(line, kSaveVariables, name);
}

bool WALKSIMShellCommand::ExecuteSaveObserversCommand(UTString& line) {
  UTString name;
  if (!QuotedName(line, name)) {
    m_Shell.DisplayUnknownCommand(line);
    return true;
  }
  return Save(line, kSaveObservers, name);
}

bool WALKSIMShellCommand::Run(UTString const& file) {
  // Code 2 means that the script met a quit, which must also end the reading of the caller; other
  // codes, failures included, let it go on.
  return m_Shell.RunCommandsFromInputFile(file) != 2;
}

bool WALKSIMShellCommand::ExecuteRunCommand(UTString& line) {
  UTString name;
  if (!QuotedName(line, name)) {
    m_Shell.DisplayUnknownCommand(line);
    return true;
  }
  return Run(name);
}

// start-record := "start record" (quoted-name | blank word)
bool WALKSIMShellCommand::ExecuteStartRecordCommand(UTString& line) {
  UTString name;
  // One quote anywhere selects the quoted form, where the name may hold blanks. Without quotes the
  // line must have exactly three words, so start record a b is refused.
  if (line.Contains('"')) {
    if (!QuotedName(line, name)) {
      m_Shell.DisplayUnknownCommand(line);
      return true;
    }
  } else {
    Split(line);
    if (m_Words.GetItemNumber() != 3) {
      m_Shell.DisplayUnknownCommand(line);
      return true;
    }
    name = Word(3);
  }
  m_Shell.StartRecordCommandsFromInputFile(name);
  return true;
}

// set-variable := "set variable" blank name blank value
bool WALKSIMShellCommand::ExecuteSetVariableCommand(UTString& line) {
  Split(line);
  // Command, name and value make four words, so a value containing a blank gives five and is
  // refused.
  if (m_Words.GetItemNumber() != 4) {
    m_Shell.DisplayUnknownCommand(line);
    return true;
  }
  // The shell is given pointers to these local copies, not to the entries of the word list.
  UTString name(Word(3));
  UTString value(Word(4));
  int code = m_Shell.SetValueOfVariable(&name, &value);
  // The same codes stay silent as after a fire command.
  if (code != 0 && code != 3 && code != 5 && m_Shell.GetMachine()) {
    m_Shell.DisplayErrorExecuteCommand();
  }
  return true;
}
