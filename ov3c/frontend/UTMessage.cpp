// UTMessage: text and location of one numbered message.
#include "ov3c/frontend/UTMessage.h"

#include "utility/UTRawString.h"
#include "utility/UTString.h"

// Owns private copies of its text and file name, replaced by the setters and freed with the
// message.
UTMessage::UTMessage(int code, const char* text)
    : m_Code(code), m_Text(UTRawString::Copy(text)), m_FileName(nullptr), m_LineNumber(-1),
      m_ColumnNumber(-1) {}

UTMessage::~UTMessage() {
  UTRawString::Free(m_Text);
  UTRawString::Free(m_FileName);
}

void UTMessage::Free(void* message) { delete static_cast<UTMessage*>(message); }

void UTMessage::SetText(const char* text) {
  // Copied before the old text is freed, so text may point into the current one.
  char* copy = UTRawString::Copy(text);
  UTRawString::Free(m_Text);
  m_Text = copy;
}

// A null pointer leaves the present text unchanged.
void UTMessage::SetText(UTString* text) {
  if (text) SetText(text->ToCString());
}

void UTMessage::SetFileName(const char* name) {
  char* copy = UTRawString::Copy(name);
  UTRawString::Free(m_FileName);
  m_FileName = copy;
}

// file receives the internal pointer, not a copy: the caller must not free it, and it is invalid
// once the file name is replaced or the message destroyed.
int UTMessage::GetMetaData(char*& file, int& line, int& column) const {
  file = m_FileName;
  line = m_LineNumber;
  column = m_ColumnNumber;
  return m_ColumnNumber;
}

void UTMessage::SetMetaData(const char* file, int line, int column) {
  // A null file clears the stored name.
  char* copy = file ? UTRawString::Copy(file) : nullptr;
  UTRawString::Free(m_FileName);
  m_FileName = copy;
  m_LineNumber = line;
  m_ColumnNumber = column;
}
