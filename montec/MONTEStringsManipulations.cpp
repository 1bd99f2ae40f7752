// MONTEStringsManipulations: character rewrites of names.
#include "montec/MONTEStringsManipulations.h"

#include "utility/UTString.h"

namespace {

// Copies the text and turns two given characters into '_' in the copy, so the caller's text stays
// intact; the two name rewrites differ only in the second character, and capitals are built byte
// by byte instead. "a.b:c" gives "a_b_c" with ':'.
UTString* Rewrite(UTString const& text, char a, char b) {
  UTString* result = new UTString(text);
  result->Replace(a, '_');
  result->Replace(b, '_');
  return result;
}

}  // namespace

UTString* MONTEStringsManipulations::changeCaracteresToUTString(UTString const& text) {
  return Rewrite(text, '.', ':');
}

UTString* MONTEStringsManipulations::changeStringToCPP(UTString const& text) {
  return Rewrite(text, '.', '-');
}

UTString* MONTEStringsManipulations::changeStringToUpper(UTString const& text) {
  UTString* result = new UTString();
  for (int i = 0; i < text.GetLength(); ++i) {
    char c = text.GetChar(i);
    changeCharToUpper(&c);
    result->Append(c);
  }
  return result;
}

void MONTEStringsManipulations::changeCharToUpper(char* c) {
  // 'c' is 99, and 99 - 97 + 65 gives 67, 'C'.
  if (c && *c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
}
