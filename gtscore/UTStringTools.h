// UTStringTools: splitting a text into a list of new strings and joining strings back.
#pragma once

class UTList;
class UTString;

class UTStringTools {
public:
  // The split operations consume the text and append each piece as a new heap UTString (freed
  // by the caller with UTString::Free); the rest after the last separator, possibly empty, is
  // always the last piece. Each returns 0.

  // Separators: blanks and tabs; leading separators and runs of them are skipped.
  static int SeparateByWords(UTString& text, UTList& words);
  // The one separator character; leading separators and runs of them are skipped.
  static int SeparateAndRemoveByChar(UTString& text, UTList& pieces, char separator);
  // Keeps the separators: every piece after the first starts with one. When the separator
  // starts the text and does not occur again, the piece is a copy of the text, which is left
  // unchanged.
  static int SeparateByChar(UTString& text, UTList& pieces, char separator);
  // A new string of the non-null items' texts in list order, the separator after each that is
  // not the list's last item.
  static UTString Join(UTList& strings, UTString const& separator);
};
