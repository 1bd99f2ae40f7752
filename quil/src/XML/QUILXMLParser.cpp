// QUILXMLParser: hand-written reader of the library's XML. Invariant: _nodeStack holds the open
// elements, innermost last; an element is linked to its parent only once it is closed, so
// siblings keep the order of their start in the file.
#include "quil/src/XML/QUILXMLParser.h"

#include <cstdio>
#include <cstring>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Messengers/QUILMessage.h"
#include "quil/src/Messengers/QUILMessenger.h"
#include "quil/src/XML/QUILXMLAttribute.h"
#include "quil/src/XML/QUILXMLDocument.h"
#include "quil/src/XML/QUILXMLNode.h"
#include "quil/src/XML/QUILXMLPrinter.h"

namespace {

const int kInputBufferSize = 1 << 16;

// White space, letters and name characters of the C locale; bytes from 128 up are none of them.
bool IsSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameChar(int c) {
  return IsLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ':' || c == '.';
}

}  // namespace

QUILXMLParser::QUILXMLParser()
    : _inputFile(nullptr),
      _inputFileName(nullptr),
      _lineNumber(0),
      _defaultErrorStream(nullptr),
      _errorStream(nullptr),
      _document(nullptr),
      _lastString(nullptr),
      _lastLength(0),
      _lastSize(1024),
      _nodeStack(),
      _topTermStack(-1),
      _parseError(false),
      _messenger(nullptr),
      _printer(nullptr),
      _observer(nullptr),
      _inputBuffer(nullptr),
      _inputLength(0),
      _inputPosition(0),
      _inputEnded(false),
      _nulAhead(false),
      _nulReported(false) {
  // A failed allocation (an exception in the engine build) frees what was made before it.
  try {
    _lastString = new char[1024];
    _messenger = new QUILMessenger();
    _inputBuffer = new unsigned char[kInputBufferSize];
    _InitializePatterns();
  } catch (...) {
    delete _messenger;
    delete[] _lastString;
    delete[] _inputBuffer;
    throw;
  }
  QUILMemoryManager::TraceNew(this, "QUILXMLParser");
  _lastString[0] = '\0';
}

void QUILXMLParser::_InitializePatterns() {
  _messenger->NewMessagePattern(1001, 0, "Unexpected end of file");
  _messenger->NewMessagePattern(1002, 0, "A letter was expected");
  _messenger->NewMessagePattern(1003, 0, "A quote '\"' was expected");
  _messenger->NewMessagePattern(1004, 0, "Ill formed header");
  _messenger->NewMessagePattern(1005, 0, "A minus '-' was expected");
  _messenger->NewMessagePattern(1006, 0, "Ill formed CDATA section");
  _messenger->NewMessagePattern(1007, 0, "A '=' was expected");
  _messenger->NewMessagePattern(1008, 0, "Ill formed attribute name");
  _messenger->NewMessagePattern(1009, 0, "A '>' was expected");
  _messenger->NewMessagePattern(1010, 0, "No opening tag");
  _messenger->NewMessagePattern(1011, 0, "Open and close tags do not correspond");
  _messenger->NewMessagePattern(1012, 0, "Ill formed tag name");
  _messenger->NewMessagePattern(1013, 0, "Unclosed tag(s)");
}

QUILXMLParser::~QUILXMLParser() {
  QUILMemoryManager::TraceDelete(this, "QUILXMLParser");
  delete _messenger;
  if (_inputFileName) QUILString::Delete(_inputFileName);
  delete[] _lastString;
  delete[] _inputBuffer;
}

void QUILXMLParser::SetInputFileName(const char* name) {
  if (!name) {
    if (_inputFileName) QUILString::Delete(_inputFileName);
    _inputFileName = nullptr;
  } else if (_inputFileName) {
    _inputFileName->Set(name);
  } else {
    _inputFileName = new QUILString(name);
  }
}

void QUILXMLParser::SetInputFileName(QUILString* name) {
  if (!name) {
    SetInputFileName(static_cast<const char*>(nullptr));
  } else if (_inputFileName) {
    _inputFileName->Set(name);
  } else {
    _inputFileName = new QUILString(name);
  }
}

void QUILXMLParser::SetMessenger(QUILMessenger* messenger) {
  if (messenger == _messenger) return;
  delete _messenger;
  _messenger = messenger;
}

void QUILXMLParser::SetPrinter(QUILXMLPrinter* printer) {
  if (printer == _printer) return;
  delete _printer;
  _printer = printer;
}

bool QUILXMLParser::_FillInput() {
  if (_nulAhead) {
    // Every byte before the NUL has been read: the line is the NUL's.
    _nulAhead = false;
    _inputEnded = true;
    _RaiseSyntaxError(1001, "Unexpected NUL byte: the file is not text");
    _nulReported = true;
    return false;
  }
  if (_inputEnded || !_inputFile) {
    _inputEnded = true;
    return false;
  }
  size_t n = fread(_inputBuffer, 1, kInputBufferSize, _inputFile);
  if (n == 0) {
    _inputEnded = true;
    return false;
  }
  const void* nul = memchr(_inputBuffer, '\0', n);
  if (nul != nullptr) {
    n = static_cast<size_t>(static_cast<const unsigned char*>(nul) - _inputBuffer);
    _nulAhead = true;
    if (n == 0) return _FillInput();
  }
  _inputLength = static_cast<int>(n);
  _inputPosition = 0;
  return true;
}

void QUILXMLParser::_ResetInput() {
  _inputLength = 0;
  _inputPosition = 0;
  _inputEnded = false;
  _nulAhead = false;
  _nulReported = false;
}

void QUILXMLParser::_GrowLast() {
  int size = _lastSize * 2;
  char* grown = new char[size];
  memcpy(grown, _lastString, _lastLength);
  delete[] _lastString;
  _lastString = grown;
  _lastSize = size;
}

void QUILXMLParser::_RaiseSyntaxError(int code) { _RaiseSyntaxError(code, nullptr); }

void QUILXMLParser::_RaiseSyntaxError(int code, const char* text) {
  QUILMessage* message = nullptr;
  if (_messenger && !_nulReported) {
    message = text ? _messenger->NewMessage(code, text) : _messenger->NewMessageFromPattern(code);
  }
  if (message) {
    if (_inputFileName) message->SetFileName(_inputFileName->GetAscii());
    message->SetLineNumber(_lineNumber);
  }
  _parseError = true;
}

bool QUILXMLParser::_PushTerm(QUILXMLNode* term) {
  if (_topTermStack + 1 >= kMaximumDepth) return false;
  _nodeStack[++_topTermStack] = term;
  return true;
}

QUILXMLNode* QUILXMLParser::_PopTerm() {
  if (_topTermStack < 0) return nullptr;
  return _nodeStack[_topTermStack--];
}

int QUILXMLParser::ParseFile(QUILXMLDocument* document, FILE* input) {
  _inputFile = input;
  _document = document;
  _lineNumber = 1;
  _parseError = false;
  _ResetTermStack();
  _ResetInput();
  if (document) document->Reset();

  // header: "<?" ... "?>", content not examined; nothing may come before it.
  int first = _GetChar();
  int second = first < 0 ? -1 : _GetChar();
  if (first != '<' || second != '?') {
    _RaiseSyntaxError(1004);
  } else {
    bool question = false;
    for (;;) {
      int c = _GetChar();
      if (c < 0) {
        _RaiseSyntaxError(1001);
        break;
      }
      if (c == '>' && question) break;
      question = c == '?';
    }
  }
  if (!_parseError) {
    _LookCharAhead();
    while (!_IsAtEnd() && !_parseError) _ParseTag();
  }
  // Raised also after another error: the elements enclosing the failing term are still open.
  if (!_IsStackEmpty()) _RaiseSyntaxError(1013);
  if (!_parseError) return 0;
  while (!_IsStackEmpty()) QUILXMLNode::Delete(_PopTerm());
  if (document) document->Reset();
  return 1;
}

void QUILXMLParser::_ParseSpaces() {
  // perf: indentation is most of the bytes of a large file; the run is skipped inside the input
  // block rather than read and pushed back byte by byte.
  for (;;) {
    if (_inputPosition >= _inputLength && !_FillInput()) return;
    while (_inputPosition < _inputLength) {
      unsigned char c = _inputBuffer[_inputPosition];
      if (!IsSpace(c)) return;
      if (c == '\n') ++_lineNumber;
      ++_inputPosition;
    }
  }
}

void QUILXMLParser::_LinkTerm(QUILXMLNode* term) {
  QUILXMLNode* parent = _GetTopTerm();
  if (parent) {
    parent->AddChild(term);
  } else if (_document) {
    _document->AddRoot(term);
  } else {
    QUILXMLNode::Delete(term);
  }
}

// term : text | '<' element | "<![" cdata | "<!" comment | "</" name spaces '>'
void QUILXMLParser::_ParseTag() {
  _lastLength = 0;
  if (_parseError) return;
  _ParseSpaces();
  if (_IsAtEnd()) return;
  int line = _lineNumber;
  int c = _GetChar();
  QUILXMLNode* term = nullptr;
  if (c != '<') {
    _AppendLast(c);
    if (!_ParseText()) return;
    term = QUILXMLNode::NewText(_TerminateLast());
  } else {
    c = _GetChar();
    if (IsLetter(c)) {
      _UnGetChar(c);
      _ParseStartTag(line);
      return;
    }
    if (c == '!') {
      c = _GetChar();
      if (c == '[') {
        if (!_ParseCData()) return;
        term = QUILXMLNode::NewCDATA(_TerminateLast());
      } else {
        if (!_ParseComment(c)) return;
        term = QUILXMLNode::NewComment(_TerminateLast());
      }
    } else if (c == '/') {
      if (!_ParseKeyword()) return;
      _ParseSpaces();
      if (_GetChar() != '>') {
        _RaiseSyntaxError(1009);
        return;
      }
      if (_IsStackEmpty()) {
        _RaiseSyntaxError(1010);
        return;
      }
      if (strcmp(_GetTopTerm()->GetName(), _TerminateLast()) != 0) {
        _RaiseSyntaxError(1011);
        return;
      }
      QUILXMLNode* element = _PopTerm();
      _LinkTerm(element);
      if (_observer) _observer->Closed(element, _topTermStack + 2);
      return;
    } else {
      _RaiseSyntaxError(1012);
      return;
    }
  }
  term->SetLineNumber(line);
  term->SetFileName(_inputFileName);
  _LinkTerm(term);
}

// element : name (spaces | attribute)* ("/>" | '>')
bool QUILXMLParser::_ParseStartTag(int line) {
  if (!_ParseKeyword()) return false;
  if (_topTermStack + 1 >= kMaximumDepth) {
    // The open-element stack is full: deeper nesting is refused, never written past the stack,
    // and said as such rather than as a bad tag name.
    _RaiseSyntaxError(1013, "Elements nested too deeply");
    return false;
  }
  QUILXMLNode* element = QUILXMLNode::NewNode(_TerminateLast());
  element->SetLineNumber(line);
  element->SetFileName(_inputFileName);
  _PushTerm(element);
  bool closed = false;
  for (;;) {
    int c = _GetChar();
    if (IsSpace(c)) continue;
    if (IsLetter(c)) {
      _UnGetChar(c);
      QUILXMLAttribute* attribute = _ParseAttribute();
      if (!attribute) break;
      element->AddAttribute(attribute);
      continue;
    }
    if (c == '/') {
      if (_GetChar() == '>') {
        closed = true;
      } else {
        _RaiseSyntaxError(1009);
      }
      break;
    }
    if (c == '>') break;
    // Also the end of the file.
    _RaiseSyntaxError(1008);
    break;
  }
  if (_parseError) {
    if (_GetTopTerm() == element) {
      _PopTerm();
      QUILXMLNode::Delete(element);
    }
    return false;
  }
  if (_observer) _observer->Opened(element, _topTermStack + 1);
  if (closed) {
    _LinkTerm(_PopTerm());
    if (_observer) _observer->Closed(element, _topTermStack + 2);
  }
  return true;
}

// name : spaces letter (letter | digit | '_' | '-' | ':' | '.')*, appended to the last string
bool QUILXMLParser::_ParseKeyword() {
  _ParseSpaces();
  int c = _GetChar();
  if (!IsLetter(c)) {
    _RaiseSyntaxError(1002);
    return false;
  }
  _AppendLast(c);
  for (;;) {
    // Copies the run of name characters straight from the input block; it holds no line feed.
    if (_inputPosition >= _inputLength && !_FillInput()) {
      _RaiseSyntaxError(1001);
      return false;
    }
    const unsigned char* start = _inputBuffer + _inputPosition;
    int available = _inputLength - _inputPosition;
    int run = 0;
    while (run < available && IsNameChar(start[run])) ++run;
    while (_lastLength + run >= _lastSize) _GrowLast();
    memcpy(_lastString + _lastLength, start, run);
    _lastLength += run;
    _inputPosition += run;
    if (run < available) return true;
  }
}

// attribute : name spaces '=' spaces '"' any-but-quote* '"'
QUILXMLAttribute* QUILXMLParser::_ParseAttribute() {
  // Name and value share the last string: the name, its terminating zero, then the value.
  _lastLength = 0;
  if (!_ParseKeyword()) return nullptr;
  _ParseSpaces();
  int c = _GetChar();
  if (c != '=') {
    _RaiseSyntaxError(c < 0 ? 1001 : 1007);
    return nullptr;
  }
  _TerminateLast();
  int valueStart = ++_lastLength;
  if (!_ParseString()) return nullptr;
  _TerminateLast();
  return QUILXMLAttribute::_NewInCell(_lastString, static_cast<size_t>(valueStart - 1),
                                      _lastString + valueStart,
                                      static_cast<size_t>(_lastLength - valueStart));
}

bool QUILXMLParser::_ParseString() {
  _ParseSpaces();
  if (_GetChar() != '"') {
    _RaiseSyntaxError(1003);
    return false;
  }
  for (;;) {
    // Copies the run up to the next quote straight from the input block.
    if (_inputPosition >= _inputLength && !_FillInput()) {
      _RaiseSyntaxError(1001);
      return false;
    }
    const unsigned char* start = _inputBuffer + _inputPosition;
    int available = _inputLength - _inputPosition;
    const void* quote = memchr(start, '"', available);
    int run = quote ? static_cast<int>(static_cast<const unsigned char*>(quote) - start) : available;
    while (_lastLength + run + 1 >= _lastSize) _GrowLast();
    memcpy(_lastString + _lastLength, start, run);
    _lastLength += run;
    for (int k = 0; k < run; ++k)
      if (start[k] == '\n') ++_lineNumber;
    _inputPosition += run;
    if (quote) {
      ++_inputPosition;
      return true;
    }
  }
}

// text : any-but-'<'+, each run of white space read as one blank
bool QUILXMLParser::_ParseText() {
  bool inSpace = false;
  for (;;) {
    int c = _GetChar();
    if (c < 0) {
      _RaiseSyntaxError(1001);
      return false;
    }
    if (c == '<') {
      _UnGetChar(c);
      return true;
    }
    if (IsSpace(c)) {
      if (!inSpace) _AppendLast(' ');
      inSpace = true;
    } else {
      _AppendLast(c);
      inSpace = false;
    }
  }
}

// comment : "--" any* "--" '>' | declaration : any-but-'>'* '>' (after "<!")
bool QUILXMLParser::_ParseComment(int first) {
  if (first < 0) {
    _RaiseSyntaxError(1001);
    return false;
  }
  if (first != '-') {
    _AppendLast(first);
    for (;;) {
      int c = _GetChar();
      if (c < 0) {
        _RaiseSyntaxError(1001);
        return false;
      }
      if (c == '>') return true;
      _AppendLast(c);
    }
  }
  int c = _GetChar();
  if (c != '-') {
    _RaiseSyntaxError(c < 0 ? 1001 : 1005);
    return false;
  }
  _AppendLast('-');
  _AppendLast('-');
  const int openingLine = _lineNumber;
  // The comment ends at two dashes followed by ">"; a third dash and what follows it are kept.
  for (;;) {
    c = _GetChar();
    if (c < 0) break;
    _AppendLast(c);
    if (c != '-') continue;
    c = _GetChar();
    if (c < 0) break;
    _AppendLast(c);
    if (c != '-') continue;
    c = _GetChar();
    if (c < 0) break;
    if (c == '>') return true;
    _AppendLast(c);
  }
  // Told where the comment opened: a comment that never ends (as one closed by "--->") is
  // found there, not at the end of the file.
  _lineNumber = openingLine;
  _RaiseSyntaxError(1001);
  return false;
}

// cdata : spaces "CDATA" spaces '[' any* "]]>" (after "<![")
bool QUILXMLParser::_ParseCData() {
  _ParseSpaces();
  for (const char* marker = "CDATA"; *marker != '\0'; ++marker) {
    if (_GetChar() != *marker) {
      _RaiseSyntaxError(1006);
      return false;
    }
  }
  _ParseSpaces();
  if (_GetChar() != '[') {
    _RaiseSyntaxError(1006);
    return false;
  }
  for (;;) {
    int c = _GetChar();
    if (c < 0) break;
    if (c != ']') {
      _AppendLast(c);
      continue;
    }
    c = _GetChar();
    if (c < 0) break;
    if (c != ']') {
      _AppendLast(']');
      _AppendLast(c);
      continue;
    }
    c = _GetChar();
    if (c < 0) break;
    if (c == '>') return true;
    _AppendLast(']');
    _AppendLast(']');
    _AppendLast(c);
  }
  _RaiseSyntaxError(1001);
  return false;
}
