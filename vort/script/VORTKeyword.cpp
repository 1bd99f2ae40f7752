// VORTKeyword: keyword records and the orders of the two keyword trees of a lexer.
#include "vort/script/VORTKeyword.h"

#include <cstring>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"

VORTKeyword::VORTKeyword(int code, const char* text)
    : _code(code), _text(QUILRawString::New(text)) {
  QUILMemoryManager::TraceNew(this, "VORTKeyword");
}

VORTKeyword::~VORTKeyword() {
  QUILMemoryManager::TraceDelete(this, "VORTKeyword");
  // The release function raises on null, and nothing may leave a destructor.
  if (_text != nullptr) QUILRawString::Delete(_text);
}

void VORTKeyword::Delete(void* keyword) { delete static_cast<VORTKeyword*>(keyword); }

int VORTKeyword::CompareCodes(void* a, void* b) {
  int x = static_cast<VORTKeyword*>(a)->_code;
  int y = static_cast<VORTKeyword*>(b)->_code;
  return x < y ? -1 : (x > y ? 1 : 0);
}

int VORTKeyword::CompareTexts(void* a, void* b) {
  return QUILRawString::Compare(static_cast<VORTKeyword*>(a)->_text,
                                static_cast<VORTKeyword*>(b)->_text);
}

int VORTKeyword::CompareWithCode(void* keyword, void* code) {
  int x = static_cast<VORTKeyword*>(keyword)->_code;
  int y = *static_cast<int*>(code);
  return x < y ? -1 : (x > y ? 1 : 0);
}

int VORTKeyword::CompareWithText(void* keyword, void* text) {
  return QUILRawString::Compare(static_cast<VORTKeyword*>(keyword)->_text, text);
}
