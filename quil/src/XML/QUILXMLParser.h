// QUILXMLParser: reader of a simplified XML (mandatory header, elements with double-quoted
// attributes, texts, comments and declarations, CDATA sections) into a QUILXMLDocument.
#pragma once

#include <cstdio>

class QUILMessenger;
class QUILStream;
class QUILString;
class QUILXMLDocument;
class QUILXMLAttribute;
class QUILXMLNode;
class QUILXMLPrinter;

// At the first syntax error the parser records a message (codes 1001 to 1013, with the input
// file name when set and the line where reading stopped) in its own messenger, followed by 1013
// when elements were still open, deletes everything read and leaves the document without roots.
// Entities are not decoded. Counted as "QUILXMLParser".
class QUILXMLParser {
public:
  // Watches a parse, for a reader that handles a large document piece by piece rather than
  // whole. Opened is called for each element once its start tag has been read, Closed once the
  // element is complete and linked to its parent (or made a root of the document); depth is 1
  // for a root. Closed may delete the children of the element's parent, the element among them
  // (QUILXMLNode::DeleteDescendants), but nothing else of the document.
  class Observer {
  public:
    virtual ~Observer() {}
    virtual void Opened(QUILXMLNode* element, int depth) = 0;
    virtual void Closed(QUILXMLNode* element, int depth) = 0;
  };

  // Most elements open at once; a deeper start tag is a syntax error (1013, with the text
  // "Elements nested too deeply").
  static constexpr int kMaximumDepth = 1023;

  QUILXMLParser();
  // Deletes the messenger with its messages; not the printer.
  ~QUILXMLParser();
  QUILXMLParser(const QUILXMLParser&) = delete;
  QUILXMLParser& operator=(const QUILXMLParser&) = delete;

  QUILString* GetInputFileName() const { return _inputFileName; }
  // A present name becomes the text of the parser's string; null removes it.
  void SetInputFileName(const char* name);
  // The parser's string shares the argument's body; null removes it.
  void SetInputFileName(QUILString* name);
  int GetLineNumber() const { return _lineNumber; }
  void IncrementLineNumber() { ++_lineNumber; }
  void DecrementLineNumber() { --_lineNumber; }
  void ResetLineNumber() { _lineNumber = 1; }
  bool GetParseError() const { return _parseError; }
  void ResetParseError() { _parseError = false; }
  // Holds the syntax messages of every parse made with this parser.
  QUILMessenger* GetMessenger() const { return _messenger; }
  // Deletes the current messenger and owns the new one, which must hold the patterns 1001 to 1013.
  void SetMessenger(QUILMessenger* messenger);
  QUILXMLPrinter* GetPrinter() const { return _printer; }
  // Deletes the printer it replaces.
  void SetPrinter(QUILXMLPrinter* printer);
  // The observer of the following parses (not owned); null for none, as at construction.
  void SetObserver(Observer* observer) { _observer = observer; }

  // Reads the whole file into the document (whose roots are deleted first); 0 on success, 1
  // after a syntax error. A file that cannot be read gives 1004. A NUL byte ends the reading
  // with 1001 "Unexpected NUL byte: the file is not text" at its line: no XML text holds one, and
  // so a binary or endless input (/dev/zero) is not read on. The file is not closed.
  int ParseFile(QUILXMLDocument* document, FILE* input);

  static bool IsXMLSyntaxError(int code) { return code >= 1001 && code <= 1013; }

private:
  // The next byte (0 to 255), or -1 at the end of the file; a line feed counts a line.
  int _GetChar() {
    if (_inputPosition >= _inputLength && !_FillInput()) return -1;
    int c = _inputBuffer[_inputPosition++];
    if (c == '\n') ++_lineNumber;
    return c;
  }
  // Pushes back the byte just read; the end of the file is never pushed back.
  void _UnGetChar(int c) {
    if (c < 0) return;
    --_inputPosition;
    if (c == '\n') --_lineNumber;
  }
  int _LookCharAhead() {
    int c = _GetChar();
    _UnGetChar(c);
    return c;
  }
  // A read has met the end of the file.
  bool _IsAtEnd() const { return _inputEnded && _inputPosition >= _inputLength; }
  bool _FillInput();
  void _ResetInput();

  void _AppendLast(int c) {
    if (_lastLength + 1 >= _lastSize) _GrowLast();
    _lastString[_lastLength++] = static_cast<char>(c);
  }
  void _GrowLast();
  const char* _TerminateLast() {
    if (_lastLength >= _lastSize) _GrowLast();
    _lastString[_lastLength] = '\0';
    return _lastString;
  }

  void _ParseSpaces();
  void _ParseTag();
  bool _ParseStartTag(int line);
  bool _ParseKeyword();
  QUILXMLAttribute* _ParseAttribute();
  bool _ParseString();
  bool _ParseText();
  bool _ParseComment(int first);
  bool _ParseCData();
  void _LinkTerm(QUILXMLNode* term);
  // Registers the syntax patterns 1001 to 1013 in the messenger.
  void _InitializePatterns();
  void _RaiseSyntaxError(int code);
  // The same with a text of its own instead of the code's pattern.
  void _RaiseSyntaxError(int code, const char* text);

  bool _PushTerm(QUILXMLNode* term);
  QUILXMLNode* _PopTerm();
  QUILXMLNode* _GetTopTerm() const { return _topTermStack >= 0 ? _nodeStack[_topTermStack] : nullptr; }
  bool _IsStackEmpty() const { return _topTermStack < 0; }
  void _ResetTermStack() { _topTermStack = -1; }

  FILE* _inputFile;
  QUILString* _inputFileName;
  int _lineNumber;
  QUILStream* _defaultErrorStream;
  QUILStream* _errorStream;
  QUILXMLDocument* _document;
  // The last name, value, text, comment or CDATA content read; grows by doubling so that a long
  // text costs linear time.
  char* _lastString;
  int _lastLength;
  int _lastSize;
  QUILXMLNode* _nodeStack[kMaximumDepth];
  int _topTermStack;
  bool _parseError;
  QUILMessenger* _messenger;
  QUILXMLPrinter* _printer;
  Observer* _observer;
  // Block reads of the input file, so that reading costs no library call per byte.
  unsigned char* _inputBuffer;
  int _inputLength;
  int _inputPosition;
  bool _inputEnded;
  // A NUL byte ended the last block read: the input ends there, told once it is reached; after
  // that message no other is recorded, every read then meeting the end it made.
  bool _nulAhead;
  bool _nulReported;
};
