// UTXMLParserMessenger: default labels and syntax-error texts of the XML reader.
#include "utility/UTXMLParserMessenger.h"

namespace {
constexpr int kFirstCode = 1001;
constexpr int kLastCode = 1015;
}  // namespace

char const* UTXMLParserMessenger::m_MessageTypes[] = {"line", "Syntax error", "Error", "Warning"};

char const* UTXMLParserMessenger::m_SyntaxErrorMessages[] = {
    "Unexpected End of file\n",
    "A char was expected\n",
    "A '\"' was expected\n",
    "Invalid formed header\n",
    "A '-' was expected\n",
    "Invalid formed CDATA section\n",
    "A '=' was expected\n",
    "Invalid formed attribute name\n",
    "A '>' was expected\n",
    "No opening tag\n",
    "Open and Close tags do not correspond\n",
    "Invalid formed tag name\n",
    // The reader keeps at most 1,024 elements open; deeper nesting is refused with this code.
    "Elements nested too deeply\n",
    // Refused by a strict parse only: a document holds one root element and no text beside it.
    "Content outside the root element\n",
    "Unexpected NUL byte: the file is not text\n",
};

UTXMLParserMessenger::UTXMLParserMessenger() = default;

UTXMLParserMessenger::~UTXMLParserMessenger() = default;

char const* UTXMLParserMessenger::GetMessageType(int index) {
  if (index < 0 || index > 3) return nullptr;
  return m_MessageTypes[index];
}

char const* UTXMLParserMessenger::GetMessageText(int code) {
  if (code < kFirstCode || code > kLastCode) return nullptr;
  return m_SyntaxErrorMessages[code - kFirstCode];
}
