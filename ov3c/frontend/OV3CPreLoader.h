// OV3CPreLoader: context of the include pre-pass: works off the queue of files to scan, finds
// each one as written or under the include folders, and builds the list of files to parse in
// which every included file stands before the file that first included it.
#pragma once

#include <cstdio>

#include "utility/UTFileStream.h"
#include "utility/UTString.h"

class UTASTFactory;
class UTASTNode;
class UTList;
class UTTextWriter;

class OV3CPreLoader {
public:
  // Error stream on standard error, a new factory, no lists, flags false.
  OV3CPreLoader();
  // Closes the current file, frees the current name and the factory.
  ~OV3CPreLoader();
  OV3CPreLoader(const OV3CPreLoader&) = delete;
  OV3CPreLoader& operator=(const OV3CPreLoader&) = delete;

  void SetErrorStream(UTFileStream& stream);
  // fopen for reading that refuses a directory: opened, it would read as an empty file, and the
  // user would be told of an empty or ill-formed model instead of a file that cannot be read.
  // On a failure, reason keeps the system's reason told to the user: the first one met, unless
  // a later place holds the file but cannot open it (a missing file says less). Both passes
  // over the sources open them through it.
  static FILE* OpenForReading(const char* path, int& reason);
  // Lists of UTString*, borrowed from the driver.
  void SetListOfIncludeFolders(UTList* list) { m_IncludeFolders = list; }
  void SetListOfPreParsedFileNames(UTList* list) { m_PreParsedFileNames = list; }
  void SetListOfFileNamesToParse(UTList* list) { m_FileNamesToParse = list; }
  void SetListOfFileNamesToPreParse(UTList* list) { m_FileNamesToPreParse = list; }
  UTList* GetListOfIncludeFolders() const { return m_IncludeFolders; }
  UTList* GetListOfPreParsedFileNames() const { return m_PreParsedFileNames; }
  UTList* GetListOfFileNamesToParse() const { return m_FileNamesToParse; }
  UTList* GetListOfFileNamesToPreParse() const { return m_FileNamesToPreParse; }
  UTASTFactory* GetASTFactory() const { return m_Factory; }
  int GetLineNumber() const { return m_LineNumber; }
  void IncrementLineNumber() { ++m_LineNumber; }
  // "" when there is no current file name.
  const char* GetCurrentFileName() const;
  UTString& GetPreLexerBuffer() { return m_LiteralBuffer; }
  void AppendToPreLexerBuffer(const char* text);
  void AppendToPreLexerBuffer(char c);
  void ClearPreLexerBuffer();
  void CloseCurrentFile();
  bool HasParseError() const { return m_ParseError; }
  bool HasOpenError() const { return m_OpenError; }

  // Appends a copy of folder, with a "/" added unless it ends in one; 0. 2 without list.
  int AddIncludeFolderPath(const UTString& folder);
  // Copies name without '"', '<' and '>' and queues it unless already queued; 0. 2 without list.
  int AddFileNameToPreParse(const UTString& name);
  // From a string node or a name: strips '"', '<', '>' and, unless the parse list holds the
  // name, puts it at the front of the parse list and queues it; 0.
  int AddFileNameToParse(UTASTNode* node);
  int AddFileNameToParse(const char* name);
  int AddPreParsedFileName(const UTString& name);

  // The next file to scan, or null at the end of the queue or when a file cannot be opened
  // (reported, open-error flag set).
  FILE* OpenNextFile();
  // 2 without factory; 1 when the first file cannot be opened, the parser failed or an error
  // was reported; else 0.
  int ParseInputFiles();
  // Prints the located "PreParse error" line and marks the pre-pass as failed.
  void RaiseParseError(const char* message);

  // Dump of the pre-pass tree: "model", "include" or "string" with the quoted text.
  void PrintAST(UTFileStream& stream, const UTString& indentation);
  void PrintIndentation(UTTextWriter& writer, const UTString& text, int count);

  // Replaces "/./" by "/" and drops each folder followed by ".."; 1 for a null name, else 0.
  static int NormalizeFileNameToParse(UTString* name);
  static int RemoveInPlaceFoldersFromFileNameToParse(UTString* name);
  static int RemoveFolderLoopsFromFileNameToParse(UTString* name);

private:
  UTString m_LiteralBuffer;
  UTFileStream m_ErrorStream;
  UTList* m_IncludeFolders;
  UTList* m_PreParsedFileNames;
  UTList* m_FileNamesToParse;
  UTList* m_FileNamesToPreParse;
  FILE* m_CurrentFile;
  UTString* m_CurrentFileName;
  int m_LineNumber;
  UTASTFactory* m_Factory;
  bool m_OpenError;
  bool m_ParseError;
};
