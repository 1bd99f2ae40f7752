// GTSShell: holds guardlint's settings, runs the reading of every input file into one model and
// the type check, counts the messages by class, writes the report and sets the exit status.
#pragma once

#include <cstdio>

class QUILCursor;
class QUILList;
class QUILMessage;
class QUILMessenger;
class QUILOutputFile;

namespace guardlint {

class GTSLintEngine;
class GTSXMLParser;

// Counted as "GTSShell". Nothing is printed while files are read and checked: the report is
// written once at the end from the messenger's messages in creation order.
class GTSShell {
public:
  enum OutputFormat { TEXT = 0, XML = 1 };

  GTSShell();
  // Deletes the checker, the reader, the name list and the file names; a report file still open
  // (a run that did not finish) is dropped, its earlier content kept.
  ~GTSShell();
  GTSShell(const GTSShell&) = delete;
  GTSShell& operator=(const GTSShell&) = delete;

  static const char* GetTypeCheckerName() { return _typeCheckerName; }
  // Keeps the pointer itself.
  static void SetTypeCheckerName(const char* name) { _typeCheckerName = name; }
  static const char* GetApplicationVersion() { return _applicationVersion; }
  static void SetApplicationVersion(const char* version) { _applicationVersion = version; }

  const char* GetOutputFileName() const { return _outputFileName; }
  // Keep a copy; null removes the name.
  void SetOutputFileName(const char* name);
  const char* GetErrorFileName() const { return _errorFileName; }
  void SetErrorFileName(const char* name);
  FILE* GetOutputFile() const { return _outputFile; }
  void SetOutputFile(FILE* file) { _outputFile = file; }
  FILE* GetErrorFile() const { return _errorFile; }
  void SetErrorFile(FILE* file) { _errorFile = file; }
  OutputFormat GetOutputFormat() const { return _outputFormat; }
  void SetOutputFormat(OutputFormat format) { _outputFormat = format; }

  // Appends a copy at the end of the list.
  void AppendInputFileName(const char* name);
  // The caller deletes the cursor.
  QUILCursor* NewCursorOnInputFileNames();

  GTSXMLParser* GetParser() const { return _parser; }
  QUILMessenger* GetMessenger() const { return _messenger; }
  int GetExecutionErrorCount() const { return _executionErrorCount; }
  int GetParseErrorCount() const { return _parseErrorCount; }
  int GetTypeErrorCount() const { return _typeErrorCount; }
  int GetTypeWarningCount() const { return _typeWarningCount; }
  int GetAnalyzedFileCount() const { return _analyzedFileCount; }

  // The run. status becomes 1 when a report stream or any input file cannot be opened or a
  // parse error is found (the check is then skipped), 2 when the check finds a type error,
  // else it keeps its value (0 after a correct command line); 1 in every case when the report
  // cannot be written whole.
  void CheckTypesInInputFiles(int& status);
  // Recounts the messages by class (the analysed-file count stays).
  void UpdateErrorCounts();

  static bool IsErrorCode(int code);
  static bool IsExecutionErrorCode(int code);
  static bool IsParseErrorCode(int code);
  static bool IsTypeErrorCode(int code);
  static bool IsTypeWarningCode(int code);

private:
  // A named report file is written beside its final name and appears whole at the close; one
  // that names an input file, or cannot be opened, gives message 10001 with the reason after
  // the catalogue text, in parentheses.
  void _OpenOutputAndErrorFiles();
  bool _NamesAnInputFile(const char* fileName);
  // The opened file, or null with reason set to why it cannot be opened.
  QUILOutputFile* _OpenReportFile(const char* fileName, const char*& reason);
  void _ReportUnopenedFile(const char* fileName, const char* reason);
  // False when a report did not reach its file (or standard output): the failure is then told
  // on the standard error stream.
  bool _CloseOutputAndErrorFiles();
  static void _ReportUnwrittenFile(const char* fileName, int reason);
  void _PrintTypeCheckingResults();
  void _PrintTypeCheckingOutputFileHeader();
  void _PrintTypeCheckingOutputFileFooter();
  void _PrintErrorMessages();
  void _PrintErrorMessage(QUILMessage* message);
  void _PrintErrorMessageAtTextFormat(QUILMessage* message, FILE* output);
  // Texts and file names are escaped so that the report stays well-formed XML.
  void _PrintErrorMessageAtXMLFormat(QUILMessage* message, FILE* output);

  static const char* _typeCheckerName;
  static const char* _applicationVersion;
  char* _outputFileName;
  FILE* _outputFile;
  QUILOutputFile* _outputTarget;
  char* _errorFileName;
  FILE* _errorFile;
  QUILOutputFile* _errorTarget;
  OutputFormat _outputFormat;
  QUILList* _inputFileNames;
  GTSXMLParser* _parser;
  QUILMessenger* _messenger;
  int _executionErrorCount;
  int _parseErrorCount;
  int _typeErrorCount;
  int _typeWarningCount;
  int _analyzedFileCount;
  GTSLintEngine* _typeChecker;
};

}  // namespace guardlint
