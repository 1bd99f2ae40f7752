// QUILManagedParser: tab-separated value tables read into managed matrices.
#include "quil/extensions/QUILManagedParser.h"

#include <cstdlib>

#include "quil/extensions/QUILManagedMatrix.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Messengers/QUILMessage.h"
#include "quil/src/Messengers/QUILMessenger.h"

namespace {

// "No character held" and end of file share the byte 255, so that byte in a file ends it.
const int kNoCharacter = 255;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

QUILManagedParser::QUILManagedParser()
    : _messenger(new QUILMessenger()),
      _fileName(nullptr),
      _file(nullptr),
      _lineNumber(-1),
      _characterNumber(-1),
      _separator('\t'),
      _currentCharacter(kNoCharacter),
      _isAtEnd(false),
      _nulLine(0) {
  _messenger->NewMessagePattern(4001, 1, "Unable to open file '%1'");
  QUILMemoryManager::TraceNew(this, "QUILManagedParser");
}

QUILManagedParser::~QUILManagedParser() {
  QUILMemoryManager::TraceDelete(this, "QUILManagedParser");
  delete _messenger;
}

bool QUILManagedParser::_Peek(char& c) {
  if (_file == nullptr || _isAtEnd) return false;
  // A carriage return is dropped wherever it stands: both line-end conventions end a line.
  while (_currentCharacter == kNoCharacter || _currentCharacter == '\r') {
    int read = std::fgetc(_file);
    _currentCharacter = read == EOF ? kNoCharacter : read;
    // No table holds a NUL byte: the reading stops there, so that a binary or endless input
    // (/dev/zero) is not read on; ParseFile tells the line.
    if (_currentCharacter == 0) {
      _isAtEnd = true;
      _nulLine = -1;
      return false;
    }
    if (_currentCharacter == kNoCharacter) {
      // "No character" and the end share one value, so the end must be remembered apart.
      _isAtEnd = true;
      return false;
    }
  }
  c = static_cast<char>(_currentCharacter);
  return true;
}

void QUILManagedParser::_Take() {
  char c;
  if (!_Peek(c)) return;
  ++_characterNumber;
  if (c == '\n') ++_lineNumber;
  _currentCharacter = kNoCharacter;
}

void QUILManagedParser::ParseFile(unsigned* errors, QUILManagedMatrix* matrix, FILE* file) {
  if (file == nullptr || matrix == nullptr) return;
  _file = file;
  _currentCharacter = kNoCharacter;
  _isAtEnd = false;
  _nulLine = 0;
  // table ::= line ("\n" line)* ; line ::= [field] ("\t" [field])*
  int row = 0, column = 0;
  char c;
  while (_Peek(c) && (errors == nullptr || *errors == 0)) {
    if (c == _separator) {
      _Take();
      ++column;
    } else if (c == '\n') {
      _Take();
      ++row;
      column = 0;
    } else {
      QUILManagedValue* value = _ReadValue();
      matrix->SetItem(row, column, value);
      QUILManagedObject::Release(value);
    }
  }
  if (_nulLine != 0) _nulLine = row + 1;
  _separator = '\t';
  _file = nullptr;
  _currentCharacter = kNoCharacter;
}

void QUILManagedParser::_RaiseError(const char* text) {
  QUILMessage* message = _messenger->NewMessageFromPattern(4001, text);
  message->SetMetaData(_fileName, _lineNumber, _characterNumber);
}

QUILManagedValue* QUILManagedParser::_ReadValue() {
  QUILString text(32, 32);
  char c;
  while (_Peek(c) && c != _separator && c != '\n') {
    text.Append(c);
    _Take();
  }
  // integer ::= ["+" | "-"] digit+ ; anything else that reads as a real is a real; the rest
  // is text.
  const char* ascii = text.GetAscii();
  int k = ascii[0] == '+' || ascii[0] == '-' ? 1 : 0;
  bool isInt = IsDigit(ascii[k]);
  for (const char* p = ascii + k; isInt && *p != '\0'; ++p) isInt = IsDigit(*p);
  QUILManagedValue* value;
  if (isInt) {
    value = new QUILManagedValue(QUILManagedValue::INT);
    // Clamped to the int range, where atoi itself would be undefined.
    value->Set(QUILRawString::ToInt(ascii));
  } else if (text.IsDouble()) {
    value = new QUILManagedValue(QUILManagedValue::DOUBLE);
    value->Set(std::atof(ascii));
  } else {
    value = QUILManagedValue::NewString(&text);
  }
  return value;
}
