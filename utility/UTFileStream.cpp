// UTFileStream: a C FILE with push-back, line count and escape-processed writing. Copies share
// the FILE; only the stream that opened it closes it.
#include "utility/UTFileStream.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

const int kDefaultDigits = 6;

bool IsStandardStream(FILE* file) { return file == stdin || file == stdout || file == stderr; }

// The text of one printf conversion, however long it turns out.
UTString Formatted(char const* format, ...) __attribute__((format(printf, 1, 2)));

UTString Formatted(char const* format, ...) {
  char small[64];
  va_list args;
  va_start(args, format);
  int needed = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (needed < 0) {
    return UTString();
  }
  if (needed < static_cast<int>(sizeof small)) {
    return UTString(static_cast<char const*>(small));
  }
  char* large = new char[needed + 1]();
  va_start(args, format);
  std::vsnprintf(large, static_cast<std::size_t>(needed) + 1, format, args);
  va_end(args);
  UTString text(static_cast<char const*>(large));
  delete[] large;
  return text;
}

}  // namespace

UTFileStream::UTFileStream(bool input, UTString const& path)
    : file(nullptr), owned(false), input(input), lineNumber(0),
      significantDigits(kDefaultDigits) {
  Open(input, path);
}

UTFileStream::UTFileStream(bool input, FILE* file)
    : file(file), owned(false), input(input), lineNumber(0), significantDigits(kDefaultDigits) {}

UTFileStream::UTFileStream(UTFileStream const& other)
    : file(other.file), owned(false), input(other.input), lineNumber(other.lineNumber),
      significantDigits(other.significantDigits) {}

UTFileStream& UTFileStream::operator=(UTFileStream const& other) {
  if (this != &other) {
    Bind(other);
  }
  return *this;
}

UTFileStream::~UTFileStream() {
  if (owned) {
    Close();
  }
}

void UTFileStream::Bind(UTFileStream const& other) {
  FILE* shared = other.file;  // read first: closing our file must not lose the other's
  if (owned && file != nullptr && file != shared) {
    Close();
  }
  // When this stream opened the very FILE it now shares, it keeps owning it.
  owned = owned && file == shared && file != nullptr;
  file = shared;
  input = other.input;
  lineNumber = other.lineNumber;
  significantDigits = other.significantDigits;
}

bool UTFileStream::Set(UTFileStream const& other) {
  if (this != &other) {
    Bind(other);
    pushBack = other.pushBack;
  }
  return true;
}

void UTFileStream::Open(bool in, UTString const& path) {
  input = in;
  file = path.IsEmpty() ? nullptr : std::fopen(path.ToCString(), in ? "r" : "wb");
  owned = file != nullptr;
}

bool UTFileStream::SetFile(bool in, UTString const& path) {
  if (owned) {
    Close();
  }
  lineNumber = 0;
  significantDigits = kDefaultDigits;
  pushBack = UTString();
  Open(in, path);
  return file != nullptr;
}

bool UTFileStream::SetFile(bool in, FILE* newFile) {
  if (owned) {
    Close();
  }
  input = in;
  file = newFile;
  owned = false;
  lineNumber = 0;
  significantDigits = kDefaultDigits;
  pushBack = UTString();
  return true;
}

FILE* UTFileStream::GetFile() const { return file; }

bool UTFileStream::CanRead() const { return file != nullptr && input; }

bool UTFileStream::CanWrite() const { return file != nullptr && !input; }

int UTFileStream::GetChar() {
  if (!CanRead()) {
    return -1;
  }
  int c;
  if (!pushBack.IsEmpty()) {
    c = static_cast<unsigned char>(pushBack.PopChar());
  } else {
    c = std::fgetc(file);
  }
  if (std::feof(file)) {
    return -1;
  }
  if (c == '\n') {
    ++lineNumber;
  }
  return c;
}

void UTFileStream::UnGetChar(char c) {
  if (!CanRead()) {
    return;
  }
  pushBack.Append(c);
  if (c == '\n') {
    --lineNumber;
  }
}

bool UTFileStream::IsAtEnd() {
  if (!CanRead()) {
    return true;
  }
  int c = GetChar();
  if (c == -1) {
    return true;
  }
  UnGetChar(static_cast<char>(c));
  return false;
}

int UTFileStream::GetLineNumber() const { return lineNumber; }

void UTFileStream::ResetLineNumber() { lineNumber = 0; }

// The programs are single-threaded, so the stream's lock is not taken for every character.
void UTFileStream::Put(char c) {
  if (CanWrite()) {
    putc_unlocked(static_cast<unsigned char>(c), file);
  }
}

// perf: most runs are a tag, a name or some blanks; the buffer macro costs less than a call to
// fwrite for so few characters.
void UTFileStream::WriteRaw(char const* text, int length) {
  if (!CanWrite() || length <= 0) {
    return;
  }
  if (length <= 16) {
    for (int i = 0; i < length; ++i) {
      putc_unlocked(static_cast<unsigned char>(text[i]), file);
    }
    return;
  }
  fwrite_unlocked(text, 1, static_cast<std::size_t>(length), file);
}

// Backslash escapes: \" \\ \n \t are translated; any other backslash pair is written as it is,
// and a backslash ending the text is written alone. Runs without a backslash go out in one call.
void UTFileStream::WriteEscaped(char const* text) {
  if (!CanWrite() || text == nullptr) {
    return;
  }
  char const* p = text;
  for (;;) {
    std::size_t run = std::strcspn(p, "\\");
    if (run > 0) {
      fwrite_unlocked(p, 1, run, file);
      p += run;
    }
    if (*p == '\0') {
      return;
    }
    char next = p[1];
    switch (next) {
      case '"':
        putc_unlocked('"', file);
        break;
      case '\\':
        putc_unlocked('\\', file);
        break;
      case 'n':
        putc_unlocked('\n', file);
        break;
      case 't':
        putc_unlocked('\t', file);
        break;
      case '\0':
        putc_unlocked('\\', file);
        return;
      default:
        putc_unlocked('\\', file);
        putc_unlocked(static_cast<unsigned char>(next), file);
        break;
    }
    p += 2;
  }
}

void UTFileStream::Put(char const* text) { WriteEscaped(text); }

void UTFileStream::Put(UTString const& text) { WriteEscaped(text.ToCString()); }

void UTFileStream::Put(int value) {
  if (CanWrite()) {
    WriteEscaped(Formatted("%d", value).ToCString());
  }
}

void UTFileStream::Put(long value) {
  if (CanWrite()) {
    WriteEscaped(Formatted("%ld", value).ToCString());
  }
}

void UTFileStream::Put(float value) { Put(static_cast<double>(value)); }

// "%.*g" is the "%.<digits>g" conversion; a negative digit count falls back to the default 6
// instead of producing an invalid format.
void UTFileStream::Put(double value) {
  if (CanWrite()) {
    WriteEscaped(Formatted("%.*g", significantDigits, value).ToCString());
  }
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void UTFileStream::Put(char const* format, float value) {
  Put(format, static_cast<double>(value));
}

void UTFileStream::Put(char const* format, double value) {
  if (CanWrite() && format != nullptr) {
    WriteEscaped(Formatted(format, value).ToCString());
  }
}
#pragma GCC diagnostic pop

void UTFileStream::Putln() {
  if (CanWrite()) {
    std::fputc('\n', file);
  }
  Flush();
}

void UTFileStream::Putln(char c) {
  Put(c);
  Putln();
}

void UTFileStream::Putln(char const* text) {
  Put(text);
  Putln();
}

void UTFileStream::Putln(UTString const& text) {
  Put(text);
  Putln();
}

void UTFileStream::Putln(int value) {
  Put(value);
  Putln();
}

void UTFileStream::Putln(long value) {
  Put(value);
  Putln();
}

void UTFileStream::Putln(float value) {
  Put(value);
  Putln();
}

void UTFileStream::Putln(double value) {
  Put(value);
  Putln();
}

void UTFileStream::Putln(char const* format, float value) {
  Put(format, value);
  Putln();
}

void UTFileStream::Putln(char const* format, double value) {
  Put(format, value);
  Putln();
}

void UTFileStream::Flush() {
  if (file != nullptr) {
    std::fflush(file);
  }
}

void UTFileStream::Close() {
  if (file == nullptr) {
    return;
  }
  std::fflush(file);
  if (owned && !IsStandardStream(file)) {
    std::fclose(file);
  }
  file = nullptr;
  owned = false;
  lineNumber = 0;
}

int UTFileStream::GetSignificantDigitNumber() const { return significantDigits; }

void UTFileStream::SetSignificantDigitNumber(int digits) { significantDigits = digits; }
