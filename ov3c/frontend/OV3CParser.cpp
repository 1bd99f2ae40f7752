// OV3CParser: hand-written predictive parser of the Orvane grammar. Each construct builds its
// node when it is complete, stamped with the loader's file and line at that moment, so a node
// carries the line of its last token, or of the token after it when that token had to be read
// to decide. Lists and chains of "or", "and", "+", "*" are loops, not recursion; nesting is
// bounded by a count of the symbols an LR stack would hold (at most 10,000) and by a budget of
// native stack, so a deep input ends with "memory exhausted" instead of a stack overflow.
#include "ov3c/frontend/OV3CParser.h"

#include <cstdint>
#include <vector>

#include "ov3c/frontend/OV3CLexer.h"
#include "ov3c/frontend/OV3CLoader.h"
#include "ov3c/frontend/OV3CToken.h"
#include "ov3c/frontend/UTASTFactory.h"
#include "ov3c/frontend/UTASTNode.h"

namespace {

// Parser stack bound: entries of the equivalent LR stack.
const int kStackLimit = 10000;
// Native stack the recursion may use; well inside the usual 8 MB main-thread stack, with
// room left for the sanitizers' larger frames.
const std::uintptr_t kNativeStackBudget = 3u * 1024u * 1024u;

// The first failure recorded is kept, because SyntaxError() and Exhausted() both return at once
// when one is already set. Run() treats the two differently: after SYNTAX the remaining tokens are
// still read, after EXHAUSTED parsing ends on the spot.
enum Failure { NONE = 0, SYNTAX = 1, EXHAUSTED = 2 };

// One-token-lookahead parser for a single Run(). Failure is a sticky flag, not an exception: a
// method that fails sets m_Failure and returns nullptr, and its callers test Failed() before using
// a result or building a node. A null result alone proves nothing, since optional constructs such
// as attributes, arguments and clause lists also return nullptr when absent. Nodes built before a
// failure are just dropped; the class never frees any.
class Parser {
public:
  // Dereferences the loader's factory at once, so the loader must already have one;
  // OV3CParser_parse() checks this before constructing the parser. The loader is held by reference
  // and must outlive the parser.
  explicit Parser(OV3CLoader& loader)
      : m_Loader(loader), m_Factory(*loader.GetASTFactory()), m_Token(0), m_Value(nullptr),
        m_HasToken(false), m_Failure(NONE), m_Depth(0), m_StackBase(0) {}

  int Run() {
    // The address of this local marks the start of the native stack in use. Enter() measures its
    // own distance from it, so it has to be taken before any parsing call is made.
    char marker = 0;
    m_StackBase = reinterpret_cast<std::uintptr_t>(&marker);
    ParseModel();
    if (m_Failure == EXHAUSTED) return 2;
    if (m_Failure == SYNTAX) {
      // Recovery: the rest of the input is read and dropped; lexical errors are still reported.
      while (Peek() != OV3C_TOKEN_END_OF_INPUT) Consume();
    }
    // Also reached after a syntax error, so 0 does not mean the input was accepted; the error is
    // known through the loader's RaiseParseError().
    return 0;
  }

private:
  // Reads a token from the lexer only when none is pending, so repeated calls return the same
  // token. The read is also what moves the loader's line on, and it overwrites m_Value. The lexer
  // is handed nothing but the slot for the value, so its input has to be chosen before Run().
  int Peek() {
    if (!m_HasToken) {
      m_Token = OV3CLexer_lex(&m_Value);
      m_HasToken = true;
    }
    return m_Token;
  }
  // Only marks the token as used; the next one is not lexed until the following Peek(). That delay
  // lets a node built right after Consume() still get the line of the token just taken, and keeps
  // m_Value unchanged until then. The end-of-input token is never consumed, so the lexer is not
  // called again past it.
  void Consume() { m_HasToken = false; }
  bool Accept(int kind) {
    if (Peek() != kind) return false;
    Consume();
    return true;
  }
  // On a mismatch the offending token stays pending, so the recovery loop in Run() starts from it.
  bool Expect(int kind) {
    if (Peek() == kind) {
      Consume();
      return true;
    }
    SyntaxError();
    return false;
  }
  // Reports at most one syntax error per run. m_Failure is set before the check for a stopped
  // lexer, so parsing unwinds even when no message is raised here.
  void SyntaxError() {
    if (m_Failure != NONE) return;
    m_Failure = SYNTAX;
    // An input cut short by a NUL byte has told its own error at its place.
    if (OV3CLexer_stopped()) return;
    OV3CParser_error(&m_Loader, "syntax error");
  }
  // Does nothing when a failure is already recorded, so an input that had a syntax error is not
  // also reported as exhausted.
  void Exhausted() {
    if (m_Failure != NONE) return;
    m_Failure = EXHAUSTED;
    OV3CParser_error(&m_Loader, "memory exhausted");
  }
  bool Failed() const { return m_Failure != NONE; }

  // Accounts for weight stack entries held while a nested construct is parsed.
  bool Enter(int weight) {
    // The weight is added before the test, and a failed Enter() does not take it back. Callers
    // then return without Leave(), which does no harm because the failure stops all further
    // parsing and m_Depth is not read again.
    m_Depth += weight;
    char marker = 0;
    std::uintptr_t here = reinterpret_cast<std::uintptr_t>(&marker);
    // The larger address minus the smaller, so the measure works whichever way the stack grows and
    // the unsigned subtraction cannot wrap.
    std::uintptr_t used = m_StackBase > here ? m_StackBase - here : here - m_StackBase;
    // Both bounds are needed. One "(" adds a single counted entry but passes through the whole
    // chain from ParseExpression() down to ParsePrimary(). With 3,145,728 bytes for 10,000
    // entries, nesting that uses more than about 314 bytes per entry meets the native budget
    // first. A depth of exactly 10,000 still passes.
    if (m_Depth > kStackLimit || used > kNativeStackBudget) {
      Exhausted();
      return false;
    }
    return true;
  }
  void Leave(int weight) { m_Depth -= weight; }

  // All nodes are made here. File and line are read from the loader at the moment of the call, so
  // moving a New() across a Peek() can change the line a node carries. The code number is the
  // node's kind; the chain loops such as ParseDisjunction() read it back through GetCode().
  UTASTNode* New(int code, const char* text = nullptr, UTASTNode* a = nullptr,
                 UTASTNode* b = nullptr, UTASTNode* c = nullptr, UTASTNode* d = nullptr) {
    return m_Factory.NewNode(code, m_Loader.GetCurrentFileName(), m_Loader.GetLineNumber(), text,
                             a, b, c, d);
  }

  // "owner" and "main" can start a path but not end one; ParsePathIdentifier() enforces that
  // second half.
  static bool IsPathStart(int t) {
    return t == OV3C_TOKEN_IDENTIFIER || t == OV3C_TOKEN_OWNER || t == OV3C_TOKEN_MAIN;
  }
  // A path counts as a type start because a type may be named by a path, so a plain identifier is
  // enough to begin a variable declaration.
  static bool IsTypeStart(int t) {
    return t == OV3C_TOKEN_BOOLEAN || t == OV3C_TOKEN_INTEGER_TYPE ||
           t == OV3C_TOKEN_REAL_TYPE || t == OV3C_TOKEN_SYMBOL || IsPathStart(t);
  }
  // Decides whether a clause list goes on. Class, transition and assertion keywords are absent: a
  // class cannot nest inside another construct, and ParseClauses() tests the other two itself
  // because records do not take them.
  static bool IsDeclarationClauseStart(int t) {
    switch (t) {
      case OV3C_TOKEN_VIRTUAL: case OV3C_TOKEN_STATE: case OV3C_TOKEN_PARAMETER:
      case OV3C_TOKEN_EVENT: case OV3C_TOKEN_OBSERVER: case OV3C_TOKEN_EXTENDS:
      case OV3C_TOKEN_EMBEDS: case OV3C_TOKEN_CLONES: case OV3C_TOKEN_BLOCK:
        return true;
      default:
        return IsTypeStart(t);
    }
  }
  // Decides whether an instruction list goes on. It has to agree with the cases of
  // ParseInstructionBody(): a start missing here would end lists early, and an extra one would
  // turn a valid end of list into a syntax error.
  static bool IsInstructionStart(int t) {
    return t == OV3C_TOKEN_IF || t == OV3C_TOKEN_LEFT_BRACE || t == OV3C_TOKEN_SWITCH ||
           t == OV3C_TOKEN_SKIP || IsPathStart(t);
  }

  // model: declarations | error;  declarations: (nothing) | declarations declaration
  void ParseModel() {
    // The root is created after the first complete declaration and only when the factory has none.
    // An empty input therefore leaves the factory's root as it was, and a root that already exists
    // receives the new declarations as further children.
    while (Peek() != OV3C_TOKEN_END_OF_INPUT) {
      UTASTNode* declaration = ParseDeclaration();
      if (Failed()) return;
      UTASTNode* root = m_Factory.GetRootNode();
      if (!root) {
        root = New(0);
        m_Factory.SetRootNode(root);
      }
      root->AppendChild(declaration);
    }
  }

  // declaration: include_declaration | extern_parameter_declaration | domain_declaration |
  //   record_declaration | function_declaration | operator_declaration | class_declaration |
  //   block_declaration
  UTASTNode* ParseDeclaration() {
    switch (Peek()) {
      case OV3C_TOKEN_INCLUDE: {
        // include_declaration: "include" string
        Consume();
        UTASTNode* name = ParseString();
        if (Failed()) return nullptr;
        // No ";" follows an include, so nothing beyond the string has been read and the node
        // carries the string's line. The declaration is only recorded as a node; no other input is
        // opened here.
        return New(1, nullptr, name);
      }
      case OV3C_TOKEN_PARAMETER: {
        // extern_parameter_declaration: "parameter" type path_identifier "=" expression ";"
        UTASTNode* node = ParseValueDeclaration(2, 5);
        // Only a parameter at the top level is registered as extern. The same syntax inside a
        // class, block or record gives node 16 in ParseDeclarationClause() and is not passed to
        // this call.
        if (node) m_Loader.InsertExternParameterNode(node);
        return node;
      }
      case OV3C_TOKEN_DOMAIN: return ParseDomain();
      case OV3C_TOKEN_RECORD: {
        // record_declaration: "record" path_identifier declaration_clauses "end"
        Consume();
        UTASTNode* name = ParsePathIdentifier();
        if (Failed()) return nullptr;
        // The 3 stands for the entries already held: the preceding declarations, "record" and the
        // name. ParseClauses() adds one for the list itself.
        UTASTNode* clauses = ParseClauses(false, 3);
        if (Failed() || !Expect(OV3C_TOKEN_END)) return nullptr;
        UTASTNode* node = New(3, nullptr, name, clauses);
        m_Loader.InsertRecordNode(node);
        return node;
      }
      case OV3C_TOKEN_FUNCTION: {
        // function_declaration: "function" path_identifier "(" arguments ")" instructions "end"
        Consume();
        UTASTNode* name = ParsePathIdentifier();
        if (Failed() || !Expect(OV3C_TOKEN_LEFT_PARENTHESIS)) return nullptr;
        UTASTNode* arguments = ParseArguments();
        if (Failed() || !Expect(OV3C_TOKEN_RIGHT_PARENTHESIS)) return nullptr;
        UTASTNode* body = nullptr;
        // The body is optional, but ParseInstructionList() demands at least one instruction, so
        // the start is tested first. Without the test a function with nothing before "end" would
        // be a syntax error. The weight 6 counts the preceding declarations, "function", the name,
        // "(", the arguments and ")".
        if (IsInstructionStart(Peek())) body = ParseInstructionList(6);
        if (Failed() || !Expect(OV3C_TOKEN_END)) return nullptr;
        UTASTNode* node = New(4, nullptr, name, arguments, body);
        m_Loader.InsertFunctionNode(node);
        return node;
      }
      case OV3C_TOKEN_OPERATOR: {
        // operator_declaration: "operator" type path_identifier "(" arguments ")" expression "end"
        Consume();
        UTASTNode* type = ParseType();
        if (Failed()) return nullptr;
        UTASTNode* name = ParsePathIdentifier();
        if (Failed() || !Expect(OV3C_TOKEN_LEFT_PARENTHESIS)) return nullptr;
        UTASTNode* arguments = ParseArguments();
        if (Failed() || !Expect(OV3C_TOKEN_RIGHT_PARENTHESIS)) return nullptr;
        // Unlike a function body, the expression is required. Its weight is one more than a
        // function's because the result type is also held: declarations, "operator", type, name,
        // "(", arguments and ")" make 7.
        UTASTNode* expression = ParseExpression(7);
        if (Failed() || !Expect(OV3C_TOKEN_END)) return nullptr;
        UTASTNode* node = New(5, nullptr, type, name, arguments, expression);
        m_Loader.InsertOperatorNode(node);
        return node;
      }
      case OV3C_TOKEN_BLOCK:
      case OV3C_TOKEN_CLASS:
        return ParseBlock(1);
      default:
        SyntaxError();
        return nullptr;
    }
  }

  // domain_declaration: "domain" path_identifier "{" domain_symbol_list "}"
  // domain_symbol_list: identifier | domain_symbol_list "," identifier
  UTASTNode* ParseDomain() {
    Consume();
    UTASTNode* name = ParsePathIdentifier();
    if (Failed() || !Expect(OV3C_TOKEN_LEFT_BRACE)) return nullptr;
    UTASTNode* symbols = nullptr;
    // At least one symbol is required, and a comma must be followed by another, so both "{}" and
    // "{a,}" are syntax errors.
    do {
      UTASTNode* symbol = ParseIdentifier();
      if (Failed()) return nullptr;
      if (!symbols) symbols = New(9, nullptr, symbol);
      else symbols->AppendChild(symbol);
      // Each value is handed to the loader as soon as it is read, before the domain node exists.
      // If a later symbol is malformed, the earlier ones have been saved although
      // InsertDomainNode() is never reached.
      m_Loader.SaveDomainValue(symbol->GetText() ? symbol->GetText()->ToCString() : nullptr);
    } while (Accept(OV3C_TOKEN_COMMA));
    if (!Expect(OV3C_TOKEN_RIGHT_BRACE)) return nullptr;
    UTASTNode* node = New(8, nullptr, name, symbols);
    m_Loader.InsertDomainNode(node);
    return node;
  }

  // block_declaration: "block" path_identifier element_clauses "end"
  // class_declaration: "class" path_identifier element_clauses "end"
  UTASTNode* ParseBlock(int weight) {
    // The kind has to be noted before Consume(); a later Peek() would return the token after the
    // keyword.
    bool isBlock = Peek() == OV3C_TOKEN_BLOCK;
    Consume();
    // A block can contain blocks, so this is one of the places where recursion is checked. The
    // entries are released only on the success path, since a failure ends the parse anyway.
    if (!Enter(weight)) return nullptr;
    UTASTNode* name = ParsePathIdentifier();
    if (Failed()) return nullptr;
    UTASTNode* clauses = ParseClauses(true, 3);
    if (Failed() || !Expect(OV3C_TOKEN_END)) return nullptr;
    Leave(weight);
    UTASTNode* node = New(isBlock ? 6 : 7, nullptr, name, clauses);
    // Registration happens after "end", so nested blocks reach the loader before the block or
    // class that contains them.
    if (isBlock) m_Loader.InsertBlockNode(node);
    else m_Loader.InsertClassNode(node);
    return node;
  }

  // element_clauses: (nothing) | element_clause_list (node 12), with element_clause:
  //   declaration_clause | transition_clause | assertion_clause;
  // declaration_clauses: (nothing) | declaration_clause_list (node 13).
  UTASTNode* ParseClauses(bool elements, int weight) {
    UTASTNode* list = nullptr;
    for (;;) {
      // The token that ends the list is left pending, and the caller's Expect() judges it. An
      // unknown word in a record or class is therefore reported as a missing "end". The weight
      // passed in is not yet part of m_Depth; it travels down as a parameter until an Enter() adds
      // it.
      int t = Peek();
      UTASTNode* clause;
      if (elements && t == OV3C_TOKEN_TRANSITION) clause = ParseTransitionClause(weight + 1);
      else if (elements && t == OV3C_TOKEN_ASSERTION) clause = ParseAssertionClause(weight + 1);
      else if (IsDeclarationClauseStart(t)) clause = ParseDeclarationClause(weight + 1);
      else break;
      if (Failed()) return nullptr;
      if (!list) list = New(elements ? 12 : 13, nullptr, clause);
      else list->AppendChild(clause);
    }
    return list;
  }

  // declaration_clause: variable_declaration | state_declaration | parameter_declaration |
  //   event_declaration | observer_quantity | extends_declaration | embeds_declaration |
  //   clones_declaration | block_declaration
  UTASTNode* ParseDeclarationClause(int weight) {
    switch (Peek()) {
      case OV3C_TOKEN_VIRTUAL: {
        // variable_declaration: "virtual" type path_identifier ";"
        Consume();
        UTASTNode* type = ParseType();
        if (Failed()) return nullptr;
        UTASTNode* name = ParsePathIdentifier();
        if (Failed() || !Expect(OV3C_TOKEN_SEMICOLON)) return nullptr;
        return New(25, nullptr, type, name);
      }
      case OV3C_TOKEN_STATE:
        // state_declaration: "state" type path_identifier_list attributes ";"
        Consume();
        // One more entry than a plain variable, for the keyword "state" that precedes the type.
        return ParseVariable(15, weight + 1);
      case OV3C_TOKEN_PARAMETER:
        // parameter_declaration: "parameter" type path_identifier "=" expression ";"
        return ParseValueDeclaration(16, weight + 4);
      case OV3C_TOKEN_OBSERVER:
        // observer_quantity: "observer" type path_identifier "=" expression ";"
        return ParseValueDeclaration(18, weight + 4);
      case OV3C_TOKEN_EVENT: {
        // event_declaration: "event" path_identifier_list attributes ";"
        Consume();
        UTASTNode* names = ParsePathIdentifierList();
        if (Failed()) return nullptr;
        // The added 2 covers "event" and the list of names. The sums in the cases below follow the
        // same pattern: 3 for "extends", "virtual" and the name, and 4 for "clones", "virtual",
        // the name and the alias. The optional "virtual" is counted whether or not it was written.
        UTASTNode* attributes = ParseAttributes(weight + 2);
        if (Failed() || !Expect(OV3C_TOKEN_SEMICOLON)) return nullptr;
        return New(17, nullptr, names, attributes);
      }
      case OV3C_TOKEN_EXTENDS: {
        // extends_declaration: "extends" ["virtual"] path_identifier attributes ";"
        Consume();
        bool isVirtual = Accept(OV3C_TOKEN_VIRTUAL);
        UTASTNode* name = ParsePathIdentifier();
        if (Failed()) return nullptr;
        UTASTNode* attributes = ParseAttributes(weight + 3);
        if (Failed() || !Expect(OV3C_TOKEN_SEMICOLON)) return nullptr;
        return New(isVirtual ? 20 : 19, nullptr, name, attributes);
      }
      case OV3C_TOKEN_EMBEDS: {
        // embeds_declaration: "embeds" ["virtual"] path_identifier alias ";"
        Consume();
        bool isVirtual = Accept(OV3C_TOKEN_VIRTUAL);
        UTASTNode* name = ParsePathIdentifier();
        if (Failed()) return nullptr;
        UTASTNode* alias = ParseAlias();
        if (Failed() || !Expect(OV3C_TOKEN_SEMICOLON)) return nullptr;
        return New(isVirtual ? 22 : 21, nullptr, name, alias);
      }
      case OV3C_TOKEN_CLONES: {
        // clones_declaration: "clones" ["virtual"] path_identifier alias attributes ";"
        Consume();
        bool isVirtual = Accept(OV3C_TOKEN_VIRTUAL);
        UTASTNode* name = ParsePathIdentifier();
        if (Failed()) return nullptr;
        UTASTNode* alias = ParseAlias();
        if (Failed()) return nullptr;
        UTASTNode* attributes = ParseAttributes(weight + 4);
        if (Failed() || !Expect(OV3C_TOKEN_SEMICOLON)) return nullptr;
        return New(isVirtual ? 24 : 23, nullptr, name, alias, attributes);
      }
      case OV3C_TOKEN_BLOCK:
        return ParseBlock(weight);
      default:
        // variable_declaration: type path_identifier_list attributes ";"
        return ParseVariable(14, weight);
    }
  }

  // type path_identifier_list attributes ";" => node 14 or 15
  UTASTNode* ParseVariable(int code, int weight) {
    UTASTNode* type = ParseType();
    if (Failed()) return nullptr;
    UTASTNode* names = ParsePathIdentifierList();
    if (Failed()) return nullptr;
    UTASTNode* attributes = ParseAttributes(weight + 2);
    if (Failed() || !Expect(OV3C_TOKEN_SEMICOLON)) return nullptr;
    return New(code, nullptr, type, names, attributes);
  }

  // keyword type path_identifier "=" expression ";" => node 2, 16 or 18
  UTASTNode* ParseValueDeclaration(int code, int weight) {
    // The caller has only peeked at the keyword, so it is consumed here, whereas ParseVariable()
    // expects its caller to have consumed "state" already. Mixing up the two conventions would
    // lose a token or read the keyword as a type.
    Consume();
    UTASTNode* type = ParseType();
    if (Failed()) return nullptr;
    UTASTNode* name = ParsePathIdentifier();
    if (Failed() || !Expect(OV3C_TOKEN_EQUAL)) return nullptr;
    UTASTNode* value = ParseExpression(weight);
    if (Failed() || !Expect(OV3C_TOKEN_SEMICOLON)) return nullptr;
    return New(code, nullptr, type, name, value);
  }

  // alias: "as" identifier
  UTASTNode* ParseAlias() {
    // The alias is mandatory wherever this is called; "embeds" or "clones" without "as" is a
    // syntax error.
    if (!Expect(OV3C_TOKEN_AS)) return nullptr;
    UTASTNode* identifier = ParseIdentifier();
    if (Failed()) return nullptr;
    return New(83, nullptr, identifier);
  }

  // attributes: (nothing) | "(" attribute_list ")"
  // attribute: ["virtual"] path_identifier "=" expression
  UTASTNode* ParseAttributes(int weight) {
    // A missing "(" means there are no attributes and yields nullptr without a failure. Once "("
    // is taken at least one attribute is needed, so "()" is rejected.
    if (!Accept(OV3C_TOKEN_LEFT_PARENTHESIS)) return nullptr;
    UTASTNode* list = nullptr;
    do {
      bool isVirtual = Accept(OV3C_TOKEN_VIRTUAL);
      UTASTNode* name = ParsePathIdentifier();
      if (Failed() || !Expect(OV3C_TOKEN_EQUAL)) return nullptr;
      // Adds four entries for "(", the optional "virtual", the name and "=".
      UTASTNode* value = ParseExpression(weight + 4);
      if (Failed()) return nullptr;
      UTASTNode* attribute = New(isVirtual ? 55 : 54, nullptr, name, value);
      if (!list) list = New(53, nullptr, attribute);
      else list->AppendChild(attribute);
    } while (Accept(OV3C_TOKEN_COMMA));
    if (!Expect(OV3C_TOKEN_RIGHT_PARENTHESIS)) return nullptr;
    return list;
  }

  // type: "Boolean" | "Integer" | "Real" | "Symbol" | path_identifier
  UTASTNode* ParseType() {
    int code;
    switch (Peek()) {
      case OV3C_TOKEN_BOOLEAN: code = 48; break;
      case OV3C_TOKEN_INTEGER_TYPE: code = 49; break;
      case OV3C_TOKEN_REAL_TYPE: code = 50; break;
      case OV3C_TOKEN_SYMBOL: code = 51; break;
      default: {
        if (!IsPathStart(Peek())) {
          SyntaxError();
          return nullptr;
        }
        // The path node 85 is wrapped in node 52, so a named type can be told from a plain path by
        // its code. The built-in types have no child at all.
        UTASTNode* name = ParsePathIdentifier();
        if (Failed()) return nullptr;
        return New(52, nullptr, name);
      }
    }
    // Consuming before New() keeps the keyword's own line, because the next token has not been
    // lexed yet.
    Consume();
    return New(code);
  }

  // arguments: (nothing) | argument_list;  argument: type identifier
  UTASTNode* ParseArguments() {
    // Looks for ")" because an empty list has no token of its own. nullptr means no arguments here
    // but failure further down, so callers ask Failed() before expecting ")".
    if (Peek() == OV3C_TOKEN_RIGHT_PARENTHESIS) return nullptr;
    UTASTNode* list = nullptr;
    do {
      UTASTNode* type = ParseType();
      if (Failed()) return nullptr;
      UTASTNode* identifier = ParseIdentifier();
      if (Failed()) return nullptr;
      UTASTNode* argument = New(11, nullptr, type, identifier);
      if (!list) list = New(10, nullptr, argument);
      else list->AppendChild(argument);
    } while (Accept(OV3C_TOKEN_COMMA));
    return list;
  }

  // transition_clause: "transition" transition_list
  // transition_item: hide_declaration | labelled_transition
  // An identifier after a transition item always starts another labelled transition.
  UTASTNode* ParseTransitionClause(int weight) {
    // The list takes in all items that follow, so a clause starting with an identifier cannot come
    // after it. "Boolean b;" ends the list and becomes a declaration, but "T b;" is read as a
    // label "T" and fails because ":" is missing.
    Consume();
    UTASTNode* list = nullptr;
    do {
      UTASTNode* item;
      if (Accept(OV3C_TOKEN_HIDE)) {
        // hide_declaration: "hide" path_identifier_list optional_semicolon
        UTASTNode* names = ParsePathIdentifierList();
        if (Failed()) return nullptr;
        // The optional ";" is kept as a node 95 of its own, so the tree records whether it was
        // written.
        UTASTNode* semicolon = Accept(OV3C_TOKEN_SEMICOLON) ? New(95) : nullptr;
        item = New(27, nullptr, names, semicolon);
      } else {
        // labelled_transition: path_identifier ":" individual_transition_list optional_semicolon
        UTASTNode* label = ParsePathIdentifier();
        if (Failed() || !Expect(OV3C_TOKEN_COLON)) return nullptr;
        // An action ends with its own ";", which ParseInstruction() takes. In "t: g -> skip;" the
        // semicolon belongs to "skip", and only a second one would give a node 95; in "t: !e;" the
        // single semicolon gives it.
        UTASTNode* alternatives = ParseAlternatives(weight + 3);
        if (Failed()) return nullptr;
        UTASTNode* semicolon = Accept(OV3C_TOKEN_SEMICOLON) ? New(95) : nullptr;
        item = New(28, nullptr, label, alternatives, semicolon);
      }
      if (!list) list = New(26, nullptr, item);
      else list->AppendChild(item);
    } while (Peek() == OV3C_TOKEN_HIDE || IsPathStart(Peek()));
    return list;
  }

  // individual_transition_list: synchronized_event_list ("|" synchronized_event_list)*
  // synchronized_event_list: synchronized_item ("&" synchronized_item)*
  // synchronized_item: "!" path_identifier | "?" path_identifier | expression "->" instruction
  UTASTNode* ParseAlternatives(int weight) {
    // Two nested loops make "&" bind tighter than "|". "!a & ?b | !c" gives 29(30(31, 32),
    // 30(31)). A single item still gets both list levels, so consumers find the same shape in each
    // case.
    UTASTNode* alternatives = nullptr;
    do {
      UTASTNode* members = nullptr;
      do {
        UTASTNode* item;
        if (Peek() == OV3C_TOKEN_BANG || Peek() == OV3C_TOKEN_QUESTION) {
          // Noted before Consume(), which would make the next Peek() return the name instead of
          // the sign.
          bool optional = Peek() == OV3C_TOKEN_QUESTION;
          Consume();
          UTASTNode* name = ParsePathIdentifier();
          if (Failed()) return nullptr;
          item = New(optional ? 32 : 31, nullptr, name);
        } else {
          // A guard is a full expression, so anything other than "!" or "?" is tried as one and a
          // bad token is reported from inside ParseExpression().
          UTASTNode* guard = ParseExpression(weight + 2);
          if (Failed() || !Expect(OV3C_TOKEN_ARROW)) return nullptr;
          UTASTNode* action = ParseInstruction(weight + 4);
          if (Failed()) return nullptr;
          item = New(33, nullptr, guard, action);
        }
        if (!members) members = New(30, nullptr, item);
        else members->AppendChild(item);
      } while (Accept(OV3C_TOKEN_AMPERSAND));
      if (!alternatives) alternatives = New(29, nullptr, members);
      else alternatives->AppendChild(members);
    } while (Accept(OV3C_TOKEN_BAR));
    return alternatives;
  }

  // assertion_clause: "assertion" instruction_list
  UTASTNode* ParseAssertionClause(int weight) {
    Consume();
    // The list continues while an instruction can start, which includes identifiers. As with
    // transitions, a following "T b;" is taken as an instruction on "T" and fails, while "Boolean
    // b;" ends the assertion.
    UTASTNode* instructions = ParseInstructionList(weight + 1);
    if (Failed()) return nullptr;
    return New(34, nullptr, instructions);
  }

  // instruction_list: instruction | instruction_list instruction
  UTASTNode* ParseInstructionList(int weight) {
    UTASTNode* list = nullptr;
    // At least one instruction is required, so "{ }" is a syntax error. ParseDeclaration() tests
    // for a start itself to allow an empty function body.
    do {
      UTASTNode* instruction = ParseInstruction(weight + 1);
      if (Failed()) return nullptr;
      if (!list) list = New(35, nullptr, instruction);
      else list->AppendChild(instruction);
    } while (IsInstructionStart(Peek()));
    return list;
  }

  // instruction: "if" expression "then" instruction ["else" instruction] (an "else" belongs to
  //   the nearest "if") | "{" instruction_list "}" | switch_instruction | "skip" ";" |
  //   path_identifier (":=" expression | ":=:" path_identifier | "(" call_arguments ")") ";"
  UTASTNode* ParseInstruction(int weight) {
    // Instructions nest only through this method, so checking here bounds "if", "{" and "switch"
    // alike. The weight is what the enclosing construct holds at this point.
    if (!Enter(weight)) return nullptr;
    UTASTNode* node = ParseInstructionBody();
    Leave(weight);
    return Failed() ? nullptr : node;
  }

  // Does the work of ParseInstruction() between Enter() and Leave(), so its many early returns
  // need not restore the depth.
  UTASTNode* ParseInstructionBody() {
    switch (Peek()) {
      case OV3C_TOKEN_IF: {
        Consume();
        UTASTNode* condition = ParseExpression(1);
        if (Failed() || !Expect(OV3C_TOKEN_THEN)) return nullptr;
        // The weights count the symbols held so far: 1 for "if", 3 for "if", the condition and
        // "then", 5 once the first branch and "else" are added. The inner call sees "else" first,
        // so "if a then if b then S else R" gives 36(a, 37(b, S, R)).
        UTASTNode* then = ParseInstruction(3);
        if (Failed()) return nullptr;
        if (!Accept(OV3C_TOKEN_ELSE)) return New(36, nullptr, condition, then);
        UTASTNode* otherwise = ParseInstruction(5);
        if (Failed()) return nullptr;
        return New(37, nullptr, condition, then, otherwise);
      }
      case OV3C_TOKEN_LEFT_BRACE: {
        Consume();
        UTASTNode* instructions = ParseInstructionList(1);
        if (Failed() || !Expect(OV3C_TOKEN_RIGHT_BRACE)) return nullptr;
        return New(38, nullptr, instructions);
      }
      case OV3C_TOKEN_SWITCH: {
        // switch_instruction: "switch" "{" switch_case* "default" ":" instruction "}"
        // switch_case: "case" expression ":" instruction
        Consume();
        if (!Expect(OV3C_TOKEN_LEFT_BRACE)) return nullptr;
        UTASTNode* cases = nullptr;
        while (Accept(OV3C_TOKEN_CASE)) {
          // Held here are "switch", "{", the cases so far and "case", which makes 4; the value and
          // ":" bring the instruction to 6. The cases before "default" count as an entry even when
          // there are none.
          UTASTNode* value = ParseExpression(4);
          if (Failed() || !Expect(OV3C_TOKEN_COLON)) return nullptr;
          UTASTNode* instruction = ParseInstruction(6);
          if (Failed()) return nullptr;
          UTASTNode* item = New(41, nullptr, value, instruction);
          if (!cases) cases = New(40, nullptr, item);
          else cases->AppendChild(item);
        }
        // "default" is mandatory and must come last, since the loop above stops at the first token
        // that is not "case". With no cases, the first child of node 39 is passed as nullptr.
        if (!Expect(OV3C_TOKEN_DEFAULT) || !Expect(OV3C_TOKEN_COLON)) return nullptr;
        UTASTNode* instruction = ParseInstruction(5);
        if (Failed()) return nullptr;
        UTASTNode* otherwise = New(42, nullptr, instruction);
        if (!Expect(OV3C_TOKEN_RIGHT_BRACE)) return nullptr;
        return New(39, nullptr, cases, otherwise);
      }
      case OV3C_TOKEN_SKIP:
        Consume();
        if (!Expect(OV3C_TOKEN_SEMICOLON)) return nullptr;
        return New(47);
      default:
        break;
    }
    // The remaining forms all start with a path, and the token after it tells assignment, exchange
    // form and call apart. A path followed by anything else is a syntax error at that token.
    if (!IsPathStart(Peek())) {
      SyntaxError();
      return nullptr;
    }
    UTASTNode* target = ParsePathIdentifier();
    if (Failed()) return nullptr;
    if (Accept(OV3C_TOKEN_ASSIGN)) {
      UTASTNode* value = ParseExpression(2);
      if (Failed() || !Expect(OV3C_TOKEN_SEMICOLON)) return nullptr;
      return New(45, nullptr, target, value);
    }
    if (Accept(OV3C_TOKEN_BIDIRECTIONAL_ASSIGN)) {
      UTASTNode* other = ParsePathIdentifier();
      if (Failed() || !Expect(OV3C_TOKEN_SEMICOLON)) return nullptr;
      return New(46, nullptr, target, other);
    }
    if (Accept(OV3C_TOKEN_LEFT_PARENTHESIS)) {
      // The weight 2 stands for the target and "(". Empty arguments are passed on as nullptr, so
      // "p();" has no node 44.
      UTASTNode* arguments = ParseExpressionList(44, 2);
      if (Failed() || !Expect(OV3C_TOKEN_RIGHT_PARENTHESIS) ||
          !Expect(OV3C_TOKEN_SEMICOLON))
        return nullptr;
      return New(43, nullptr, target, arguments);
    }
    SyntaxError();
    return nullptr;
  }

  // (nothing) | expression ("," expression)*  => node code, or nothing before ")"
  UTASTNode* ParseExpressionList(int code, int weight) {
    if (Peek() == OV3C_TOKEN_RIGHT_PARENTHESIS) return nullptr;
    UTASTNode* list = nullptr;
    do {
      // From the second expression on, the list and the comma are held too. For a call with weight
      // 2, the first argument enters with 2 and the later ones with 4.
      UTASTNode* expression = ParseExpression(list ? weight + 2 : weight);
      if (Failed()) return nullptr;
      if (!list) list = New(code, nullptr, expression);
      else list->AppendChild(expression);
    } while (Accept(OV3C_TOKEN_COMMA));
    return list;
  }

  // expression: "if" expression "then" expression "else" expression |
  //   "switch" "{" expression_case* "default" ":" expression "}" | "[" point_list "]" |
  //   disjunction
  UTASTNode* ParseExpression(int weight) {
    // Each nested expression, whether in parentheses, a call argument, a guard or a branch, passes
    // through here, so this check bounds them all.
    if (!Enter(weight)) return nullptr;
    UTASTNode* node = ParseExpressionBody();
    Leave(weight);
    return Failed() ? nullptr : node;
  }

  // "if", "switch" and "[" are accepted only at the head of a whole expression. As an operand they
  // need parentheses: "1 + (if a then 2 else 3)" parses, the same text without them does not.
  UTASTNode* ParseExpressionBody() {
    switch (Peek()) {
      case OV3C_TOKEN_IF: {
        Consume();
        UTASTNode* condition = ParseExpression(1);
        if (Failed() || !Expect(OV3C_TOKEN_THEN)) return nullptr;
        UTASTNode* then = ParseExpression(3);
        // Unlike the instruction form, "else" is required, so an expression has a value on both
        // branches.
        if (Failed() || !Expect(OV3C_TOKEN_ELSE)) return nullptr;
        UTASTNode* otherwise = ParseExpression(5);
        if (Failed()) return nullptr;
        return New(57, nullptr, condition, then, otherwise);
      }
      case OV3C_TOKEN_SWITCH: {
        // expression_case: "case" expression ":" expression
        Consume();
        if (!Expect(OV3C_TOKEN_LEFT_BRACE)) return nullptr;
        UTASTNode* cases = nullptr;
        while (Accept(OV3C_TOKEN_CASE)) {
          UTASTNode* value = ParseExpression(4);
          if (Failed() || !Expect(OV3C_TOKEN_COLON)) return nullptr;
          UTASTNode* result = ParseExpression(6);
          if (Failed()) return nullptr;
          UTASTNode* item = New(60, nullptr, value, result);
          if (!cases) cases = New(59, nullptr, item);
          else cases->AppendChild(item);
        }
        if (!Expect(OV3C_TOKEN_DEFAULT) || !Expect(OV3C_TOKEN_COLON)) return nullptr;
        UTASTNode* result = ParseExpression(5);
        if (Failed()) return nullptr;
        UTASTNode* otherwise = New(61, nullptr, result);
        if (!Expect(OV3C_TOKEN_RIGHT_BRACE)) return nullptr;
        return New(58, nullptr, cases, otherwise);
      }
      case OV3C_TOKEN_LEFT_BRACKET: {
        // point_list: point ("," point)*;  point: (real | integer) ":" real
        Consume();
        UTASTNode* points = nullptr;
        do {
          UTASTNode* x;
          // The node is built before Consume() because the next Peek() replaces m_Value. Expect()
          // cannot be used here, since it would drop the token before its text was taken.
          if (Peek() == OV3C_TOKEN_REAL) x = New(92, m_Value);
          else if (Peek() == OV3C_TOKEN_INTEGER) x = New(91, m_Value);
          else {
            SyntaxError();
            return nullptr;
          }
          Consume();
          if (!Expect(OV3C_TOKEN_COLON)) return nullptr;
          // The second coordinate must be a real token: "[0: 1.5]" gives 81(82(91, 92)), while
          // "[0: 1]" is a syntax error. No minus sign is accepted in either coordinate.
          if (Peek() != OV3C_TOKEN_REAL) {
            SyntaxError();
            return nullptr;
          }
          UTASTNode* y = New(92, m_Value);
          Consume();
          UTASTNode* point = New(82, nullptr, x, y);
          if (!points) points = New(81, nullptr, point);
          else points->AppendChild(point);
        } while (Accept(OV3C_TOKEN_COMMA));
        if (!Expect(OV3C_TOKEN_RIGHT_BRACKET)) return nullptr;
        return points;
      }
      default:
        return ParseDisjunction();
    }
  }

  // disjunction: disjunction "or" conjunction | conjunction; a chain gives one node 62.
  UTASTNode* ParseDisjunction() {
    // "a or b or c" first gives 62(a, b), and c is then appended to that node. Parentheses stop
    // the merging because they yield node 76: "(a or b) or c" becomes 62(76(62(a, b)), c).
    UTASTNode* left = ParseConjunction();
    while (!Failed() && Accept(OV3C_TOKEN_OR)) {
      // Changes the depth without testing it. The operator levels can add at most 15 entries (2
      // for each binary level, 1 for "not") before an operand reaches an Enter() or the check in
      // ParsePathIdentifier(), so the overshoot stays small.
      m_Depth += 2;
      UTASTNode* right = ParseConjunction();
      m_Depth -= 2;
      if (Failed()) break;
      if (left->GetCode() == 62) left->AppendChild(right);
      else left = New(62, nullptr, left, right);
    }
    return Failed() ? nullptr : left;
  }

  // conjunction: conjunction "and" negation | negation; a chain gives one node 63.
  UTASTNode* ParseConjunction() {
    // Being called from ParseDisjunction() makes "and" bind tighter: "a or b and c" gives 62(a,
    // 63(b, c)).
    UTASTNode* left = ParseNegation();
    while (!Failed() && Accept(OV3C_TOKEN_AND)) {
      m_Depth += 2;
      UTASTNode* right = ParseNegation();
      m_Depth -= 2;
      if (Failed()) break;
      if (left->GetCode() == 63) left->AppendChild(right);
      else left = New(63, nullptr, left, right);
    }
    return Failed() ? nullptr : left;
  }

  // negation: "not" comparison | comparison
  UTASTNode* ParseNegation() {
    // "not" covers a whole comparison, so "not a == b" is 64(65(a, b)). The operand is a
    // comparison and not another negation, so "not not a" needs parentheses.
    if (!Accept(OV3C_TOKEN_NOT)) return ParseComparison();
    m_Depth += 1;
    UTASTNode* operand = ParseComparison();
    m_Depth -= 1;
    if (Failed()) return nullptr;
    return New(64, nullptr, operand);
  }

  // comparison: sum ("==" | "!=" | "<" | ">" | "<=" | ">=") sum | sum
  UTASTNode* ParseComparison() {
    // At most one comparison operator is taken. In "a < b < c" the second "<" is left pending and
    // the caller rejects it.
    UTASTNode* left = ParseSum();
    if (Failed()) return nullptr;
    int code;
    switch (Peek()) {
      case OV3C_TOKEN_EQUAL_EQUAL: code = 65; break;
      case OV3C_TOKEN_NOT_EQUAL: code = 66; break;
      case OV3C_TOKEN_LESSER: code = 67; break;
      case OV3C_TOKEN_GREATER: code = 68; break;
      case OV3C_TOKEN_LESSER_EQUAL: code = 69; break;
      case OV3C_TOKEN_GREATER_EQUAL: code = 70; break;
      default: return left;
    }
    Consume();
    m_Depth += 2;
    UTASTNode* right = ParseSum();
    m_Depth -= 2;
    if (Failed()) return nullptr;
    return New(code, nullptr, left, right);
  }

  // sum: sum "+" difference | difference; a chain gives one node 71.
  UTASTNode* ParseSum() {
    // The operands are differences, so minus binds tighter than plus here: "a + b - c" gives 71(a,
    // 72(b, c)), and "a - b + c" gives 71(72(a, b), c). Both have the usual arithmetic value.
    UTASTNode* left = ParseDifference();
    while (!Failed() && Accept(OV3C_TOKEN_PLUS)) {
      m_Depth += 2;
      UTASTNode* right = ParseDifference();
      m_Depth -= 2;
      if (Failed()) break;
      if (left->GetCode() == 71) left->AppendChild(right);
      else left = New(71, nullptr, left, right);
    }
    return Failed() ? nullptr : left;
  }

  // difference: quotient "-" quotient | "-" quotient | "+" quotient | quotient
  UTASTNode* ParseDifference() {
    // The sign applies to a whole quotient, so "-a * b" is 73(75(a, b)). After a signed operand no
    // binary minus is looked for, which makes "-a - b" a syntax error; "a * -b" fails as well,
    // because ParsePrimary() takes no sign.
    if (Accept(OV3C_TOKEN_MINUS)) {
      m_Depth += 1;
      UTASTNode* operand = ParseQuotient();
      m_Depth -= 1;
      if (Failed()) return nullptr;
      return New(73, nullptr, operand);
    }
    if (Accept(OV3C_TOKEN_PLUS)) {
      m_Depth += 1;
      UTASTNode* operand = ParseQuotient();
      m_Depth -= 1;
      // A leading "+" leaves no node; the operand is returned as it is, and "+a" and "a" give the
      // same tree apart from line numbers.
      return Failed() ? nullptr : operand;
    }
    UTASTNode* left = ParseQuotient();
    // One minus at most: "a - b - c" stops before the second "-", and the caller reports it.
    // Parentheses are needed to chain subtractions.
    if (Failed() || !Accept(OV3C_TOKEN_MINUS)) return Failed() ? nullptr : left;
    m_Depth += 2;
    UTASTNode* right = ParseQuotient();
    m_Depth -= 2;
    if (Failed()) return nullptr;
    return New(72, nullptr, left, right);
  }

  // quotient: product "/" product | product
  UTASTNode* ParseQuotient() {
    // Both sides are products, so "a / b * c" is 74(a, 75(b, c)), that is a / (b * c), not the
    // left-to-right reading common in other languages. "a / b / c" is rejected.
    UTASTNode* left = ParseProduct();
    if (Failed() || !Accept(OV3C_TOKEN_SLASH)) return Failed() ? nullptr : left;
    m_Depth += 2;
    UTASTNode* right = ParseProduct();
    m_Depth -= 2;
    if (Failed()) return nullptr;
    return New(74, nullptr, left, right);
  }

  // product: product "*" primary | primary; a chain gives one node 75.
  UTASTNode* ParseProduct() {
    // The tightest binary level. Its operands come from ParsePrimary(), so any looser operator
    // inside a product has to be in parentheses.
    UTASTNode* left = ParsePrimary();
    while (!Failed() && Accept(OV3C_TOKEN_STAR)) {
      m_Depth += 2;
      UTASTNode* right = ParsePrimary();
      m_Depth -= 2;
      if (Failed()) break;
      if (left->GetCode() == 75) left->AppendChild(right);
      else left = New(75, nullptr, left, right);
    }
    return Failed() ? nullptr : left;
  }

  // primary: boolean | integer | real | path_identifier | operator_call |
  //   "restart" | "memory" | "(" expression ")"
  // operator_call: operator_name "(" operator_arguments ")"
  UTASTNode* ParsePrimary() {
    UTASTNode* node;
    // The one-token cases break out to the shared Consume() at the end. The others consume their
    // own tokens and return directly; falling through would drop the token after them.
    switch (Peek()) {
      case OV3C_TOKEN_TRUE: node = New(93, "true"); break;
      case OV3C_TOKEN_FALSE: node = New(93, "false"); break;
      case OV3C_TOKEN_INTEGER: node = New(91, m_Value); break;
      case OV3C_TOKEN_REAL: node = New(92, m_Value); break;
      case OV3C_TOKEN_POLICY: node = New(56, m_Value); break;
      case OV3C_TOKEN_LEFT_PARENTHESIS: {
        Consume();
        UTASTNode* inner = ParseExpression(1);
        if (Failed() || !Expect(OV3C_TOKEN_RIGHT_PARENTHESIS)) return nullptr;
        // Parentheses are kept as node 76. Besides recording the source form, this keeps the chain
        // loops from merging a bracketed group into the outer chain.
        return New(76, nullptr, inner);
      }
      case OV3C_TOKEN_BUILTIN_OPERATOR:
      case OV3C_TOKEN_CONSTANT:
      case OV3C_TOKEN_HASH:
      case OV3C_TOKEN_BOOLEAN:
      case OV3C_TOKEN_INTEGER_TYPE:
      case OV3C_TOKEN_REAL_TYPE: {
        // These tokens name an operator by themselves, the type keywords included, so "(" must
        // follow. The text is taken from m_Value before Consume(), as the next token would
        // overwrite it.
        UTASTNode* name = New(78, m_Value);
        Consume();
        return ParseCall(name);
      }
      default: {
        if (!IsPathStart(Peek())) {
          SyntaxError();
          return nullptr;
        }
        UTASTNode* path = ParsePathIdentifier();
        if (Failed()) return nullptr;
        // A path is a call only when "(" follows. This lookahead has read the next token, which
        // stays pending for the caller when the path is a plain value. In a call, the path is
        // wrapped in node 79 to tell it from the built-in names in node 78.
        if (Peek() != OV3C_TOKEN_LEFT_PARENTHESIS) return path;
        return ParseCall(New(79, nullptr, path));
      }
    }
    Consume();
    return node;
  }

  // The name has already been consumed by the caller. The weight 2 counts the name and "("; a call
  // without arguments passes nullptr as its second child.
  UTASTNode* ParseCall(UTASTNode* name) {
    if (!Expect(OV3C_TOKEN_LEFT_PARENTHESIS)) return nullptr;
    UTASTNode* arguments = ParseExpressionList(80, 2);
    if (Failed() || !Expect(OV3C_TOKEN_RIGHT_PARENTHESIS)) return nullptr;
    return New(77, nullptr, name, arguments);
  }

  // path_identifier_list: path_identifier ("," path_identifier)*
  UTASTNode* ParsePathIdentifierList() {
    UTASTNode* list = nullptr;
    do {
      UTASTNode* name = ParsePathIdentifier();
      if (Failed()) return nullptr;
      if (!list) list = New(84, nullptr, name);
      else list->AppendChild(name);
    } while (Accept(OV3C_TOKEN_COMMA));
    return list;
  }

  // path_identifier: path;  path: path_head ("." | "::") path | identifier;
  // path_head: "owner" | "main" | identifier. The heads are gathered in a loop and the
  // right-nested nodes built from the last one back, as the grammar's reductions make them.
  UTASTNode* ParsePathIdentifier() {
    // Marks where the heads of this name begin in the shared vector. Both the failure and the
    // success path cut the vector back to this size, so nothing is left over for the next name.
    std::size_t base = m_Heads.size();
    UTASTNode* last = nullptr;
    for (;;) {
      int t = Peek();
      UTASTNode* head;
      if (t == OV3C_TOKEN_OWNER) head = New(88, "owner");
      else if (t == OV3C_TOKEN_MAIN) head = New(89, "main");
      else if (t == OV3C_TOKEN_IDENTIFIER) head = New(90, m_Value);
      else {
        SyntaxError();
        break;
      }
      Consume();
      int separator = Peek();
      if (separator != OV3C_TOKEN_DOT && separator != OV3C_TOKEN_DOUBLE_COLON) {
        // Only an identifier may end a path, so "owner" alone and "a.main" are errors. This is
        // known only once the token after the head has been seen not to be a separator.
        if (t != OV3C_TOKEN_IDENTIFIER) SyntaxError();
        else last = head;
        break;
      }
      Consume();
      m_Heads.push_back(Head{head, separator});
      // Each head and separator would stay on an LR stack until the name ends.
      if (m_Depth + 2 * static_cast<int>(m_Heads.size() - base) > kStackLimit) {
        Exhausted();
        break;
      }
    }
    if (Failed()) {
      m_Heads.resize(base);
      return nullptr;
    }
    // For "a.b::c" the heads are (a, ".") and (b, "::") and last is c. Going backwards builds
    // 87(b, c) and then 86(a, 87(b, c)). Each separator is stored with the head on its left, which
    // is why it selects the node for that pair.
    UTASTNode* rest = last;
    for (std::size_t i = m_Heads.size(); i > base; --i) {
      const Head& h = m_Heads[i - 1];
      rest = New(h.separator == OV3C_TOKEN_DOT ? 86 : 87, nullptr, h.node, rest);
    }
    m_Heads.resize(base);
    // The token after the name has been read by now, so this node and the separator nodes carry
    // that token's line, while the heads keep their own. Each finished name is registered here,
    // even if the construct around it fails later.
    UTASTNode* node = New(85, nullptr, rest);
    m_Loader.InsertPathIdentifier(node);
    return node;
  }

  // For places where a single name is wanted, such as domain symbols, argument names and aliases.
  // "a.b" leaves the "." pending, and the name is not registered through InsertPathIdentifier().
  UTASTNode* ParseIdentifier() {
    if (Peek() != OV3C_TOKEN_IDENTIFIER) {
      SyntaxError();
      return nullptr;
    }
    UTASTNode* node = New(90, m_Value);
    Consume();
    return node;
  }

  // Builds the node from m_Value before another token can replace it, and passes the text on as
  // the lexer delivered it.
  UTASTNode* ParseString() {
    if (Peek() != OV3C_TOKEN_STRING) {
      SyntaxError();
      return nullptr;
    }
    UTASTNode* node = New(94, m_Value);
    Consume();
    return node;
  }

  // A path component other than the last, with the token kind of the separator that follows it.
  struct Head {
    UTASTNode* node;
    int separator;
  };

  OV3CLoader& m_Loader;
  UTASTFactory& m_Factory;
  // The lookahead token; it is meaningful only while m_HasToken is true.
  int m_Token;
  // Text of the latest token as set by the lexer. Nodes that need it are built before the next
  // token is read.
  const char* m_Value;
  bool m_HasToken;
  Failure m_Failure;
  // Entries the equivalent LR stack would hold now. It is balanced on successful paths and may
  // stay raised after a failure.
  int m_Depth;
  std::uintptr_t m_StackBase;
  std::vector<Head> m_Heads;
};

}  // namespace

// Accepts a null loader, in which case the message is dropped. The returned 1 is constant and the
// parser ignores it.
int OV3CParser_error(OV3CLoader* loader, const char* message) {
  if (loader) loader->RaiseParseError(message);
  return 1;
}

// Returns 1 when there is no loader or no factory, 2 when a stack bound was reached, and 0
// otherwise, including after a reported syntax error. The parser is created afresh for each call,
// so no lookahead or failure carries over from an earlier parse.
int OV3CParser_parse(OV3CLoader* loader) {
  if (!loader || !loader->GetASTFactory()) return 1;
  Parser parser(*loader);
  return parser.Run();
}
