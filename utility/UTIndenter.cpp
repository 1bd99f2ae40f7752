// UTIndenter: indentation of nested printing as a count of blanks; the text is built only when
// asked for.
#include "utility/UTIndenter.h"

// The built flag starts true because the empty text already matches the length 0.
UTIndenter::UTIndenter()
    : indentationSize(2), indentationDepth(0), indentationLength(0), indentation(),
      indentationBuilt(true) {}

void UTIndenter::SetIndentationSize(int size) {
  if (size >= 0) {
    indentationSize = size;
  }
}

UTString UTIndenter::GetIndentation() const {
  if (!indentationBuilt) {
    UTString text;
    for (int i = 0; i < indentationLength; ++i) {
      text.Append(' ');
    }
    indentation = text;
    indentationBuilt = true;
  }
  return indentation;
}

int UTIndenter::GetIndentationDepth() const { return indentationDepth; }

void UTIndenter::IndentMore() {
  ++indentationDepth;
  indentationLength += indentationSize;
  // With size 0 the length stays the same, so a text already built remains valid.
  indentationBuilt = indentationSize == 0 && indentationBuilt;
}

void UTIndenter::IndentLess() {
  --indentationDepth;
  // Uses the current size for every level: after two IndentMore calls at size 2, setting size 4
  // makes IndentLess give 1 * 4 = 4 blanks.
  int length = indentationDepth > 0 ? indentationDepth * indentationSize : 0;
  if (length != indentationLength) {
    indentationLength = length;
    indentationBuilt = false;
  }
}
