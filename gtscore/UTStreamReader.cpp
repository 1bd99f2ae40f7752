// UTStreamReader: line reading over a UTFileStream.
#include "gtscore/UTStreamReader.h"

#include "utility/UTFileStream.h"
#include "utility/UTString.h"

UTStreamReader::UTStreamReader(UTFileStream& stream) : m_Stream(&stream) {}

UTStreamReader::~UTStreamReader() {}

bool UTStreamReader::IsAtEnd() { return m_Stream->IsAtEnd(); }

int UTStreamReader::Read(char& c) {
  int code = m_Stream->GetChar();
  c = static_cast<char>(code);
  return code;
}

bool UTStreamReader::ReadLine(UTString& line) {
  // A 0xFF byte ends the line like the end of input, which reads as that same character; only
  // the stream's code tells the two apart.
  char c;
  for (int length = 0;; ++length) {
    if (length >= kLineBound) {
      m_LineTooLong = true;
      return false;
    }
    if (Read(c) < 0) return false;
    if (c == '\n' || c == static_cast<char>(0xFF)) return true;
    line.Append(c);
  }
}
