// UTStringStream: in-memory counterpart of the file stream, used to compose message texts.
#include "ov3c/frontend/UTStringStream.h"

#include <cstdio>

// Composes text in a growing string, or reads that string back one character at a time; the mode
// fixed here decides which half of the methods has an effect. Numbers are formatted into a local
// buffer and, like texts, go through PutEscaped, while single characters are appended directly.
// Reading takes pushed-back characters before those at m_ReadPosition. A size or increment of 0 or
// less becomes 32.
UTStringStream::UTStringStream(bool inputMode, int size, int increment)
    : m_String(new UTString(static_cast<unsigned long long>(size > 0 ? size : 32),
                            static_cast<unsigned long long>(increment > 0 ? increment : 32))),
      m_ReadPosition(0), m_InputMode(inputMode), m_Line(0), m_Precision(6), m_PushBack() {}

UTStringStream::~UTStringStream() { delete m_String; }

UTString* UTStringStream::CopyString() const {
  return m_String ? new UTString(*m_String) : nullptr;
}

char* UTStringStream::CopyCString() const { return m_String ? m_String->CopyCString() : nullptr; }

void UTStringStream::Reset() {
  if (m_String) m_String->Clear();
}

// Turns two-character escapes into one character: a backslash followed by n is stored as a line
// feed. An unknown pair such as backslash and q is kept whole.
void UTStringStream::PutEscaped(const char* text) {
  if (m_InputMode || !m_String || !text) return;
  for (const char* p = text; *p; ++p) {
    if (*p != '\\') {
      m_String->Append(*p);
      continue;
    }
    char next = p[1];
    if (next == 'n') m_String->Append('\n');
    else if (next == 't') m_String->Append('\t');
    else if (next == '"') m_String->Append('"');
    else if (next == '\\') m_String->Append('\\');
    else {
      m_String->Append('\\');
      // A lone backslash at the end is kept; returning here stops the loop from stepping past the
      // terminating NUL.
      if (next == '\0') return;
      m_String->Append(next);
    }
    // Skips the second character of the pair, so that two backslashes followed by n give one
    // backslash and an n, not a line feed.
    ++p;
  }
}

void UTStringStream::Put(const char* text) { PutEscaped(text); }

void UTStringStream::Put(const UTString& text) { PutEscaped(text.ToCString()); }

void UTStringStream::Put(char c) {
  if (m_InputMode || !m_String) return;
  m_String->Append(c);
}

void UTStringStream::Put(int value) {
  char text[32];
  std::snprintf(text, sizeof text, "%d", value);
  PutEscaped(text);
}

void UTStringStream::Put(long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%ld", value);
  PutEscaped(text);
}

void UTStringStream::Put(float value) { Put(static_cast<double>(value)); }

void UTStringStream::Put(double value) {
  char format[16];
  // The precision is written into the format first: 6 gives "%.6g", which prints 1234567.0 as
  // 1.23457e+06.
  std::snprintf(format, sizeof format, "%%.%dg", m_Precision);
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  PutEscaped(text);
}

void UTStringStream::Put(const char* format, float value) {
  Put(format, static_cast<double>(value));
}

// The format must suit a single double argument; a result longer than 127 characters is cut.
void UTStringStream::Put(const char* format, double value) {
  if (!format) return;
  char text[128];
  std::snprintf(text, sizeof text, format, value);
  PutEscaped(text);
}

// The character literal selects Put(char), so the line feed bypasses escape processing.
void UTStringStream::Putln() { Put('\n'); }
void UTStringStream::Putln(const char* text) { Put(text); Putln(); }
void UTStringStream::Putln(char c) { Put(c); Putln(); }
void UTStringStream::Putln(int value) { Put(value); Putln(); }
void UTStringStream::Putln(long value) { Put(value); Putln(); }
void UTStringStream::Putln(float value) { Put(value); Putln(); }
void UTStringStream::Putln(double value) { Put(value); Putln(); }
void UTStringStream::Putln(const char* format, float value) { Put(format, value); Putln(); }
void UTStringStream::Putln(const char* format, double value) { Put(format, value); Putln(); }

int UTStringStream::GetChar() {
  if (!m_InputMode || !m_String) return -1;
  int c;
  if (!m_PushBack.IsEmpty()) {
    // Going through unsigned char returns bytes above 127 as 128 to 255, which keeps them apart
    // from the -1 of output mode.
    c = static_cast<unsigned char>(m_PushBack.PopChar());
  } else {
    if (m_ReadPosition >= m_String->GetLength()) return 0;
    c = static_cast<unsigned char>(m_String->GetChar(m_ReadPosition++));
  }
  if (c == '\n') ++m_Line;
  return c;
}

void UTStringStream::UnGetChar(char c) {
  if (!m_InputMode || !m_String) return;
  m_PushBack.Append(c);
  // Undoes the count made by GetChar, so a line feed read, pushed back and read again counts once.
  if (c == '\n') --m_Line;
}

int UTStringStream::IsAtEnd() const {
  if (!m_InputMode || !m_String) return -1;
  return m_ReadPosition == m_String->GetLength() ? 1 : 0;
}
