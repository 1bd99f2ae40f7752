// VORTModelParser: Boolean formulas and stochastic expressions of the native text format, and
// the table of expression functor names shared with the Open-PSA reader and the writers.
#include "vort/model/VORTModelParser.h"

#include <cstdlib>
#include <cstring>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Containers/QUILArray.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTCCFGroup.h"
#include "vort/model/VORTBlock.h"
#include "vort/model/VORTContainer.h"
#include "vort/model/VORTEmpiricalDistribution.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTModelLexer.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTStochasticExpression.h"
#include "vort/script/VORTInterpreter.h"
#include "vort/script/VORTToken.h"

namespace {

// Expression kinds by position: the functor names of the model objects and of Open-PSA.
const char* const kExpressionNames[] = {
    "parameter", "bool", "int", "float", "string", "pi", "mission-time", "and", "or", "not",
    "eq", "df", "lt", "gt", "leq", "geq", "neg", "add", "sub", "mul", "div", "abs", "acos",
    "asin", "atan", "cos", "cosh", "exp", "log", "log10", "mod", "pow", "sin", "sinh", "tan",
    "tanh", "sqrt", "ceil", "floor", "min", "max", "mean", "ite", "switch", "case", "Dirac",
    "periodic", "exponential", "GLM", "MTT", "dormant", "Weibull", "standby", "periodic-test",
    "bound-time", "failure-on-demand", "empirical-distribution", "uniform-deviate",
    "loguniform-deviate", "normal-deviate", "lognormal-deviate", "triangular-deviate",
    "beta-deviate", "gamma-deviate", "histogram"};
// Must equal the number of entries of kExpressionNames, since both lookups below use it as their
// bound. The position of a name is its expression kind, and these positions are written as plain
// numbers throughout the parser (7 for "and", 20 for "div", 42 for "ite", 64 for "histogram"), so
// a name inserted in the middle would silently shift the kinds that follow it.
constexpr int kNumberOfExpressionKinds = 65;

// Token kinds as they are compared with the kinds of the lexer's tokens; they must keep the same
// numbers as the lexer. They are a different numbering from the expression kinds: "and" is token
// 502 but expression kind 7. Punctuation needs no entry here, because a token such as '(' has its
// character code as kind.
enum {
  kFalse = 500,
  kTrue = 501,
  kAnd = 502,
  kOr = 503,
  kNot = 504,
  kAtLeast = 505,
  kAtMost = 506,
  kCardinality = 507,
  kNand = 508,
  kNor = 509,
  kPi = 601,
  kMissionTime = 602,
  kIf = 653,
  kThen = 654,
  kElse = 655,
  kSwitch = 657,
  kCase = 658,
  kEmpirical = 671,
  kHistogram = 672,
  kStep = 673,
  kPiecewiseLinear = 674,
  kBasicEvent = 400,
  kGate = 401,
  kHouseEvent = 402,
  kState = 403,
  kFlow = 404,
  kSource = 405,
  kParameter = 406
};

// Keywords read as function calls in an expression operand.
bool IsFunctionKeyword(int kind) {
  // The gaps matter. 601 and 602 are constants without parentheses, 653 to 655 belong to
  // if-then-else, and 671 to 674 to the data-file forms, so none of them may be read as a call.
  // 657 and 658 are inside a range: "switch" at the start of an expression goes to ParseSwitch,
  // while one met after an operator, as in "1 + switch(...)", is read as a call.
  return (kind >= 502 && kind <= 504) || (kind >= 610 && kind <= 615) ||
         (kind >= 620 && kind <= 624) || (kind >= 630 && kind <= 638) ||
         (kind >= 641 && kind <= 652) || (kind >= 656 && kind <= 658) ||
         (kind >= 660 && kind <= 670) || (kind >= 680 && kind <= 684);
}

void Attach(VORTTerm* parent, VORTTerm* child) { parent->AddChild(child); }

int CountChildren(VORTTerm* term) { return term->GetChildren()->GetNumberOfItems(); }

}  // namespace

// Searches the name table in order with an exact, case-sensitive comparison: "Dirac" gives 45,
// "dirac" gives -1. A null name also gives -1, which lets the Open-PSA reader pass the name of an
// element without testing it first.
int VORTModelParser::GetExpressionKind(const char* name) {
  if (name == nullptr) return -1;
  for (int kind = 0; kind < kNumberOfExpressionKinds; ++kind)
    if (std::strcmp(kExpressionNames[kind], name) == 0) return kind;
  return -1;
}

// The inverse of GetExpressionKind; a kind outside 0 to 64 gives a null pointer, which the caller
// must be ready for.
const char* VORTModelParser::GetExpressionName(int kind) {
  return kind >= 0 && kind < kNumberOfExpressionKinds ? kExpressionNames[kind] : nullptr;
}

// The group owns its factors, so a factor already in the slot is deleted once the new one has
// taken its place. The new factor must therefore not be the one that the slot already holds. An
// empty slot is no special case, as deleting a null pointer does nothing.
void VORTModelParser::StoreFactor(VORTCCFGroup* group, int slot,
                                  VORTStochasticExpression* factor) {
  QUILArray* factors = group->GetFactors();
  VORTTerm* old = static_cast<VORTTerm*>(factors->GetItem(slot));
  factors->SetItem(slot, factor);
  delete old;
}

// Factors are first stored in reading order from slot 0, then moved here to the slot that equals
// their level. The result is false, with nothing moved, when the count does not suit the kind of
// the group; the caller makes the report.
bool VORTModelParser::PlaceFactorsByLevel(VORTCCFGroup* group, int count) {
  const int m = group->GetNumberOfMembers();
  // Levels are filled from the highest down, so that no factor overwrites one not moved yet.
  switch (group->GetKind()) {
    case 401:
      // One factor, which applies to the whole group: it goes from slot 0 to level m.
      if (count != 1) return false;
      group->MoveFactor(0, m);
      return true;
    case 402:
      // Levels start at 2 here, so m members need m - 1 factors. With m = 4, slots 2, 1 and 0 move
      // to levels 4, 3 and 2 in that order; starting from the lowest would put slot 0 onto slot 2
      // before slot 2 had been moved.
      if (count != m - 1) return false;
      for (int level = m; level >= 2; --level) group->MoveFactor(level - 2, level);
      return true;
    case 403:
    case 404:
      // One factor for each level from 1 to m: with m = 3, slots 2, 1 and 0 move to levels 3, 2
      // and 1.
      if (count != m) return false;
      for (int level = m; level >= 1; --level) group->MoveFactor(level - 1, level);
      return true;
    default:
      return false;
  }
}

// formula ::= and-formula { "or" and-formula }
VORTGate* VORTModelParser::ParseFormula(unsigned* errors, VORTContainer* container) {
  // _Enter and _Leave bracket the productions that can nest within themselves. When _Enter
  // refuses, the method returns at once without _Leave; after a successful _Enter, _Leave must be
  // reached on each path, which is why errors are looked at only after it.
  if (!_Enter(errors)) return nullptr;
  VORTGate* first = ParseAndFormula(errors, container);
  VORTGate* result = first;
  // Without an "or" the operand is returned as it is, so a plain name gets no gate around it. With
  // some, the operands become the children of a single gate: "a or b and c or d" gives or(a,
  // and(b, c), d), because the "and" is taken by the level below.
  if (*errors == 0 && _CurrentKind() == kOr) {
    QUILList operands;
    operands.InsertItem(first);
    while (*errors == 0 && _CurrentKind() == kOr) {
      _Consume();
      VORTGate* operand = ParseAndFormula(errors, container);
      if (operand != nullptr) operands.InsertItem(operand);
    }
    // Built even when an operand failed: the list does not delete its items, so putting the
    // operands read so far under one gate lets the single _Drop below dispose of them together.
    result = VORTGate::NewOr(container, &operands);
  }
  _Leave();
  if (*errors != 0) return static_cast<VORTGate*>(_Drop(result));
  return result;
}

// and-formula ::= not-formula { "and" not-formula }
VORTGate* VORTModelParser::ParseAndFormula(unsigned* errors, VORTContainer* container) {
  // Binds tighter than "or" and looser than "not": "not a and b" gives and(not(a), b). The first
  // operand is returned alone when no "and" follows. Otherwise the gate is made at once and takes
  // the operands as they are read, so after a failure dropping the gate covers what it holds.
  VORTGate* first = ParseNotFormula(errors, container);
  if (*errors != 0 || _CurrentKind() != kAnd) return first;
  VORTGate* result = VORTGate::NewAnd(container);
  Attach(result, first);
  while (*errors == 0 && _CurrentKind() == kAnd) {
    _Consume();
    VORTGate* operand = ParseNotFormula(errors, container);
    if (operand != nullptr) Attach(result, operand);
  }
  if (*errors != 0) return static_cast<VORTGate*>(_Drop(result));
  return result;
}

// not-formula ::= "not" not-formula | operand
VORTGate* VORTModelParser::ParseNotFormula(unsigned* errors, VORTContainer* container) {
  // The recursion is on "not" itself, so "not not a" gives two nested gates; nothing is
  // simplified. The nesting is counted only when a "not" is present, as the operand below does its
  // own counting when it opens a parenthesis.
  if (_CurrentKind() != kNot) return ParseFormulaPrimary(errors, container);
  if (!_Enter(errors)) return nullptr;
  _Consume();
  VORTGate* operand = ParseNotFormula(errors, container);
  _Leave();
  if (operand == nullptr) return nullptr;
  return VORTGate::NewNot(container, operand);
}

// operand ::= "(" formula ")" | path | event-keyword name | "true" | "false"
//           | connective "(" formula {"," formula} ")"
//           | ("atleast" | "atmost") integer "(" ... ")" | "cardinality" integer "," integer "(" ... ")"
VORTGate* VORTModelParser::ParseFormulaPrimary(unsigned* errors, VORTContainer* container) {
  VORTToken* token = _Current();
  // No token left means that the text ended where an operand was due. There is no token to attach
  // the report to, so it goes through _RaiseAt instead of RaiseError.
  if (token == nullptr) {
    _RaiseAt(errors, 10091, nullptr, nullptr);
    return nullptr;
  }
  const int kind = token->GetKind();
  VORTGate* gate = nullptr;
  switch (kind) {
    case '(': {
      _Consume();
      VORTGate* inner = ParseFormula(errors, container);
      if (*errors != 0) return static_cast<VORTGate*>(_Drop(inner));
      _ExpectClosing(errors, ')');
      if (*errors != 0) return static_cast<VORTGate*>(_Drop(inner));
      return inner;
    }
    case VORTModelLexer::kIdentifier:
    case VORTModelLexer::kPath:
      _Consume();
      // A bare name does not say what it refers to, so the reference gets the general kind 301.
      // The token's text becomes a path, read according to the purity of the model.
      return VORTGate::NewReference(container, 301, new VORTPath(token->GetText(), _IsPure()));
    case kBasicEvent:
    case kState:
    case kGate:
    case kFlow:
    case kHouseEvent:
    case kSource: {
      _Consume();
      VORTPath* name = ParsePath(errors, _IsPure());
      if (name == nullptr) return nullptr;
      // A leading keyword narrows the reference: "basic-event" and "state" give 302, "gate" and
      // "flow" give 303, "house-event" and "source" give 304.
      const int referred = kind == kBasicEvent || kind == kState ? 302
                           : kind == kGate || kind == kFlow     ? 303
                                                                : 304;
      return VORTGate::NewReference(container, referred, name);
    }
    case kFalse:
    case kTrue:
      _Consume();
      return VORTGate::NewConstant(container, kind == kTrue);
    // From here on connectives are in prefix form, as in "and(a, b)": the case makes an empty gate
    // and the shared code after the switch reads its arguments. The infix "and" never arrives
    // here, since ParseAndFormula has consumed it before asking for an operand.
    case kAnd:
      _Consume();
      gate = VORTGate::NewAnd(container);
      break;
    case kOr:
      _Consume();
      gate = VORTGate::NewOr(container, nullptr);
      break;
    case kNand:
      _Consume();
      gate = VORTGate::NewNand(container);
      break;
    case kNor:
      _Consume();
      gate = VORTGate::NewNor(container);
      break;
    case kAtLeast:
    case kAtMost: {
      _Consume();
      int k = 0;
      // The bound is read before the gate is made, so a failure here leaves nothing to release.
      // The bound stands outside the parentheses: "atleast 2 (a, b, c)".
      if (!_ParseIntegerToken(errors, &k)) return nullptr;
      gate = kind == kAtLeast ? VORTGate::NewAtLeast(container, k) : VORTGate::NewAtMost(container, k);
      break;
    }
    case kCardinality: {
      _Consume();
      int low = 0;
      int high = 0;
      // The two bounds are separated by a comma before the list opens, as in "cardinality 1, 2 (a,
      // b, c)". Their order is not compared here.
      if (!_ParseIntegerToken(errors, &low)) return nullptr;
      if (ExpectToken(errors, ',') == nullptr) return nullptr;
      if (!_ParseIntegerToken(errors, &high)) return nullptr;
      gate = VORTGate::NewCardinality(container, low, high);
      break;
    }
    default:
      _interpreter->RaiseError(errors, 10090, token, nullptr);
      return nullptr;
  }
  ParseFormulaArguments(errors, gate, container);
  if (*errors != 0) return static_cast<VORTGate*>(_Drop(gate));
  return gate;
}

// arguments ::= "(" formula { "," formula } ")"
void VORTModelParser::ParseFormulaArguments(unsigned* errors, VORTGate* gate,
                                            VORTContainer* container) {
  // The arguments are attached to the gate as they are read, and the caller drops the gate if
  // errors were raised. An empty list is refused without a special test: ParseFormula descends to
  // ParseFormulaPrimary, which has no case for ')'.
  if (ExpectToken(errors, '(') == nullptr) return;
  while (*errors == 0) {
    VORTGate* argument = ParseFormula(errors, container);
    if (argument != nullptr) Attach(gate, argument);
    if (*errors != 0 || _CurrentKind() != ',') break;
    _Consume();
  }
  // The closing parenthesis is checked even after an error in the list.
  VORTToken* token = _Current();
  if (token == nullptr) _RaiseAt(errors, 10091, nullptr, nullptr);
  else if (token->GetKind() == ')') _Consume();
  else _interpreter->RaiseError(errors, 10093, token, "')'");
}

// expression ::= if-then-else | switch | empirical-distribution | histogram | or-expression
VORTStochasticExpression* VORTModelParser::ParseStochasticExpression(unsigned* errors,
                                                                     VORTContainer* container) {
  // The four special forms are recognised only at the start of an expression, so one that is an
  // operand needs parentheses: "1 + (if c then 2 else 3)". For the same reason the last branch
  // extends as far as it can: "if c then 1 else 2 + 3" has 2 + 3 as its else part.
  if (!_Enter(errors)) return nullptr;
  VORTStochasticExpression* result;
  switch (_CurrentKind()) {
    case kIf: result = ParseIfThenElse(errors, container); break;
    case kSwitch: result = ParseSwitch(errors, container); break;
    case kEmpirical: result = ParseEmpiricalDistribution(errors, container); break;
    case kHistogram: result = ParseHistogram(errors, container); break;
    default: result = ParseOrExpression(errors, container); break;
  }
  _Leave();
  if (*errors != 0) return static_cast<VORTStochasticExpression*>(_Drop(result));
  return result;
}

namespace {

// operand { operator operand } with an n-ary result of the given kind.
template <class Next>
VORTStochasticExpression* ParseNary(unsigned* errors, VORTContainer* container, int operatorKind,
                                    int resultKind, VORTModelParser* parser, Next next,
                                    int (*currentKind)(VORTModelParser*)) {
  // Shared by the or, and, add and mul levels. With no operator after the first operand it is
  // returned unchanged; otherwise the operands go flat into one operation, so "1 + 2 + 3" gives a
  // single add with three children. After an error the result may be partial, and each caller
  // hands it to _Drop.
  VORTStochasticExpression* first = next();
  if (*errors != 0 || currentKind(parser) != operatorKind) return first;
  QUILList operands;
  operands.InsertItem(first);
  while (*errors == 0 && currentKind(parser) == operatorKind) {
    parser->ExpectToken(errors, operatorKind);
    VORTStochasticExpression* operand = next();
    if (operand != nullptr) operands.InsertItem(operand);
  }
  return VORTStochasticExpression::NewOperation(container, resultKind, &operands);
}

// Tells the kind of the token at the parser's position for the helper above, which is not a member
// of the parser. At the end of the text it gives 0, which equals none of the operator kinds, so
// the loops stop.
int CurrentKindOf(VORTModelParser* parser) {
  VORTToken* token = parser->GetLexer()->GetToken(parser->GetPosition());
  return token != nullptr ? token->GetKind() : 0;
}

}  // namespace

// or-expression ::= and-expression { "or" and-expression }
VORTStochasticExpression* VORTModelParser::ParseOrExpression(unsigned* errors,
                                                             VORTContainer* container) {
  VORTStochasticExpression* result =
      ParseNary(errors, container, kOr, 8, this,
                [&] { return ParseAndExpression(errors, container); }, CurrentKindOf);
  if (*errors != 0) return static_cast<VORTStochasticExpression*>(_Drop(result));
  return result;
}

// and-expression ::= not-expression { "and" not-expression }
VORTStochasticExpression* VORTModelParser::ParseAndExpression(unsigned* errors,
                                                              VORTContainer* container) {
  VORTStochasticExpression* result =
      ParseNary(errors, container, kAnd, 7, this,
                [&] { return ParseNotExpression(errors, container); }, CurrentKindOf);
  if (*errors != 0) return static_cast<VORTStochasticExpression*>(_Drop(result));
  return result;
}

// not-expression ::= "not" not-expression | add-expression [ relation add-expression ]
VORTStochasticExpression* VORTModelParser::ParseNotExpression(unsigned* errors,
                                                              VORTContainer* container) {
  // "not" covers a whole relation: "not a < b" gives not(lt(a, b)), because the recursion comes
  // back to this method and reads the relation there.
  if (_CurrentKind() == kNot) {
    if (!_Enter(errors)) return nullptr;
    _Consume();
    VORTStochasticExpression* operand = ParseNotExpression(errors, container);
    _Leave();
    if (operand == nullptr) return nullptr;
    QUILList operands;
    operands.InsertItem(operand);
    return VORTStochasticExpression::NewOperation(container, 9, &operands);
  }
  VORTStochasticExpression* left = ParseAddExpression(errors, container);
  if (*errors != 0) return static_cast<VORTStochasticExpression*>(_Drop(left));
  // At most one relation is read at this level. In "a < b < c" the second '<' is left to the
  // caller, so a chain needs parentheses.
  int relation = -1;
  switch (_CurrentKind()) {
    case VORTModelLexer::kEqualEqual: relation = 10; break;
    case VORTModelLexer::kNotEqual: relation = 11; break;
    case '<': relation = 12; break;
    case '>': relation = 13; break;
    case VORTModelLexer::kLessOrEqual: relation = 14; break;
    case VORTModelLexer::kGreaterOrEqual: relation = 15; break;
    default: return left;
  }
  _Consume();
  VORTStochasticExpression* right = ParseAddExpression(errors, container);
  // Either side may hold a tree when the right one fails; neither has a parent yet, so both are
  // dropped separately.
  if (right == nullptr || *errors != 0) {
    _Drop(right);
    return static_cast<VORTStochasticExpression*>(_Drop(left));
  }
  return VORTStochasticExpression::NewOperation(container, relation, left, right);
}

// add-expression ::= subtraction-term { "+" subtraction-term }
VORTStochasticExpression* VORTModelParser::ParseAddExpression(unsigned* errors,
                                                              VORTContainer* container) {
  VORTStochasticExpression* result =
      ParseNary(errors, container, '+', 17, this,
                [&] { return ParseSubtractionTerm(errors, container); }, CurrentKindOf);
  if (*errors != 0) return static_cast<VORTStochasticExpression*>(_Drop(result));
  return result;
}

// subtraction-term ::= mul-expression [ "-" mul-expression ]
VORTStochasticExpression* VORTModelParser::ParseSubtractionTerm(unsigned* errors,
                                                                VORTContainer* container) {
  VORTStochasticExpression* left = ParseMulExpression(errors, container);
  if (*errors != 0) return static_cast<VORTStochasticExpression*>(_Drop(left));
  // Subtraction is read below addition, so its result is one term of the sum: "10 - 4 + 3" gives
  // add(sub(10, 4), 3), which is 9. One minus is taken per term; a second one directly after it,
  // as in "a - b - c", stays unread and the expression needs parentheses.
  if (_CurrentKind() != '-') return left;
  _Consume();
  VORTStochasticExpression* right = ParseMulExpression(errors, container);
  if (right == nullptr || *errors != 0) {
    _Drop(right);
    return static_cast<VORTStochasticExpression*>(_Drop(left));
  }
  return VORTStochasticExpression::NewOperation(container, 18, left, right);
}

// mul-expression ::= division-term { "*" division-term }
VORTStochasticExpression* VORTModelParser::ParseMulExpression(unsigned* errors,
                                                              VORTContainer* container) {
  VORTStochasticExpression* result =
      ParseNary(errors, container, '*', 19, this,
                [&] { return ParseDivisionTerm(errors, container); }, CurrentKindOf);
  if (*errors != 0) return static_cast<VORTStochasticExpression*>(_Drop(result));
  return result;
}

// division-term ::= neg-expression [ "/" neg-expression ]
VORTStochasticExpression* VORTModelParser::ParseDivisionTerm(unsigned* errors,
                                                             VORTContainer* container) {
  VORTStochasticExpression* left = ParseNegExpression(errors, container);
  if (*errors != 0) return static_cast<VORTStochasticExpression*>(_Drop(left));
  // The same scheme one level down: a quotient is one factor of a product, so "8 / 4 * 2" gives
  // mul(div(8, 4), 2), which is 4, and a second '/' directly after the first is left unread.
  if (_CurrentKind() != '/') return left;
  _Consume();
  VORTStochasticExpression* right = ParseNegExpression(errors, container);
  if (right == nullptr || *errors != 0) {
    _Drop(right);
    return static_cast<VORTStochasticExpression*>(_Drop(left));
  }
  return VORTStochasticExpression::NewOperation(container, 20, left, right);
}

// neg-expression ::= "-" neg-expression | primary
VORTStochasticExpression* VORTModelParser::ParseNegExpression(unsigned* errors,
                                                              VORTContainer* container) {
  // The sign binds tighter than the other operators: "-a * b" gives mul(neg(a), b). As the right
  // side of a subtraction also passes through here, "a - -b" is read as a difference with a
  // negated operand.
  if (_CurrentKind() != '-') return ParsePrimaryExpression(errors, container);
  if (!_Enter(errors)) return nullptr;
  _Consume();
  VORTStochasticExpression* operand = ParseNegExpression(errors, container);
  _Leave();
  if (operand == nullptr) return nullptr;
  QUILList operands;
  operands.InsertItem(operand);
  return VORTStochasticExpression::NewOperation(container, 16, &operands);
}

// primary ::= "(" expression ")" | path | integer | real | "parameter" name | "true" | "false"
//           | "pi" | "mission-time" | function "(" expression {"," expression} ")"
VORTStochasticExpression* VORTModelParser::ParsePrimaryExpression(unsigned* errors,
                                                                  VORTContainer* container) {
  VORTToken* token = _Current();
  if (token == nullptr) {
    _RaiseAt(errors, 10091, nullptr, nullptr);
    return nullptr;
  }
  const int kind = token->GetKind();
  switch (kind) {
    case '(': {
      _Consume();
      VORTStochasticExpression* inner = ParseStochasticExpression(errors, container);
      // The inner tree has no parent yet, so it is dropped here on both failures: an error inside
      // it and a missing closing parenthesis.
      if (*errors != 0) return static_cast<VORTStochasticExpression*>(_Drop(inner));
      _ExpectClosing(errors, ')');
      if (*errors != 0) return static_cast<VORTStochasticExpression*>(_Drop(inner));
      return inner;
    }
    case VORTModelLexer::kIdentifier:
    case VORTModelLexer::kPath:
      _Consume();
      return VORTStochasticExpression::NewParameterReference(
          container, new VORTPath(token->GetText(), _IsPure()));
    case VORTModelLexer::kInteger:
      _Consume();
      // atoi is undefined beyond the int range.
      if (!QUILRawString::IsInt(token->GetText())) {
        _interpreter->RaiseError(errors, 10072, token, token->GetText());
        return nullptr;
      }
      return VORTStochasticExpression::NewInt(container, QUILRawString::ToInt(token->GetText()));
    case VORTModelLexer::kReal:
      _Consume();
      return VORTStochasticExpression::NewFloat(container, std::atof(token->GetText()));
    case kParameter: {
      _Consume();
      VORTPath* name = ParsePath(errors, _IsPure());
      if (name == nullptr) return nullptr;
      return VORTStochasticExpression::NewParameterReference(container, name);
    }
    case kFalse:
    case kTrue:
      _Consume();
      return VORTStochasticExpression::NewBool(container, kind == kTrue);
    case kPi:
    case kMissionTime:
      _Consume();
      // The two constants are operations without arguments, of kinds 5 and 6, and take no
      // parentheses.
      return VORTStochasticExpression::NewOperation(container, kind == kPi ? 5 : 6, nullptr);
    default:
      break;
  }
  if (!IsFunctionKeyword(kind)) {
    // Also an empirical distribution or a histogram inside a larger expression: their forms
    // stand only as a whole expression or argument.
    _interpreter->RaiseError(errors, 10090, token, nullptr);
    return nullptr;
  }
  // The kind comes from the spelling of the keyword, not from its token number: "exp" gives 27 and
  // "Weibull" gives 51. The keyword is still the current token at this point;
  // ParseFunctionArguments consumes it.
  VORTStochasticExpression* term = VORTStochasticExpression::NewOperation(
      container, GetExpressionKind(token->GetText()), nullptr);
  ParseFunctionArguments(errors, term, container);
  if (*errors != 0) return static_cast<VORTStochasticExpression*>(_Drop(term));
  return term;
}

// call ::= function "(" expression { "," expression } ")"
void VORTModelParser::ParseFunctionArguments(unsigned* errors, VORTStochasticExpression* term,
                                             VORTContainer* container) {
  // Kept because a wrong number of arguments is known only after the closing parenthesis, while
  // the report must point at the function's name. The arguments join the term one by one, so the
  // caller needs to drop only the term when errors were raised.
  VORTToken* keyword = _Current();
  _Consume();
  if (ExpectToken(errors, '(') == nullptr) return;
  while (*errors == 0) {
    VORTStochasticExpression* argument = ParseStochasticExpression(errors, container);
    if (argument != nullptr) Attach(term, argument);
    if (*errors != 0 || _CurrentKind() != ',') break;
    _Consume();
  }
  if (*errors != 0) return;
  VORTToken* token = _Current();
  if (token == nullptr) {
    _RaiseAt(errors, 10091, nullptr, nullptr);
    return;
  }
  if (token->GetKind() != ')') {
    _interpreter->RaiseError(errors, 10093, token, "')'");
    return;
  }
  _Consume();
  // Which counts are valid depends on the kind, so the term is checked as a whole, once its list
  // is complete. A call with nothing between the parentheses fails earlier, when
  // ParseStochasticExpression meets ')'.
  if (!VORTStochasticExpression::IsValidNumberOfArguments(term->GetKind(), CountChildren(term)))
    _interpreter->RaiseError(errors, 10094, keyword, nullptr);
}

// if-then-else ::= "if" expression "then" expression "else" expression
VORTStochasticExpression* VORTModelParser::ParseIfThenElse(unsigned* errors,
                                                           VORTContainer* container) {
  ExpectToken(errors, kIf);
  QUILList parts;
  // The word "if" has been consumed above, so the first part has no keyword in front and the 0 is
  // not used. The parts are stored in the order condition, then, else, which is the order of the
  // children of kind 42.
  const int keywords[] = {0, kThen, kElse};
  for (int k = 0; k < 3 && *errors == 0; ++k) {
    if (k > 0 && ExpectToken(errors, keywords[k]) == nullptr) break;
    VORTStochasticExpression* part = ParseStochasticExpression(errors, container);
    if (part != nullptr) parts.InsertItem(part);
  }
  if (*errors != 0) {
    // The parts have no common parent yet and the list does not own them, so they are deleted one
    // by one.
    parts.DeleteItems([](void* term) { delete static_cast<VORTTerm*>(term); });
    return nullptr;
  }
  return VORTStochasticExpression::NewOperation(container, 42, &parts);
}

// switch ::= "switch" "{" { "case" expression ":" expression "," } "else" expression "}"
VORTStochasticExpression* VORTModelParser::ParseSwitch(unsigned* errors,
                                                       VORTContainer* container) {
  ExpectToken(errors, kSwitch);
  if (ExpectToken(errors, '{') == nullptr) return nullptr;
  // Made first, so that finished cases hang under it and one _Drop disposes of them after an
  // error. "switch { case a: 1, case b: 2, else 3 }" gives the children case(a, 1), case(b, 2) and
  // 3.
  VORTStochasticExpression* term = VORTStochasticExpression::NewOperation(container, 43, nullptr);
  while (*errors == 0 && _CurrentKind() == kCase) {
    _Consume();
    VORTStochasticExpression* condition = ParseStochasticExpression(errors, container);
    if (condition == nullptr) break;
    if (ExpectToken(errors, ':') == nullptr) {
      // The condition joins the switch only inside a finished case, so until then it must be
      // released by hand.
      delete condition;
      break;
    }
    VORTStochasticExpression* value = ParseStochasticExpression(errors, container);
    if (value == nullptr) {
      delete condition;
      break;
    }
    Attach(term, VORTStochasticExpression::NewOperation(container, 44, condition, value));
    // The comma closes a case and is required before "else" too. If it is missing, the error ends
    // the loop and skips the else part.
    ExpectToken(errors, ',');
  }
  if (*errors == 0 && ExpectToken(errors, kElse) != nullptr) {
    VORTStochasticExpression* otherwise = ParseStochasticExpression(errors, container);
    if (otherwise != nullptr) Attach(term, otherwise);
    ExpectToken(errors, '}');
  }
  if (*errors != 0) return static_cast<VORTStochasticExpression*>(_Drop(term));
  return term;
}

// empirical ::= "empirical-distribution" "(" string [ "," ("step" | "piecewise-linear") ] ")"
VORTStochasticExpression* VORTModelParser::ParseEmpiricalDistribution(unsigned* errors,
                                                                      VORTContainer* container) {
  ExpectToken(errors, kEmpirical);
  if (ExpectToken(errors, '(') == nullptr) return nullptr;
  VORTToken* file = ExpectToken(errors, VORTModelLexer::kString);
  if (file == nullptr) return nullptr;
  // The mode is 1 (piecewise-linear) unless the word "step" asks for 0. Mode 2 is reserved for
  // histograms, where the checks of the data file differ.
  int interpolation = 1;
  if (_CurrentKind() == ',') {
    _Consume();
    VORTToken* word = _Current();
    if (word == nullptr) {
      _RaiseAt(errors, 10091, nullptr, nullptr);
      return nullptr;
    }
    if (word->GetKind() == kStep) interpolation = 0;
    else if (word->GetKind() == kPiecewiseLinear) interpolation = 1;
    else {
      _interpreter->RaiseError(errors, 10090, word, nullptr);
      return nullptr;
    }
    _Consume();
  }
  if (ExpectToken(errors, ')') == nullptr) return nullptr;
  VORTEmpiricalDistribution* distribution =
      new VORTEmpiricalDistribution(interpolation, file->GetText());
  // The data file is read while the model is being parsed, and only once the closing parenthesis
  // has been found, so a syntax error opens no file. A file that cannot be used fails the
  // expression itself.
  ReadEmpiricalDistributionFile(errors, distribution);
  if (*errors != 0) {
    // No term holds the distribution yet, so it is deleted here. Below, it becomes an attribute of
    // the term together with its delete function, and from then on it goes with the term.
    VORTEmpiricalDistribution::Delete(distribution);
    return nullptr;
  }
  VORTStochasticExpression* term = VORTStochasticExpression::NewOperation(container, 56, nullptr);
  term->GetAttributes()->SetAttribute("__EMPIRICAL_DISTRIBUTION__", distribution,
                                      VORTEmpiricalDistribution::Delete);
  return term;
}

// histogram ::= "histogram" "(" string ")"
VORTStochasticExpression* VORTModelParser::ParseHistogram(unsigned* errors,
                                                          VORTContainer* container) {
  ExpectToken(errors, kHistogram);
  if (ExpectToken(errors, '(') == nullptr) return nullptr;
  VORTToken* file = ExpectToken(errors, VORTModelLexer::kString);
  if (file == nullptr) return nullptr;
  if (ExpectToken(errors, ')') == nullptr) return nullptr;
  // Mode 2 makes the reader check the first column for the range 0 to 1 instead of the second, and
  // there is no choice of interpolation. The rest follows ParseEmpiricalDistribution, with another
  // kind and another attribute name.
  VORTEmpiricalDistribution* distribution = new VORTEmpiricalDistribution(2, file->GetText());
  ReadEmpiricalDistributionFile(errors, distribution);
  if (*errors != 0) {
    VORTEmpiricalDistribution::Delete(distribution);
    return nullptr;
  }
  VORTStochasticExpression* term = VORTStochasticExpression::NewOperation(container, 64, nullptr);
  term->GetAttributes()->SetAttribute("__HISTOGRAM__", distribution,
                                      VORTEmpiricalDistribution::Delete);
  return term;
}
