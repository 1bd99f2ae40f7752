// UTXMLParser: hand-written reader of the small XML dialect of the tool chain's inputs: one
// leading declaration, elements with double-quoted attributes, text, comments and CDATA; no
// entities, no encodings. The first syntax error ends the parse and leaves the document empty.
#pragma once

#include <cstddef>
#include <cstdio>

#include <string>
#include <vector>

#include "utility/UTString.h"

class UTFileStream;
class UTXMLAttribute;
class UTXMLDocument;
class UTXMLParserMessenger;
class UTXMLPrinter;
class UTXMLTerm;
class UTXMLTree;

class UTXMLParser {
 public:
  // Elements that may be open at once; one more is refused with code 1013.
  static constexpr int kTermStackSize = 1024;

  // Reports go to standard error until another stream or file is set.
  explicit UTXMLParser(bool keepComments);
  ~UTXMLParser();

  UTXMLParser(UTXMLParser const&) = delete;
  UTXMLParser& operator=(UTXMLParser const&) = delete;

  // Fills the document from the open file. 0 success; 1 for a syntax error (reported on the
  // error stream; the document is left empty), a null document or a null file.
  int ParseFile(UTXMLDocument* document, FILE* file);
  // The same parse (same checks and reports) into a compact tree, which keeps no comments and
  // no line numbers; after a syntax error the tree is left empty.
  int ParseFileIntoTree(UTXMLTree* tree, FILE* file);

  // A strict parse also refuses what the small dialect lets through: a leading declaration
  // that is not "<?xml" followed by name="value" pairs (1004), and content outside the one root
  // element: text, CDATA or a second element at top level (1014). Off by default.
  bool IsStrict() const { return m_Strict; }
  void SetStrict(bool strict) { m_Strict = strict; }

  // Shown in syntax errors when not empty.
  UTString const& GetInputFileName() const { return m_InputFileName; }
  void SetInputFileName(UTString const& name) { m_InputFileName = name; }
  int GetLineNumber() const { return m_LineNumber; }
  void IncrementLineNumber() { ++m_LineNumber; }
  void DecrementLineNumber() { --m_LineNumber; }
  void ResetLineNumber() { m_LineNumber = 1; }

  // The caller's stream when set, else the default one (null after SetErrorFile(nullptr):
  // reports are then dropped).
  UTFileStream* GetErrorStream();
  // Not owned.
  void SetErrorStream(UTFileStream* stream) { m_ErrorStream = stream; }
  // Replaces the default stream by a non-owning stream on the file; null for none.
  void SetErrorFile(FILE* file);

  // Set objects are owned by the parser and replace (delete) the previous ones; the defaults
  // are created on first need.
  UTXMLParserMessenger* GetMessenger();
  void SetMessenger(UTXMLParserMessenger* messenger);
  UTXMLPrinter* GetPrinter();
  void SetPrinter(UTXMLPrinter* printer);

  int GetParseError() const { return m_ParseError; }
  void ResetParseError() { m_ParseError = 0; }

  bool IsStackEmpty() const { return m_Top < 0; }
  void ResetTermStack() { m_Top = -1; }
  // False (and nothing pushed) when the stack is full.
  bool PushTerm(UTXMLTerm* term);
  // Null when empty.
  UTXMLTerm* PopTerm();
  UTXMLTerm* TopTerm() const { return m_Top < 0 ? nullptr : m_TermStack[m_Top]; }

  // Character level over the input: -1 at the end; a line feed read adds a line, one put back
  // takes it away. LookCharAhead leaves the line count unchanged. The parser reads the file in
  // blocks of its own: a parse may read beyond the point where it stopped.
  int GetChar() {
    if (m_Next == m_End && !Refill()) return EOF;
    int c = static_cast<unsigned char>(*m_Next++);
    if (c == '\n') ++m_LineNumber;
    return c;
  }
  void UnGetChar(char c);
  int LookCharAhead() {
    if (m_Next == m_End && !Refill()) return EOF;
    return static_cast<unsigned char>(*m_Next);
  }
  bool IsAtEndOfFile() { return LookCharAhead() == EOF; }

  // Scanners: each returns 0, or sets the parse error (with its report) and returns 1. The
  // name, value or text read is left in the text buffer.
  int ParseSpaces();
  int ParseKeyword();
  int ParseString();
  int ParseHeader();
  // The rest of a declaration after "<?" in a strict parse, up to its "?>".
  int ParseDeclaration();
  int ParseComment();
  int ParseCData();
  int ParseText();
  // A new attribute, or null on failure. In a parse into a tree the attribute goes to the
  // tree and the result is null on success too: see GetParseError.
  UTXMLAttribute* ParseAttribute();
  // The term just read (attached or left open on the stack), or null at the end of the input,
  // on failure, or for a dropped comment.
  UTXMLTerm* ParseTag();

  // Reports on the error stream. A syntax error ends the parse; alerts do not.
  void RaiseSyntaxError(int code);
  void RaiseError(int code, UTXMLTerm* term);
  void RaiseWarning(int code, UTXMLTerm* term);
  void RaiseError(int code, UTString const& extra, UTXMLTerm* term);
  void RaiseWarning(int code, UTString const& extra, UTXMLTerm* term);
  void RaiseError(UTString const& text, UTXMLTerm* term);
  void RaiseWarning(UTString const& text, UTXMLTerm* term);
  void RaiseError(UTString const& a, UTString const& b, UTXMLTerm* term);
  void RaiseWarning(UTString const& a, UTString const& b, UTXMLTerm* term);
  // type indexes the messenger's labels: 0 line, 1 syntax error, 2 error, 3 warning.
  void RaiseAlert(int type, int code, UTXMLTerm* term);
  void RaiseAlert(int type, int code, UTString const& extra, UTXMLTerm* term);
  void RaiseAlert(int type, UTString const& text, UTXMLTerm* term);
  void RaiseAlert(int type, UTString const& a, UTString const& b, UTXMLTerm* term);

 private:
  // Sets up a parse of the file into the document or the tree: position, line, stack, classes.
  void Begin(FILE* file, UTXMLDocument* document, UTXMLTree* tree);
  // The loop of both ParseFile forms, over the input set up by them.
  int Parse();
  // A comment is dropped unless comments are kept; otherwise the term goes to the element on
  // top of the stack, or becomes a root.
  void Attach(UTXMLTerm* term);
  // Drops the element being started after a failure in its start tag (none in a parse into a
  // tree, which is cleared as a whole).
  void DropOpenElement(UTXMLTerm* element);
  // 1001 at the end of the input, else the given code.
  void RaiseSyntaxErrorAt(int c, int code);
  void PutRaw(UTFileStream& stream, UTString const& text);
  // Skips white space and returns the first other character (-1 at the end), not put back.
  int SkipSpaces();
  // The text buffer as a string that shares its body with earlier equal names and values.
  UTString Intern();
  // Classes of the 256 byte values (white space, name start, name character), taken from the
  // C library's classification when the parser is made and at the start of each parse.
  void ClassifyCharacters();
  bool IsSpace(int c) const { return c >= 0 && (m_CharClass[c] & kSpaceClass) != 0; }
  bool IsNameStart(int c) const { return c >= 0 && (m_CharClass[c] & kNameStartClass) != 0; }
  bool IsNameChar(int c) const { return c >= 0 && (m_CharClass[c] & kNameCharClass) != 0; }
  static constexpr unsigned char kSpaceClass = 1;
  static constexpr unsigned char kNameStartClass = 2;
  static constexpr unsigned char kNameCharClass = 4;

  // Reads the next block of the file; false at its end (or on a read error, which ends the
  // input the same way). A block ends before a NUL byte, and reaching the NUL is a syntax
  // error on its line: the file is not text, and a device such as /dev/zero never ends.
  bool Refill();

  FILE* m_Input;
  // The block read last: m_Next is the next character, m_End the end of what was read. One
  // byte before the block is kept for a character put back at its start.
  static constexpr std::size_t kBlockSize = std::size_t{64} << 10;
  std::vector<char> m_Block;
  char* m_Next = nullptr;
  char* m_End = nullptr;
  UTString m_InputFileName;
  int m_LineNumber;
  UTFileStream* m_DefaultErrorStream;
  UTFileStream* m_ErrorStream;
  UTXMLDocument* m_Document;
  // Set instead of the document by a parse into a tree.
  UTXMLTree* m_Tree = nullptr;
  std::string m_Text;
  // The name of the attribute being read into a tree, while its value is read.
  std::string m_Name;
  // Names and values read lately, by hash of their text: equal texts share one body (copy on
  // write), which keeps large models with repeated tags, names and values small and quick to
  // read. A slot is overwritten by the next text that falls on it, so the table stays small.
  struct InternedText {
    UTString string;
    unsigned hash;
  };
  std::vector<InternedText> m_Interned;
  unsigned char m_CharClass[256];
  UTXMLTerm* m_TermStack[kTermStackSize];
  int m_Top;
  int m_ParseError;
  UTXMLParserMessenger* m_Messenger;
  UTXMLPrinter* m_Printer;
  bool m_KeepComments;
  bool m_Strict = false;
  // An element has been read at top level.
  bool m_RootSeen = false;
  // The block read last stops before a NUL byte, which is next.
  bool m_NulAhead = false;
};
