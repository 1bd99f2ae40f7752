// OV3CLoader: context of the main parse: opens the source files in turn (as written, then under
// the include folders), counts lines, buffers literals, reports located parse errors, owns the
// syntax tree, records declarations and names in the data memory and dumps the tree.
#pragma once

#include <cstdio>

#include "utility/UTFileStream.h"
#include "utility/UTString.h"

class OV3CDataMemory;
class UTASTFactory;
class UTASTNode;
class UTAVLTree;
class UTList;
class UTTextWriter;

class OV3CLoader {
public:
  // Error stream on standard error, a new empty factory, no lists, no file, flags false.
  OV3CLoader();
  // Closes the current file, frees the current name and the factory with all its nodes.
  ~OV3CLoader();
  OV3CLoader(const OV3CLoader&) = delete;
  OV3CLoader& operator=(const OV3CLoader&) = delete;

  // The error stream becomes a copy of stream (same FILE, not owned).
  void SetErrorStream(UTFileStream& stream);
  UTFileStream& GetErrorStream() { return m_ErrorStream; }
  // Lists of UTString*, borrowed.
  void SetListOfIncludeFolders(UTList* list) { m_IncludeFolders = list; }
  void SetListOfParsedFileNames(UTList* list) { m_ParsedFileNames = list; }
  UTList* GetListOfParsedFileNames() const { return m_ParsedFileNames; }
  void SetListOfFileNames(UTList* list) { m_FileNames = list; }
  void SetDataMemory(OV3CDataMemory* memory) { m_DataMemory = memory; }
  OV3CDataMemory* GetDataMemory() const { return m_DataMemory; }
  UTASTFactory* GetASTFactory() const { return m_Factory; }
  // Appends a copy to the parsed-file list; 0.
  int AddParsedFileName(const UTString& name);

  int GetLineNumber() const { return m_LineNumber; }
  void IncrementLineNumber() { ++m_LineNumber; }
  // The current file name, "" when there is none.
  const char* GetCurrentFileName() const;

  UTString& GetLexerBuffer() { return m_LexerBuffer; }
  void AppendToLexerBuffer(const char* text);
  void AppendToLexerBuffer(char c);
  void ClearLexerBuffer();

  // The next open source file, or null (input exhausted, or a file that cannot be opened, which
  // is reported and sets the open-error flag).
  FILE* OpenNextFile();
  void CloseCurrentFile();
  // Prints the located "Parse error" line on the error stream and marks the parse as failed.
  void RaiseParseError(const char* message);
  bool HasParseError() const { return m_ParseError; }
  bool HasOpenError() const { return m_OpenError; }

  // Recording services of the parser: each appends the node to a list of the data memory.
  void InsertPathIdentifier(UTASTNode* node);
  void InsertExternParameterNode(UTASTNode* node);
  void InsertDomainNode(UTASTNode* node);
  void InsertFunctionNode(UTASTNode* node);
  void InsertOperatorNode(UTASTNode* node);
  void InsertRecordNode(UTASTNode* node);
  void InsertClassNode(UTASTNode* node);
  void InsertBlockNode(UTASTNode* node);
  // Inserts a copy of text in the domain values; 1 when text is null.
  int SaveDomainValue(const char* text);
  int SaveElementName(UTAVLTree* tree, const char* text);
  // For each declaration node of the list, a copy of the text of its first path_identifier
  // child goes into the tree; 1 for a null entry or a missing name or text.
  int SaveElementNames(UTList* list, UTAVLTree* tree);

  // Writes the full text of every name node; see the node kinds path_identifier and below.
  int BuildPathIdentifiers();
  int BuildPathIdentifier(UTASTNode* node);
  int BuildDotColonIdentifier(UTASTNode* node, UTString& text);
  int BuildDotIdentifier(UTASTNode* node, UTString& text);
  int BuildColonIdentifier(UTASTNode* node, UTString& text);
  int BuildPreRecordedElements();

  // Whole parse: 2 without factory, 1 on any open or parse error, else the result of
  // BuildPreRecordedElements().
  int ParseInputFiles();

  // Syntax-tree dump: one line per node, indentation repeated depth times, the kind's name and
  // the text. Nothing without a root.
  void PrintAST(UTFileStream& stream, const UTString& indentation);
  void PrintRecursivelyAST(UTASTNode* node, UTFileStream& stream, const UTString& indentation,
                           int depth);
  void PrintASTNode(UTASTNode* node, UTFileStream& stream, const UTString& indentation,
                    int depth);
  void PrintASTNodeText(UTTextWriter& writer, UTASTNode* node);
  void PrintIndentation(UTTextWriter& writer, const UTString& text, int count);
  // Name of a node kind in the dump, null for a kind without name.
  static const char* GetNodeKindName(int code);

private:
  int BuildChain(UTASTNode* node, UTString& text, const char* separator);

  UTString m_LexerBuffer;
  UTFileStream m_ErrorStream;
  UTList* m_IncludeFolders;
  UTList* m_ParsedFileNames;
  UTList* m_FileNames;
  FILE* m_CurrentFile;
  UTString* m_CurrentFileName;
  int m_LineNumber;
  UTASTFactory* m_Factory;
  bool m_OpenError;
  bool m_ParseError;
  OV3CDataMemory* m_DataMemory;
};
