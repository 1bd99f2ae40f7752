// UTIndenter: indentation text of nested printing, rebuilt on each level change.
#include "utility/UTIndenter.h"

UTIndenter::UTIndenter() : indentationSize(2), indentationDepth(0), indentation() {}

void UTIndenter::SetIndentationSize(int size) {
  if (size >= 0) {
    indentationSize = size;
  }
}

UTString UTIndenter::GetIndentation() const { return indentation; }

int UTIndenter::GetIndentationDepth() const { return indentationDepth; }

void UTIndenter::IndentMore() {
  ++indentationDepth;
  for (int i = 0; i < indentationSize; ++i) {
    indentation.Append(' ');
  }
}

void UTIndenter::IndentLess() {
  --indentationDepth;
  UTString rebuilt;
  for (int i = 0; i < indentationDepth; ++i) {
    for (int j = 0; j < indentationSize; ++j) {
      rebuilt.Append(' ');
    }
  }
  indentation = rebuilt;
}
