// MONTECodeText: model texts made safe for the generated C++: the inside of a string literal
// and the inside of a block comment. Every model text that reaches the generated files as text
// (names in literals, the model's name in the banner) goes through one of them.
#pragma once

#include "utility/UTString.h"

class MONTECodeText {
public:
  // Backslash and double quote escaped; control bytes, DEL and non-ASCII bytes as three-digit
  // octal escapes (a hexadecimal escape would swallow the hexadecimal digits that follow). The
  // literal gives the same bytes back.
  static UTString Literal(UTString const& text);
  // "*/" and "/*" broken by a blank ("* /", "/ *") and line breaks turned into blanks, so that
  // the text stays inside its comment, on its own line.
  static UTString Comment(UTString const& text);
};
