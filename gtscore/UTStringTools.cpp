// UTStringTools: splitting and joining of strings.
#include "gtscore/UTStringTools.h"

#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits the text at the separators the test accepts: each run of separators is skipped, the
// text before a separator is a piece, and the rest (possibly empty) is always the last piece.
// One pass over the text keeps the split linear; the text is consumed at the end.
template <typename IsSeparator>
void Split(UTString& text, UTList& pieces, IsSeparator isSeparator) {
  int length = text.GetLength();
  char const* characters = text.ToCString();
  int i = 0;
  for (;;) {
    while (i < length && isSeparator(characters[i])) ++i;
    int end = i;
    while (end < length && !isSeparator(characters[end])) ++end;
    if (end == length) {
      pieces.InsertItemLast(end > i ? new UTString(text.Extract(i, end - i)) : new UTString());
      break;
    }
    pieces.InsertItemLast(new UTString(text.Extract(i, end - i)));
    i = end;
  }
  text.Clear();
}

}  // namespace

int UTStringTools::SeparateByWords(UTString& text, UTList& words) {
  Split(text, words, IsBlank);
  return 0;
}

int UTStringTools::SeparateAndRemoveByChar(UTString& text, UTList& pieces, char separator) {
  Split(text, pieces, [separator](char c) { return c == separator; });
  return 0;
}

int UTStringTools::SeparateByChar(UTString& text, UTList& pieces, char separator) {
  int position;
  while ((position = text.GetFirstCharPosition(separator)) >= 0) {
    if (position > 0) {
      pieces.InsertItemLast(new UTString(text.ExtractAndRemove(0, position)));
      continue;
    }
    int second = text.GetNthCharPosition(separator, 2);
    if (second < 0) {
      pieces.InsertItemLast(new UTString(text));
      return 0;
    }
    pieces.InsertItemLast(new UTString(text.ExtractAndRemove(0, second)));
  }
  pieces.InsertItemLast(new UTString(text));
  text.Clear();
  return 0;
}

UTString UTStringTools::Join(UTList& strings, UTString const& separator) {
  UTString result;
  UTListCell* last = strings.GetNthCell(-1);
  for (UTListCell* cell = strings.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTString* item = static_cast<UTString*>(cell->GetItem());
    if (!item) continue;
    result.Append(*item);
    if (cell != last) result.Append(separator);
  }
  return result;
}
