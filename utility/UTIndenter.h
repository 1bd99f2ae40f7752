// UTIndenter: the indentation text of nested printing, size blanks per level.
#pragma once

#include "utility/UTString.h"

class UTIndenter {
public:
  UTIndenter();

  // A negative size is ignored; the current text is rebuilt only by the next IndentMore/Less.
  void SetIndentationSize(int size);
  UTString GetIndentation() const;
  int GetIndentationDepth() const;

  void IndentMore();
  // At depth 0 or less the text is empty (the depth may go negative).
  void IndentLess();

private:
  int indentationSize;
  int indentationDepth;
  UTString indentation;
};
