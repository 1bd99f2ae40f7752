// MONTECodeText: escaping of model texts for string literals and comments.
#include "montec/MONTECodeText.h"

// Both methods copy the text byte by byte into a new string and change only what would end or
// break the surrounding C++ token. Literal judges each byte alone, while Comment also looks at the
// byte before it.
UTString MONTECodeText::Literal(UTString const& text) {
  UTString out;
  int length = text.GetLength();
  for (int i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text.GetChar(i));
    if (c == '\\' || c == '"') {
      out.Append('\\');
      out.Append(static_cast<char>(c));
    } else if (c < 0x20 || c >= 0x7f) {
      // Byte 0xE9 is 233, which gives the digits 3, 5 and 1, hence \351. The unsigned type of c
      // keeps the shifts from working on a negative value.
      char escape[5] = {'\\', static_cast<char>('0' + (c >> 6)),
                        static_cast<char>('0' + ((c >> 3) & 7)), static_cast<char>('0' + (c & 7)),
                        0};
      out.Append(escape);
    } else {
      out.Append(static_cast<char>(c));
    }
  }
  return out;
}

UTString MONTECodeText::Comment(UTString const& text) {
  UTString out;
  int length = text.GetLength();
  for (int i = 0; i < length; ++i) {
    char c = text.GetChar(i);
    if (c == '\n' || c == '\r') {
      out.Append(' ');
    } else if ((c == '/' && i > 0 && text.GetChar(i - 1) == '*') ||
               (c == '*' && i > 0 && text.GetChar(i - 1) == '/')) {
      out.Append(' ');
      out.Append(c);
    } else {
      out.Append(c);
    }
  }
  return out;
}
