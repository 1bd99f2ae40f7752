// QUILMessage: a raised message with its optional location.
#include "quil/src/Messengers/QUILMessage.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILString.h"

// A null text is stored as an empty string. The null file name and the two -1 values mark the
// location as unset until a setter fills it.
QUILMessage::QUILMessage(int code, const char* text)
    : _code(code),
      _text(QUILRawString::Copy(text ? text : "")),
      _fileName(nullptr),
      _lineNumber(-1),
      _columnNumber(-1) {
  QUILMemoryManager::TraceNew(this, "QUILMessage");
}

QUILMessage::~QUILMessage() {
  QUILMemoryManager::TraceDelete(this, "QUILMessage");
  if (_text) QUILRawString::Delete(_text);
  if (_fileName) QUILRawString::Delete(_fileName);
}

void QUILMessage::Delete(void* message) { delete static_cast<QUILMessage*>(message); }

void QUILMessage::SetText(const char* text) {
  if (!text) return;
  // The copy is made before the old text is freed, so the caller may pass the pointer that GetText
  // returned, or a part of it.
  char* copy = QUILRawString::Copy(text);
  if (_text) QUILRawString::Delete(_text);
  _text = copy;
}

void QUILMessage::SetText(QUILString* text) {
  if (text) SetText(text->GetAscii());
}

void QUILMessage::SetFileName(const char* fileName) {
  // Null keeps the current name here, whereas a null name given to SetMetaData clears it.
  if (!fileName) return;
  char* copy = QUILRawString::Copy(fileName);
  if (_fileName) QUILRawString::Delete(_fileName);
  _fileName = copy;
}

void QUILMessage::GetMetaData(char*& fileName, int& lineNumber, int& columnNumber) const {
  // The message still owns this pointer, which dangles once the name is replaced or the message
  // deleted.
  fileName = _fileName;
  lineNumber = _lineNumber;
  columnNumber = _columnNumber;
}

void QUILMessage::SetMetaData(const char* fileName, int lineNumber, int columnNumber) {
  char* copy = fileName ? QUILRawString::Copy(fileName) : nullptr;
  if (_fileName) QUILRawString::Delete(_fileName);
  _fileName = copy;
  _lineNumber = lineNumber;
  _columnNumber = columnNumber;
}
