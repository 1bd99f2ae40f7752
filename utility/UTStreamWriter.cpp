// UTStreamWriter: forwards characters unchanged (no escape processing) to a UTFileStream.
#include "utility/UTStreamWriter.h"

#include <typeinfo>

#include "utility/UTFileStream.h"
#include "utility/UTString.h"

UTStreamWriter::UTStreamWriter(UTFileStream& stream) : stream(&stream) {}

UTStreamWriter::~UTStreamWriter() {}

void UTStreamWriter::Write(char const& c) { stream->Put(c); }

// Through the virtual character operation, so a derived writer sees every character; a plain
// stream writer gives the same bytes to the stream in one call.
void UTStreamWriter::Write(UTString const& text) {
  int length = text.GetLength();
  if (typeid(*this) == typeid(UTStreamWriter)) {
    stream->WriteRaw(text.ToCString(), length);
    return;
  }
  for (int i = 0; i < length; ++i) {
    char c = text.GetChar(i);
    Write(c);
  }
}

// perf: printers hand over whole tags and indentation at once instead of one virtual call
// per character.
void UTStreamWriter::WriteRun(char const* text, int length) {
  if (typeid(*this) == typeid(UTStreamWriter)) {
    stream->WriteRaw(text, length);
    return;
  }
  for (int i = 0; i < length; ++i) {
    Write(text[i]);
  }
}

void UTStreamWriter::SetFileStream(UTFileStream& other) { *stream = other; }
