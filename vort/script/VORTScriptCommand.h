// VORTScriptCommand: one statement of a parsed script (the root of a file, a command, an
// assignment, an if statement with its branches, a while statement or a block).
#pragma once

class QUILAVLTree;
class QUILList;
class QUILString;
class VORTScriptCommandOption;
class VORTScriptExpression;

enum VORTStatementKind {
  VORT_STATEMENT_SCRIPT = 0,
  VORT_STATEMENT_COMMAND = 1,
  VORT_STATEMENT_ASSIGNMENT = 2,
  VORT_STATEMENT_BRANCH = 3,
  VORT_STATEMENT_IF = 4,
  VORT_STATEMENT_WHILE = 5,
  VORT_STATEMENT_BLOCK = 6
};

// Owns its name, arguments, options and children; the lists and the option tree are made with
// their first item, so their accessors give null before. The file name shares the text of the
// file name of the statement's first token (none for the root and for branches). Counted as
// "VORTScriptCommand".
class VORTScriptCommand {
public:
  explicit VORTScriptCommand(int kind);
  ~VORTScriptCommand();
  VORTScriptCommand(const VORTScriptCommand&) = delete;
  VORTScriptCommand& operator=(const VORTScriptCommand&) = delete;

  int GetKind() const { return _kind; }
  const char* GetName() const { return _name; }
  void SetName(const char* name);
  QUILList* GetArguments() const { return _arguments; }
  int GetNumberOfArguments() const;
  // 1-based; null outside.
  VORTScriptExpression* GetArgument(int i) const;
  void AppendArgument(VORTScriptExpression* argument);
  QUILAVLTree* GetOptions() const { return _options; }
  // The option of that name, or null.
  VORTScriptCommandOption* GetOption(const char* name) const;
  // Creates the option, or replaces the value of the one of that name (the last one wins).
  void SetOption(const char* name, VORTScriptExpression* value);
  QUILList* GetChildren() const { return _children; }
  int GetNumberOfChildren() const;
  VORTScriptCommand* GetChild(int i) const;
  void AppendChild(VORTScriptCommand* child);
  // Null while no location was set (the root and the branches).
  QUILString* GetFileName() const { return _fileName; }
  int GetLine() const { return _line; }
  // The file name shares the text of fileName (null leaves it as it was).
  void SetLocation(QUILString* fileName, int line);

  // Frees the statement and everything below it; null does nothing.
  static void Delete(void* command);

private:
  int _kind;
  char* _name;
  QUILList* _arguments;
  QUILAVLTree* _options;
  QUILList* _children;
  QUILString* _fileName;
  int _line;
};
