// QUILRegexParser: scanner and grammar of the regular-expression pattern language; they turn the
// characters that a QUILRegexManager supplies into its tree of QUILRegex nodes.
#pragma once

class QUILRegex;
class QUILRegexManager;

// Token codes; 0 is the end of the pattern.
enum QUILRegexToken {
  QUILToken_STAR = 258,
  QUILToken_PLUS = 259,
  QUILToken_QMARK = 260,
  QUILToken_BAR = 261,
  QUILToken_DOT = 262,
  QUILToken_LPAR = 263,
  QUILToken_RPAR = 264,
  QUILToken_LBRACK = 265,
  QUILToken_RBRACK = 266,
  QUILToken_CARET = 267,
  QUILToken_DOLLAR = 268,
  QUILToken_CHAR = 269,
  QUILToken_ESCAPEDCHAR = 270,
  QUILToken_CHARCLASS = 271,
  QUILToken_BACKREFERENCE = 272
};

// Value passed with a token or a grammar symbol. Token texts point into the scanner's buffers and
// are valid until the next token is read.
union YYSTYPE {
  int _int;
  char* _string;
  QUILRegex* _regex;
};

// The scanner and the current manager are process-wide: one compilation at a time, never
// re-entered.

// Parses the pattern of the manager and hands the root to its SetTopRegex. 0 on success, 1 after
// a syntax error (one message on standard error), 2 when the parser stack is exhausted.
int QUILRegexParser_parse(QUILRegexManager* manager);
// Records the manager as the scanner's source, then reads the next token.
int QUILRegexParser_lex(YYSTYPE* value, QUILRegexManager* manager);
// Writes the message on standard error, without line feed.
void QUILRegexParser_error(const char* message);
// The next token of the current manager's pattern; 0 at its end, after which the scanner starts
// clean for the next compilation.
int QUILRegexScanner_lex(YYSTYPE* value);
// Forgets whatever is left of the current pattern.
void QUILRegexScanner_restart();
