// WALKSIMShellCommand: recognises one line of the shell's command language and runs it on the
// shell.
#pragma once

#include "utility/UTList.h"
#include "utility/UTString.h"

class WALKSIMShell;

class WALKSIMShellCommand {
public:
  explicit WALKSIMShellCommand(WALKSIMShell& shell);
  ~WALKSIMShellCommand();

  // True to go on reading commands, false when the user quit (directly or in a script).
  bool ExecuteCommand(UTString& line);

  // Each receives the whole line as typed (used in error messages).
  bool ExecuteCommandOneWord(UTString& line);
  bool ExecuteCommandSeveralWords(UTString& line);
  bool ExecuteSaveGTSCommand(UTString& line);
  bool ExecuteSaveVariablesCommand(UTString& line);
  bool ExecuteSaveObserversCommand(UTString& line);
  bool ExecuteRunCommand(UTString& line);
  bool ExecuteStartRecordCommand(UTString& line);
  bool ExecuteSetVariableCommand(UTString& line);

  // True when the word is the canonical decimal form of an int (7 and -1; not 07 nor +7).
  static bool IsInteger(UTString const& word);

private:
  WALKSIMShellCommand(WALKSIMShellCommand const&) = delete;
  WALKSIMShellCommand& operator=(WALKSIMShellCommand const&) = delete;

  // Replaces the word list by the words of the line.
  void Split(UTString const& line);
  UTString const& Word(int position) const;
  // The text between the line's first and last double quotes; false when there is only one.
  static bool QuotedName(UTString const& line, UTString& name);
  bool Save(UTString& line, int what, UTString const& file);
  bool Run(UTString const& file);

  WALKSIMShell& m_Shell;
  UTList m_Words;
};
