// UTTextWriter: abstract character sink; the destructor and the character-by-character run.
#include "utility/UTTextWriter.h"

UTTextWriter::~UTTextWriter() {}

void UTTextWriter::WriteRun(char const* text, int length) {
  for (int i = 0; i < length; ++i) {
    Write(text[i]);
  }
}
