// VORTScriptParser: recursive-descent parser of script files into trees of statements and
// expressions, over the tokens of the script lexer reached by position.
#pragma once

#include <cstdio>

#include "quil/src/XML/QUILXMLParser.h"

class VORTInterpreter;
class VORTScriptCommand;
class VORTScriptExpression;
class VORTScriptLexer;
class VORTToken;

// Every parse function takes the error counter, returns the new node or null after reporting
// (10091, 10092, 10093, 10094, 13001) and deletes what it built on failure. Nesting of
// statements and expressions is bounded by kMaximumDepth: deeper, 10092 at the token. Counted as
// "VORTScriptParser".
class VORTScriptParser : public QUILXMLParser {
public:
  static constexpr int kMaximumDepth = 1000;

  explicit VORTScriptParser(VORTInterpreter* interpreter);
  ~VORTScriptParser();
  VORTScriptParser(const VORTScriptParser&) = delete;
  VORTScriptParser& operator=(const VORTScriptParser&) = delete;

  VORTScriptLexer* GetLexer() const { return _lexer; }

  // Parses an open file (not closed here) into the children of root, statement by statement,
  // until the input ends or an error is counted; prints the messages when the counter is not 0.
  void ParseFile(unsigned* errors, FILE* file, const char* path, VORTScriptCommand* root);

  // Statements, appended to the parent's children once built.
  VORTScriptCommand* ParseStatement(unsigned* errors, VORTScriptCommand* parent);
  VORTScriptCommand* ParseCommand(unsigned* errors, VORTScriptCommand* parent);
  VORTScriptCommand* ParseAssignment(unsigned* errors, VORTScriptCommand* parent);
  VORTScriptCommand* ParseIf(unsigned* errors, VORTScriptCommand* parent);
  VORTScriptCommand* ParseWhile(unsigned* errors, VORTScriptCommand* parent);
  VORTScriptCommand* ParseBlock(unsigned* errors, VORTScriptCommand* parent);
  // An option (identifier "=" expression) or an argument of the command; false on failure.
  bool ParseOptionOrArgument(unsigned* errors, VORTScriptCommand* command);

  // Expressions, loosest binding first.
  VORTScriptExpression* ParseExpression(unsigned* errors);
  VORTScriptExpression* ParseDisjunction(unsigned* errors);
  VORTScriptExpression* ParseConjunction(unsigned* errors);
  VORTScriptExpression* ParseNegation(unsigned* errors);
  VORTScriptExpression* ParseComparison(unsigned* errors);
  VORTScriptExpression* ParseDifference(unsigned* errors);
  VORTScriptExpression* ParseSum(unsigned* errors);
  VORTScriptExpression* ParseQuotient(unsigned* errors);
  VORTScriptExpression* ParseProduct(unsigned* errors);
  VORTScriptExpression* ParseUnaryMinus(unsigned* errors);
  VORTScriptExpression* ParsePrimary(unsigned* errors);
  // After the function word: a call when "(" follows, else the word as an identifier.
  VORTScriptExpression* ParseFunctionCall(unsigned* errors, int kind, VORTToken* word);
  VORTScriptExpression* ParseConditional(unsigned* errors);
  VORTScriptExpression* ParseList(unsigned* errors);

  // The current token when it has that kind (and the position advances); else a report and null.
  VORTToken* Expect(unsigned* errors, int kind);

private:
  VORTToken* _Current();
  // Whether the file's first tokens are those of a model rather than of a script.
  bool _StartsLikeAModel();
  VORTToken* _Next();
  void _Advance() { ++_position; }
  bool _IsCurrent(int kind);
  // 10091 (no location) when token is null, else the code at the token with its text.
  void _RaiseAtToken(unsigned* errors, int code, VORTToken* token, const char* argument);
  // Enters one level of nesting; false (after 10092) past the bound.
  bool _Enter(unsigned* errors);
  void _Leave() { --_depth; }
  // Folds operands of one level into a node of the kind when there are several.
  using Operand = VORTScriptExpression* (VORTScriptParser::*)(unsigned*);
  VORTScriptExpression* _ParseChain(unsigned* errors, Operand operand, int tokenKind,
                                    int expressionKind, bool many);
  VORTScriptExpression* _ParseLiteral(unsigned* errors, VORTToken* token);

  VORTInterpreter* _interpreter;
  VORTScriptLexer* _lexer;
  unsigned _position;
  int _depth;
};
