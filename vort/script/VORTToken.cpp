// VORTToken: the token record shared by the script lexer and the text model lexer.
#include "vort/script/VORTToken.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"

VORTToken::VORTToken(int kind, const char* text, QUILString* fileName, int line, int column)
    : _kind(kind), _text(QUILRawString::New(text)), _fileName(fileName), _line(line),
      _column(column) {
  QUILMemoryManager::TraceNew(this, "VORTToken");
}

VORTToken::~VORTToken() {
  QUILMemoryManager::TraceDelete(this, "VORTToken");
  if (_text != nullptr) QUILRawString::Delete(_text);
}

void VORTToken::Delete(void* token) { delete static_cast<VORTToken*>(token); }
