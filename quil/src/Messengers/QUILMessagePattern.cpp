// QUILMessagePattern: message text with numbered placeholders, each placeholder filled in turn
// at every occurrence with its argument's text as it stands.
#include "quil/src/Messengers/QUILMessagePattern.h"

#include <cstdio>
#include <cstring>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILString.h"

QUILMessagePattern::QUILMessagePattern(int code, int numberOfArguments, const char* text)
    : _code(code), _numberOfArguments(numberOfArguments), _text(QUILRawString::Copy(text)) {
  QUILMemoryManager::TraceNew(this, "QUILMessagePattern");
}

QUILMessagePattern::~QUILMessagePattern() {
  QUILMemoryManager::TraceDelete(this, "QUILMessagePattern");
  if (_text) QUILRawString::Delete(_text);
}

void QUILMessagePattern::Delete(void* pattern) { delete static_cast<QUILMessagePattern*>(pattern); }

int QUILMessagePattern::CompareCode(void* pattern, void* code) {
  return static_cast<QUILMessagePattern*>(pattern)->CompareCode(*static_cast<int*>(code));
}

int QUILMessagePattern::CompareCodes(void* pattern, void* other) {
  return static_cast<QUILMessagePattern*>(pattern)->CompareCodes(
      static_cast<QUILMessagePattern*>(other));
}

char* QUILMessagePattern::BuildMessage(const char* a1, const char* a2, const char* a3,
                                       const char* a4, const char* a5) {
  char* message = QUILRawString::Copy(_text ? _text : "");
  const char* arguments[5] = {a1, a2, a3, a4, a5};
  // In the order 1, 2, ...: a "%2" brought in by the first argument is filled by the second.
  for (int i = 1; i <= 5; ++i) {
    if (arguments[i - 1] && i <= _numberOfArguments) _BuildArgument(message, i, arguments[i - 1]);
  }
  return message;
}

char* QUILMessagePattern::BuildMessage(int numberOfArguments, char** arguments) {
  char* message = QUILRawString::Copy(_text ? _text : "");
  for (int i = 1; i <= numberOfArguments && i <= _numberOfArguments; ++i)
    _BuildArgument(message, i, arguments[i - 1]);
  return message;
}

void QUILMessagePattern::_BuildArgument(char*& message, int i, const char* argument) {
  char placeholder[16];
  snprintf(placeholder, sizeof placeholder, "%%%d", i);
  const size_t placeholderLength = strlen(placeholder);
  if (!strstr(message, placeholder)) return;
  // Plain text substitution: a file or element name may hold backslashes and digits, which a
  // regular-expression replacement would read as back references.
  const char* text = argument ? argument : "";
  QUILString output(1024, 1024);
  for (const char* p = message; *p != '\0';) {
    if (strncmp(p, placeholder, placeholderLength) == 0) {
      for (const char* q = text; *q != '\0'; ++q) output.Append(*q);
      p += placeholderLength;
    } else {
      output.Append(*p++);
    }
  }
  char* built = output.CopyAscii();
  if (!built) return;
  QUILRawString::Delete(message);
  message = built;
}
