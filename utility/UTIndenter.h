// UTIndenter: the indentation text of nested printing, size blanks per level.
#pragma once

#include "utility/UTString.h"

class UTIndenter {
public:
  UTIndenter();

  // A negative size is ignored; the current text changes only with the next IndentMore/Less.
  void SetIndentationSize(int size);
  UTString GetIndentation() const;
  // The number of blanks GetIndentation holds, without building the text.
  int GetIndentationLength() const { return indentationLength; }
  int GetIndentationDepth() const;

  // Adds size blanks to the current text.
  void IndentMore();
  // The text becomes depth times size blanks; at depth 0 or less it is empty (the depth may go
  // negative).
  void IndentLess();

private:
  int indentationSize;
  int indentationDepth;
  // perf: the text is all blanks, so only its length is kept; the string is built on demand.
  int indentationLength;
  mutable UTString indentation;
  mutable bool indentationBuilt;
};
