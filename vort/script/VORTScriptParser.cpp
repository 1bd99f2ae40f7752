// VORTScriptParser: statements and expressions of the script language, one parse function per
// construct, each opening with the rule it implements.
#include "vort/script/VORTScriptParser.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/script/VORTInterpreter.h"
#include "vort/script/VORTScriptCommand.h"
#include "vort/script/VORTScriptExpression.h"
#include "vort/script/VORTScriptLexer.h"
#include "vort/script/VORTToken.h"

namespace {

// Keyword codes of the script language, shared with the text model format's numbering.
enum {
  // These values must equal the codes of the same words in kKeywords. The lexer is given its
  // keywords from that table, while the switches and _IsCurrent tests below compare token kinds
  // with these constants.
  kKeywordIf = 653,
  kKeywordElif = 702,
  kKeywordElse = 655,
  kKeywordWhile = 703,
  kKeywordFalse = 500,
  kKeywordTrue = 501,
  kKeywordAnd = 502,
  kKeywordOr = 503,
  kKeywordNot = 504
};

struct KeywordEntry {
  int code;
  const char* text;
  int expressionKind;  // the function's expression kind, -1 for the other keywords
};

// This table serves twice: the constructor registers its words with the lexer, and FunctionKind
// maps a token kind to an expression kind. A new function needs a row here and an argument count
// that VORTScriptExpression::CheckNumberOfChildren accepts for its kind.
const KeywordEntry kKeywords[] = {
    {653, "if", -1},     {702, "elif", -1},   {655, "else", -1},   {703, "while", -1},
    {500, "false", -1},  {501, "true", -1},   {502, "and", -1},    {503, "or", -1},
    {504, "not", -1},    {630, "abs", 20},    {631, "exp", 21},    {632, "log", 22},
    {633, "log10", 23},  {634, "mod", 24},    {635, "pow", 25},    {636, "sqrt", 26},
    {637, "ceil", 27},   {638, "floor", 28},  {650, "min", 29},    {651, "max", 30},
    {652, "mean", 31},   {711, "count", 32},  {712, "append", 33}, {713, "range", 37}};

// Both a token outside the table, such as "(", and a keyword that is no function give -1, so
// callers need one test for a function. For example 635 ("pow") gives 25, while 653 ("if") gives
// -1.
int FunctionKind(int tokenKind) {
  for (const KeywordEntry& k : kKeywords)
    if (k.code == tokenKind) return k.expressionKind;
  return -1;
}

// Command words are not lexer keywords: they arrive as plain identifiers and ParseStatement tells
// them apart with this exact, case-sensitive match. A statement that opens with one of them is
// parsed as a command even when "==" follows.
bool IsCommandWord(const char* text) {
  static const char* const kWords[] = {"build", "check", "compute", "load", "print",
                                       "reset", "set",   "skip",    "test"};
  for (const char* word : kWords)
    if (std::strcmp(text, word) == 0) return true;
  return false;
}

// Holds a node under construction: deleted when the parse fails or an allocation raises,
// unless it has been handed over.
template <class T> class Owned {
public:
  explicit Owned(T* node) : _node(node) {}
  // This also runs with a null node, after Release or when a parse function returned null, so
  // T::Delete has to accept null.
  ~Owned() { T::Delete(_node); }
  // Copying is disabled because two holders of one node would both delete it.
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  T* Get() const { return _node; }
  T* operator->() const { return _node; }
  // The holder is left empty, so from here the caller or the tree is responsible for the node.
  T* Release() {
    T* node = _node;
    _node = nullptr;
    return node;
  }

private:
  T* _node;
};

// Appends a child and hands it over; a failed allocation of the link leaves it to the holder.
void Adopt(VORTScriptExpression* parent, Owned<VORTScriptExpression>& child) {
  // Append must come before Release. In the other order, an exception from the append would leave
  // the child with no owner.
  parent->AppendChild(child.Get());
  child.Release();
}

void Adopt(VORTScriptCommand* parent, Owned<VORTScriptCommand>& child) {
  parent->AppendChild(child.Get());
  child.Release();
}

// Arguments are kept apart from child statements: conditions, command arguments and both sides of
// an assignment go here, nested statements go through AppendChild. The evaluation side has to rely
// on the order of the calls.
void AdoptArgument(VORTScriptCommand* parent, Owned<VORTScriptExpression>& argument) {
  parent->AppendArgument(argument.Get());
  argument.Release();
}

}  // namespace

VORTScriptParser::VORTScriptParser(VORTInterpreter* interpreter)
    : _interpreter(interpreter), _lexer(nullptr), _position(0), _depth(0) {
  QUILMemoryManager::TraceNew(this, "VORTScriptParser");
  // The destructor does not run for an object whose constructor raises, so the handler has to undo
  // the trace and the lexer itself. _lexer is still null if its own allocation failed, and
  // deleting null does nothing.
  try {
    _lexer = new VORTScriptLexer();
    for (const KeywordEntry& k : kKeywords) _lexer->AddKeyword(k.code, k.text);
  } catch (...) {
    QUILMemoryManager::TraceDelete(this, "VORTScriptParser");
    delete _lexer;
    throw;
  }
}

VORTScriptParser::~VORTScriptParser() {
  QUILMemoryManager::TraceDelete(this, "VORTScriptParser");
  delete _lexer;
}

// Null stands for the end of input throughout the parser, and callers test for it before they use
// the token.
VORTToken* VORTScriptParser::_Current() { return _lexer->GetToken(static_cast<int>(_position)); }

// Looks one token ahead without moving. Options and the model check need it because an identifier
// alone does not decide the construct.
VORTToken* VORTScriptParser::_Next() { return _lexer->GetToken(static_cast<int>(_position) + 1); }

// Gives false at the end of input, so loops and optional parts can test for a token without a null
// check of their own.
bool VORTScriptParser::_IsCurrent(int kind) {
  VORTToken* token = _Current();
  return token != nullptr && token->GetKind() == kind;
}

void VORTScriptParser::_RaiseAtToken(unsigned* errors, int code, VORTToken* token,
                                     const char* argument) {
  if (token == nullptr) {
    _interpreter->RaiseUnlocatedError(errors, 10091);
  } else {
    _interpreter->RaiseError(errors, code, token, argument);
  }
}

// The depth grows only when true is returned, so a caller must pair _Leave with a successful
// _Enter and skip it after a refusal. Statements and expressions share the counter: "x == ((1));"
// reaches depth 4, one for the statement and three for the nested expressions.
bool VORTScriptParser::_Enter(unsigned* errors) {
  if (_depth >= kMaximumDepth) {
    VORTToken* token = _Current();
    _RaiseAtToken(errors, 10092, token, token != nullptr ? token->GetText() : nullptr);
    return false;
  }
  ++_depth;
  return true;
}

VORTToken* VORTScriptParser::Expect(unsigned* errors, int kind) {
  VORTToken* token = _Current();
  if (token == nullptr) {
    _interpreter->RaiseUnlocatedError(errors, 10091);
    return nullptr;
  }
  // On a mismatch the position stays on the unexpected token, and the report names the kind that
  // was wanted.
  if (token->GetKind() != kind) {
    _interpreter->RaiseError(errors, 10093, token, _lexer->GetTokenName(kind));
    return nullptr;
  }
  _Advance();
  return token;
}

bool VORTScriptParser::_StartsLikeAModel() {
  // No statement starts with '<' or '#', nor with a declaration word followed by a name (an
  // assignment to a variable of that name has "==" there): an XML or native model does.
  static const char* const kDeclarationWords[] = {"block", "class", "basic-event", "gate",
                                                  "house-event", "state", "flow", "source",
                                                  "parameter", "CCF-group"};
  VORTToken* first = _Current();
  if (first == nullptr) return false;
  const char* text = first->GetText();
  if (text != nullptr && (text[0] == '<' || text[0] == '#')) return true;
  if (first->GetKind() != VORT_TOKEN_IDENTIFIER || text == nullptr) return false;
  // A file holding a single word has no next token and is treated as a script.
  VORTToken* next = _Next();
  if (next == nullptr || next->GetKind() != VORT_TOKEN_IDENTIFIER) return false;
  for (const char* word : kDeclarationWords)
    if (std::strcmp(text, word) == 0) return true;
  return false;
}

// script: statements until the end of input.
void VORTScriptParser::ParseFile(unsigned* errors, FILE* file, const char* path,
                                 VORTScriptCommand* root) {
  // The lexer's file fields and the position belong to the file being read; a script loaded by
  // another one is read in between, so both are put back on every way out.
  struct Restorer {
    // The members are initialised in this order before Open is called, so the saved state is that
    // of the outer file. Being a local object, it also restores when an exception leaves
    // ParseFile.
    VORTScriptParser* parser;
    VORTScriptLexer::FileState file;
    unsigned position;
    int depth;
    ~Restorer() {
      parser->_position = position;
      parser->_depth = depth;
      parser->_lexer->RestoreFile(file);
    }
  } restorer{this, _lexer->SaveFile(), _position, _depth};
  _lexer->Open(path, file);
  // Token positions count from 1 in a newly opened file.
  _position = 1;
  // A loaded script gets the whole nesting allowance, whatever the depth of the statement that
  // loaded it. The restorer puts the outer depth back.
  _depth = 0;
  if (_StartsLikeAModel()) {
    QUILMessage* message = _interpreter->RaiseError(errors, 13001, _Current(), nullptr);
    VORTInterpreter::AppendDetail(
        message, "this file looks like a model: a script is run here, and it loads a model with "
                 "load model");
  }
  // The result of ParseStatement can be ignored because a failure shows in the error counter,
  // which ends the loop. An empty file gives no statement and no error, and a counter that is
  // already non-zero on entry means nothing is parsed.
  while (*errors == 0 && _Current() != nullptr) {
    ParseStatement(errors, root);
    // Tokens of the finished statement are dropped, and the position is replaced by the one the
    // lexer returns. Token pointers are kept across nested parse calls elsewhere, so discarding
    // belongs here, between top-level statements, and not inside a parse function.
    _position = static_cast<unsigned>(_lexer->DiscardTokensBefore(static_cast<int>(_position)));
  }
  if (*errors != 0) _interpreter->PrintMessages();
}

// statement: block | command | assignment | if statement | while statement.
VORTScriptCommand* VORTScriptParser::ParseStatement(unsigned* errors, VORTScriptCommand* parent) {
  VORTToken* token = _Current();
  if (token == nullptr) {
    _interpreter->RaiseUnlocatedError(errors, 10091);
    return nullptr;
  }
  // Every way out after this point passes through _Leave, either in the handler or after the
  // switch. A return added inside the switch would leave the depth one too high.
  if (!_Enter(errors)) return nullptr;
  VORTScriptCommand* statement = nullptr;
  try {
    // Single-character tokens have the character itself as their kind, which is why '{' can stand
    // beside the keyword codes. An "elif" or "else" with no "if" before it falls to the default
    // case and is refused.
    switch (token->GetKind()) {
    case '{': statement = ParseBlock(errors, parent); break;
    case VORT_TOKEN_IDENTIFIER:
      statement = IsCommandWord(token->GetText()) ? ParseCommand(errors, parent)
                                                   : ParseAssignment(errors, parent);
      break;
    case kKeywordIf: statement = ParseIf(errors, parent); break;
    case kKeywordWhile: statement = ParseWhile(errors, parent); break;
    default: _interpreter->RaiseError(errors, 13001, token, nullptr); break;
    }
  } catch (...) {
    _Leave();
    throw;
  }
  _Leave();
  return statement;
}

// block: "{" statements "}".
VORTScriptCommand* VORTScriptParser::ParseBlock(unsigned* errors, VORTScriptCommand* parent) {
  // The caller has already seen "{", so the current token is not null here.
  VORTToken* first = _Current();
  Owned<VORTScriptCommand> block(new VORTScriptCommand(VORT_STATEMENT_BLOCK));
  block->SetLocation(first->GetFileName(), first->GetLine());
  _Advance();
  // The loop also stops at the end of input, and Expect then reports the missing "}". "{}" is
  // accepted and gives a block without children.
  while (*errors == 0 && _Current() != nullptr && !_IsCurrent('}')) {
    if (ParseStatement(errors, block.Get()) == nullptr) return nullptr;
  }
  if (*errors != 0 || Expect(errors, '}') == nullptr) return nullptr;
  // The plain pointer is taken first because Adopt empties the holder. Attaching comes last, so a
  // block that fails halfway is deleted and the parent never sees it. The other statement
  // functions end the same way.
  VORTScriptCommand* built = block.Get();
  Adopt(parent, block);
  return built;
}

// command: command word, then options and arguments in any order, then ";".
VORTScriptCommand* VORTScriptParser::ParseCommand(unsigned* errors, VORTScriptCommand* parent) {
  VORTToken* word = _Current();
  Owned<VORTScriptCommand> command(new VORTScriptCommand(VORT_STATEMENT_COMMAND));
  command->SetName(word->GetText());
  command->SetLocation(word->GetFileName(), word->GetLine());
  _Advance();
  // Arguments have no separator: one ends at the first token that cannot continue its expression.
  // "print a (b);" therefore has two arguments, while "print a - b;" has one, a difference.
  while (*errors == 0) {
    VORTToken* token = _Current();
    if (token == nullptr || token->GetKind() == ';') break;
    // Only an identifier can open an option, so other tokens go straight to an argument
    // expression.
    if (token->GetKind() == VORT_TOKEN_IDENTIFIER) {
      if (!ParseOptionOrArgument(errors, command.Get())) return nullptr;
    } else {
      Owned<VORTScriptExpression> argument(ParseExpression(errors));
      if (argument.Get() == nullptr) return nullptr;
      AdoptArgument(command.Get(), argument);
    }
  }
  if (*errors != 0 || Expect(errors, ';') == nullptr) return nullptr;
  VORTScriptCommand* built = command.Get();
  Adopt(parent, command);
  return built;
}

// option: identifier "=" expression; otherwise the identifier starts an argument expression.
bool VORTScriptParser::ParseOptionOrArgument(unsigned* errors, VORTScriptCommand* command) {
  VORTToken* name = _Current();
  VORTToken* next = _Next();
  // The option sign is the single "=". "a = 1" is stored as option a, while "a == 1" is an
  // argument holding an equality comparison.
  if (next != nullptr && next->GetKind() == '=') {
    _Advance();
    _Advance();
    VORTScriptExpression* value = ParseExpression(errors);
    if (value == nullptr) return false;
    // The name token is still valid after the value has been parsed, since tokens are discarded
    // only between statements of ParseFile.
    command->SetOption(name->GetText(), value);
    return true;
  }
  Owned<VORTScriptExpression> argument(ParseExpression(errors));
  if (argument.Get() == nullptr) return false;
  AdoptArgument(command, argument);
  return true;
}

// assignment: identifier "==" expression ";".
VORTScriptCommand* VORTScriptParser::ParseAssignment(unsigned* errors,
                                                     VORTScriptCommand* parent) {
  VORTToken* name = _Current();
  Owned<VORTScriptCommand> assignment(new VORTScriptCommand(VORT_STATEMENT_ASSIGNMENT));
  assignment->SetLocation(name->GetFileName(), name->GetLine());
  // The target is a VARIABLE node, unlike names inside expressions, which become IDENTIFIER nodes.
  // It is adopted first, so "x == y + 1;" gives the arguments x and then the sum.
  Owned<VORTScriptExpression> target(new VORTScriptExpression(VORT_EXPRESSION_VARIABLE));
  target->SetName(name->GetText());
  AdoptArgument(assignment.Get(), target);
  _Advance();
  // The first "==" assigns and a later one compares: "x == a == b;" assigns to x the result of
  // comparing a with b.
  if (Expect(errors, VORT_TOKEN_EQUAL) == nullptr) return nullptr;
  Owned<VORTScriptExpression> value(ParseExpression(errors));
  if (value.Get() == nullptr) return nullptr;
  AdoptArgument(assignment.Get(), value);
  if (Expect(errors, ';') == nullptr) return nullptr;
  VORTScriptCommand* built = assignment.Get();
  Adopt(parent, assignment);
  return built;
}

// if statement: "if" expression statement {"elif" expression statement} ["else" statement].
VORTScriptCommand* VORTScriptParser::ParseIf(unsigned* errors, VORTScriptCommand* parent) {
  // Builds one BRANCH child per condition, with the condition as its argument and the guarded
  // statement as its child. An "else" statement is attached directly, without a BRANCH, which is
  // what sets it apart. "if a {} elif b {} else {}" gives the children BRANCH, BRANCH, BLOCK.
  VORTToken* first = _Current();
  Owned<VORTScriptCommand> statement(new VORTScriptCommand(VORT_STATEMENT_IF));
  statement->SetLocation(first->GetFileName(), first->GetLine());
  do {
    _Advance();  // "if" or "elif"
    Owned<VORTScriptCommand> branch(new VORTScriptCommand(VORT_STATEMENT_BRANCH));
    Owned<VORTScriptExpression> condition(ParseExpression(errors));
    if (condition.Get() == nullptr) return nullptr;
    AdoptArgument(branch.Get(), condition);
    // The nested statement appends itself to the branch and reads its own "elif" and "else" first,
    // so in nested ifs an "else" belongs to the innermost one.
    if (ParseStatement(errors, branch.Get()) == nullptr) return nullptr;
    Adopt(statement.Get(), branch);
  } while (_IsCurrent(kKeywordElif));
  if (_IsCurrent(kKeywordElse)) {
    _Advance();
    if (ParseStatement(errors, statement.Get()) == nullptr) return nullptr;
  }
  VORTScriptCommand* built = statement.Get();
  Adopt(parent, statement);
  return built;
}

// while statement: "while" expression statement.
VORTScriptCommand* VORTScriptParser::ParseWhile(unsigned* errors, VORTScriptCommand* parent) {
  // The loop node has the condition as its single argument and the body as its single child. The
  // body may be any statement, not just a block.
  VORTToken* first = _Current();
  Owned<VORTScriptCommand> loop(new VORTScriptCommand(VORT_STATEMENT_WHILE));
  loop->SetLocation(first->GetFileName(), first->GetLine());
  _Advance();
  Owned<VORTScriptExpression> condition(ParseExpression(errors));
  if (condition.Get() == nullptr) return nullptr;
  AdoptArgument(loop.Get(), condition);
  if (ParseStatement(errors, loop.Get()) == nullptr) return nullptr;
  VORTScriptCommand* built = loop.Get();
  Adopt(parent, loop);
  return built;
}

// E1 expression: "'" identifier-or-path | list | conditional | E2.
VORTScriptExpression* VORTScriptParser::ParseExpression(unsigned* errors) {
  VORTToken* token = _Current();
  if (token == nullptr) {
    _interpreter->RaiseUnlocatedError(errors, 10091);
    return nullptr;
  }
  if (!_Enter(errors)) return nullptr;
  VORTScriptExpression* expression = nullptr;
  try {
    // The quoted, list and conditional forms are recognised only at the start of an expression,
    // not as operands. "1 + [2]" is refused in ParsePrimary, while "1 + ([2])" is accepted because
    // parentheses come back here.
    if (token->GetKind() == '\'') {
      _Advance();
      VORTToken* name = _Current();
      if (name == nullptr) {
        _interpreter->RaiseUnlocatedError(errors, 10091);
      } else {
        _Advance();
        // A word of the keyword table has its own token kind, so it is not accepted as a quoted
        // name. The position has already moved on, but the report still uses the name token.
        if (name->GetKind() != VORT_TOKEN_IDENTIFIER && name->GetKind() != VORT_TOKEN_PATH) {
          _interpreter->RaiseError(errors, 10093, name, "identifier");
        } else {
          expression = new VORTScriptExpression(VORT_EXPRESSION_QUOTED_IDENTIFIER);
          // The holder covers the node only while SetIdentifier may raise. After Release, the
          // pointer in expression carries it to the return.
          Owned<VORTScriptExpression> quoted(expression);
          expression->SetIdentifier(name->GetText());
          quoted.Release();
        }
      }
    } else if (token->GetKind() == '[') {
      expression = ParseList(errors);
    } else if (token->GetKind() == kKeywordIf) {
      expression = ParseConditional(errors);
    } else {
      expression = ParseDisjunction(errors);
    }
  } catch (...) {
    // The depth must go back down on an exception too, otherwise later expressions would reach the
    // limit too early.
    _Leave();
    throw;
  }
  _Leave();
  return expression;
}

// A lone operand is returned as it is, with no wrapping node. With many set, repeated operators
// fill one flat node: "1 + 2 + 3" is a SUM with three children. Without it, at most one operator
// is read and a second one is left to the caller, so "x == a - b - c;" is refused where ";" is
// expected and needs parentheses.
VORTScriptExpression* VORTScriptParser::_ParseChain(unsigned* errors, Operand operand,
                                                    int tokenKind, int expressionKind,
                                                    bool many) {
  Owned<VORTScriptExpression> first((this->*operand)(errors));
  // Release returns null when the operand failed, so this one line covers both the failure and the
  // lone operand.
  if (first.Get() == nullptr || !_IsCurrent(tokenKind)) return first.Release();
  Owned<VORTScriptExpression> node(new VORTScriptExpression(expressionKind));
  Adopt(node.Get(), first);
  do {
    _Advance();
    Owned<VORTScriptExpression> next((this->*operand)(errors));
    // Returning here deletes the node together with the operands it has already adopted.
    if (next.Get() == nullptr) return nullptr;
    Adopt(node.Get(), next);
  } while (many && _IsCurrent(tokenKind));
  return node.Release();
}

// E2: E3 {"or" E3}.
VORTScriptExpression* VORTScriptParser::ParseDisjunction(unsigned* errors) {
  // Each level passes the next tighter one as its operand, which is how precedence arises: "a or b
  // and c" becomes OR(a, AND(b, c)).
  return _ParseChain(errors, &VORTScriptParser::ParseConjunction, kKeywordOr,
                     VORT_EXPRESSION_OR, true);
}

// E3: E4 {"and" E4}.
VORTScriptExpression* VORTScriptParser::ParseConjunction(unsigned* errors) {
  return _ParseChain(errors, &VORTScriptParser::ParseNegation, kKeywordAnd,
                     VORT_EXPRESSION_AND, true);
}

// E4: ["not"] E5.
VORTScriptExpression* VORTScriptParser::ParseNegation(unsigned* errors) {
  // "not" takes a whole comparison, so "not a == b" is NOT(EQUAL(a, b)). A second "not" cannot
  // follow directly; it needs parentheses.
  if (!_IsCurrent(kKeywordNot)) return ParseComparison(errors);
  _Advance();
  Owned<VORTScriptExpression> operand(ParseComparison(errors));
  if (operand.Get() == nullptr) return nullptr;
  Owned<VORTScriptExpression> node(new VORTScriptExpression(VORT_EXPRESSION_NOT));
  Adopt(node.Get(), operand);
  return node.Release();
}

// E5: E6 [("<" | ">" | "==" | "!=" | "<=" | ">=") E6].
VORTScriptExpression* VORTScriptParser::ParseComparison(unsigned* errors) {
  Owned<VORTScriptExpression> first(ParseDifference(errors));
  if (first.Get() == nullptr) return nullptr;
  VORTToken* token = _Current();
  // -1 means that no comparison operator follows, and the first operand is then returned
  // unwrapped. This relies on expression kinds not being negative.
  int kind = -1;
  if (token != nullptr) {
    switch (token->GetKind()) {
    case '<': kind = VORT_EXPRESSION_LESS; break;
    case '>': kind = VORT_EXPRESSION_GREATER; break;
    case VORT_TOKEN_EQUAL: kind = VORT_EXPRESSION_EQUAL; break;
    case VORT_TOKEN_DIFFERENT: kind = VORT_EXPRESSION_DIFFERENT; break;
    case VORT_TOKEN_LESS_OR_EQUAL: kind = VORT_EXPRESSION_LESS_OR_EQUAL; break;
    case VORT_TOKEN_GREATER_OR_EQUAL: kind = VORT_EXPRESSION_GREATER_OR_EQUAL; break;
    default: break;
    }
  }
  if (kind < 0) return first.Release();
  // One comparison is read at most: in "a < b < c" the second "<" is left for the caller.
  _Advance();
  Owned<VORTScriptExpression> second(ParseDifference(errors));
  if (second.Get() == nullptr) return nullptr;
  Owned<VORTScriptExpression> node(new VORTScriptExpression(kind));
  Adopt(node.Get(), first);
  Adopt(node.Get(), second);
  return node.Release();
}

// E6: E7 ["-" E7].
VORTScriptExpression* VORTScriptParser::ParseDifference(unsigned* errors) {
  // "-" binds more loosely than "+", so "10 - 2 + 3" is DIFFERENCE(10, SUM(2, 3)), that is 10 - 5
  // = 5.
  return _ParseChain(errors, &VORTScriptParser::ParseSum, '-', VORT_EXPRESSION_DIFFERENCE,
                     false);
}

// E7: E8 {"+" E8}.
VORTScriptExpression* VORTScriptParser::ParseSum(unsigned* errors) {
  return _ParseChain(errors, &VORTScriptParser::ParseQuotient, '+', VORT_EXPRESSION_SUM, true);
}

// E8: E9 ["/" E9].
VORTScriptExpression* VORTScriptParser::ParseQuotient(unsigned* errors) {
  // "/" binds more loosely than "*", so "12 / 2 * 3" is QUOTIENT(12, PRODUCT(2, 3)), that is 12 /
  // 6.
  return _ParseChain(errors, &VORTScriptParser::ParseProduct, '/', VORT_EXPRESSION_QUOTIENT,
                     false);
}

// E9: E10 {"*" E10}.
VORTScriptExpression* VORTScriptParser::ParseProduct(unsigned* errors) {
  return _ParseChain(errors, &VORTScriptParser::ParseUnaryMinus, '*', VORT_EXPRESSION_PRODUCT,
                     true);
}

// E10: ["-"] primary.
VORTScriptExpression* VORTScriptParser::ParseUnaryMinus(unsigned* errors) {
  // The sign applies to the primary alone: "-a * b" is PRODUCT(OPPOSITE(a), b). Since the operand
  // is a primary, "- -a" is refused and "-(-a)" is accepted.
  if (!_IsCurrent('-')) return ParsePrimary(errors);
  _Advance();
  Owned<VORTScriptExpression> operand(ParsePrimary(errors));
  if (operand.Get() == nullptr) return nullptr;
  Owned<VORTScriptExpression> node(new VORTScriptExpression(VORT_EXPRESSION_OPPOSITE));
  Adopt(node.Get(), operand);
  return node.Release();
}

// primary: "(" expression ")" | identifier | path | integer | real | string | "false" | "true"
//        | function call.
VORTScriptExpression* VORTScriptParser::ParsePrimary(unsigned* errors) {
  VORTToken* token = _Current();
  if (token == nullptr) {
    _interpreter->RaiseUnlocatedError(errors, 10091);
    return nullptr;
  }
  int kind = token->GetKind();
  if (kind == '(') {
    _Advance();
    // Parentheses leave no node of their own, but going back through ParseExpression costs one
    // level of depth.
    Owned<VORTScriptExpression> inner(ParseExpression(errors));
    if (inner.Get() == nullptr || Expect(errors, ')') == nullptr) return nullptr;
    return inner.Release();
  }
  int functionKind = FunctionKind(kind);
  if (functionKind >= 0) {
    _Advance();
    // The word is already consumed, and its token goes along for the identifier name or for the
    // location of an argument count error.
    return ParseFunctionCall(errors, functionKind, token);
  }
  switch (kind) {
  case VORT_TOKEN_IDENTIFIER:
  case VORT_TOKEN_PATH:
  case VORT_TOKEN_INTEGER:
  case VORT_TOKEN_REAL:
  case VORT_TOKEN_STRING:
  case kKeywordFalse:
  case kKeywordTrue: return _ParseLiteral(errors, token);
  default: _interpreter->RaiseError(errors, 10092, token, token->GetText()); return nullptr;
  }
}

VORTScriptExpression* VORTScriptParser::_ParseLiteral(unsigned* errors, VORTToken* token) {
  int kind = token->GetKind();
  const char* text = token->GetText();
  int value = 0;
  if (kind == VORT_TOKEN_INTEGER) {
    // atoi is undefined beyond the int range: such a literal is refused at its token.
    long long n = 0;
    // The bound is tested after each digit, so n is at most INT_MAX before the next step and
    // cannot overflow long long. With a 32-bit int, 2147483647 passes and 2147483648 is refused at
    // its last digit. A minus sign is a separate token, so the bound concerns the digits alone.
    for (const char* p = text; *p != '\0'; ++p) {
      n = n * 10 + (*p - '0');
      if (n > INT_MAX) {
        _interpreter->RaiseError(errors, 10092, token, text);
        return nullptr;
      }
    }
    value = static_cast<int>(n);
  }
  // BOOLEAN is the starting value because the two remaining kinds, "false" and "true", have no
  // case in the switch.
  int expressionKind = VORT_EXPRESSION_BOOLEAN;
  switch (kind) {
  case VORT_TOKEN_IDENTIFIER:
  case VORT_TOKEN_PATH: expressionKind = VORT_EXPRESSION_IDENTIFIER; break;
  case VORT_TOKEN_INTEGER: expressionKind = VORT_EXPRESSION_INTEGER; break;
  case VORT_TOKEN_REAL: expressionKind = VORT_EXPRESSION_REAL; break;
  case VORT_TOKEN_STRING: expressionKind = VORT_EXPRESSION_STRING; break;
  default: break;
  }
  Owned<VORTScriptExpression> literal(new VORTScriptExpression(expressionKind));
  QUILManagedValue* held = literal->GetValue();
  // The argument type selects the overload of Set, and so the type of the stored value: int,
  // double, text or bool.
  switch (expressionKind) {
  case VORT_EXPRESSION_IDENTIFIER: literal->SetIdentifier(text); break;
  case VORT_EXPRESSION_INTEGER: held->Set(value); break;
  case VORT_EXPRESSION_REAL: held->Set(std::atof(text)); break;
  case VORT_EXPRESSION_STRING: held->Set(text); break;
  default: held->Set(kind == kKeywordTrue); break;
  }
  // The position moves only once the literal is complete, so callers must not advance over it
  // themselves.
  _Advance();
  return literal.Release();
}

// function call: function word "(" expression {"," expression} ")"; without "(" the word is an
// identifier, so a variable may be named like a function.
VORTScriptExpression* VORTScriptParser::ParseFunctionCall(unsigned* errors, int kind,
                                                          VORTToken* word) {
  if (!_IsCurrent('(')) {
    VORTScriptExpression* identifier = new VORTScriptExpression(VORT_EXPRESSION_IDENTIFIER);
    Owned<VORTScriptExpression> held(identifier);
    identifier->SetIdentifier(word->GetText());
    return held.Release();
  }
  _Advance();
  Owned<VORTScriptExpression> call(new VORTScriptExpression(kind));
  // At least one argument is needed: in "min()" the expression parser meets ")" and refuses it.
  for (;;) {
    Owned<VORTScriptExpression> argument(ParseExpression(errors));
    if (argument.Get() == nullptr) return nullptr;
    Adopt(call.Get(), argument);
    if (!_IsCurrent(',')) break;
    _Advance();
  }
  if (Expect(errors, ')') == nullptr) return nullptr;
  // The count is checked once the closing parenthesis has been read, and the error is placed at
  // the function word rather than at the end of the call.
  if (!VORTScriptExpression::CheckNumberOfChildren(kind, call->GetNumberOfChildren())) {
    _interpreter->RaiseError(errors, 10094, word, nullptr);
    return nullptr;
  }
  return call.Release();
}

// list: "[" "]" | "[" expression {"," expression} "]".
VORTScriptExpression* VORTScriptParser::ParseList(unsigned* errors) {
  _Advance();
  Owned<VORTScriptExpression> list(new VORTScriptExpression(VORT_EXPRESSION_LIST));
  // The empty list is handled first because the loop below requires an item. For the same reason
  // "[1,]" is refused: an expression must follow the comma.
  if (_IsCurrent(']')) {
    _Advance();
    return list.Release();
  }
  for (;;) {
    Owned<VORTScriptExpression> item(ParseExpression(errors));
    if (item.Get() == nullptr) return nullptr;
    Adopt(list.Get(), item);
    if (!_IsCurrent(',')) break;
    _Advance();
  }
  if (Expect(errors, ']') == nullptr) return nullptr;
  return list.Release();
}

// conditional: "if" expression expression {"elif" expression expression} ["else" expression].
VORTScriptExpression* VORTScriptParser::ParseConditional(unsigned* errors) {
  // The tree has the shape of the if statement: "if a 1 elif b 2 else 3" gives BRANCH(a, 1),
  // BRANCH(b, 2) and a bare 3.
  Owned<VORTScriptExpression> conditional(
      new VORTScriptExpression(VORT_EXPRESSION_CONDITIONAL));
  do {
    _Advance();  // "if" or "elif"
    Owned<VORTScriptExpression> branch(new VORTScriptExpression(VORT_EXPRESSION_BRANCH));
    // The first pass reads the condition and the second the value, with nothing between them. A
    // value starting with "-" is therefore taken into the condition: "if a -1 else 2" reads a - 1
    // and then finds no value, so it has to be written "if a (-1) else 2".
    for (int i = 0; i < 2; ++i) {
      Owned<VORTScriptExpression> part(ParseExpression(errors));
      if (part.Get() == nullptr) return nullptr;
      Adopt(branch.Get(), part);
    }
    Adopt(conditional.Get(), branch);
  } while (_IsCurrent(kKeywordElif));
  if (_IsCurrent(kKeywordElse)) {
    _Advance();
    Owned<VORTScriptExpression> otherwise(ParseExpression(errors));
    if (otherwise.Get() == nullptr) return nullptr;
    Adopt(conditional.Get(), otherwise);
  }
  return conditional.Release();
}
