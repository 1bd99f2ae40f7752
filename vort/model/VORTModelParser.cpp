// VORTModelParser: construction and the declarations of the native text format, read by
// recursive descent with one token of look-ahead and no recovery.
#include "vort/model/VORTModelParser.h"

#include <cstdlib>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTCCFGroup.h"
#include "vort/model/VORTAliasing.h"
#include "vort/model/VORTBlock.h"
#include "vort/model/VORTContainer.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTModelLexer.h"
#include "vort/model/VORTParameter.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTStochasticExpression.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTInterpreter.h"
#include "vort/script/VORTToken.h"

namespace {

// Keyword codes of the declarations.
enum {
  // These codes share one number space with the characters and the lexer's own kinds (200 to 213),
  // because a token's GetKind is compared with all three. A new code must stay clear of both and
  // be the one the lexer gives that keyword.
  kBlock = 300,
  kClass = 301,
  kExtends = 302,
  kClones = 303,
  kEmbeds = 304,
  kEnd = 305,
  kAs = 306,
  kBasicEvent = 400,
  kGate = 401,
  kHouseEvent = 402,
  kState = 403,
  kFlow = 404,
  kSource = 405,
  kParameter = 406,
  kCCFGroup = 690,
  kBetaFactor = 691,
  kMGL = 692,
  kAlphaFactor = 693,
  kPhiFactor = 694,
  kPureModel = 800
};

}  // namespace

// Token positions count from 1, so position 0 means that no file is being read; ParseTextFile
// moves to 1 when it opens one.
VORTModelParser::VORTModelParser(VORTInterpreter* interpreter)
    : _interpreter(interpreter),
      _lexer(new VORTModelLexer()),
      _position(0),
      _model(nullptr),
      _depth(0),
      _tooDeep(false),
      _privateScopes(nullptr) {
  QUILMemoryManager::TraceNew(this, "VORTModelParser");
}

// The lexer and the scope list belong to the parser; the interpreter and the model do not and are
// left alone.
VORTModelParser::~VORTModelParser() {
  QUILMemoryManager::TraceDelete(this, "VORTModelParser");
  delete _lexer;
  delete _privateScopes;
}

// Looks without consuming, though the lexer may have to scan further to answer. Null stands for
// the end of the input, so callers test for it before reading the kind.
VORTToken* VORTModelParser::_Current() { return _lexer->GetToken(_position); }

int VORTModelParser::_CurrentKind() {
  VORTToken* token = _Current();
  // No token kind is 0: the end of the input reads as nothing following.
  return token != nullptr ? token->GetKind() : 0;
}

// A null token changes the report: both code and argument are dropped in favour of 10091, since
// there is no place to point at. Callers can therefore pass _Current() unchecked.
void VORTModelParser::_RaiseAt(unsigned* errors, int code, VORTToken* token,
                               const char* argument) {
  if (token == nullptr) {
    _interpreter->RaiseUnlocatedError(errors, 10091);
    return;
  }
  _interpreter->RaiseError(errors, code, token, argument);
}

bool VORTModelParser::IsPureContainer(VORTContainer* container) {
  // Every container is a block; only a model can carry the flag.
  return container->IsModel() && static_cast<VORTBlock*>(container)->IsPure();
}

// Without a model nothing is pure, which is also the state after ResetState.
bool VORTModelParser::_IsPure() { return _model != nullptr && _model->IsPure(); }

VORTTerm* VORTModelParser::_Drop(VORTTerm* term) {
  delete term;
  return nullptr;
}

// A refused entry leaves _depth as it was, so _Leave must follow only a call that returned true.
// With the bound of 1000, the call that finds _depth at 999 still passes and the next one fails.
// _tooDeep is set even when an error is already counted, because _ParseBody relies on it to keep
// quiet.
bool VORTModelParser::_Enter(unsigned* errors) {
  if (_depth >= kMaximumNesting) {
    _tooDeep = true;
    if (*errors == 0) _RaiseAt(errors, 10090, _Current(), nullptr);
    return false;
  }
  ++_depth;
  return true;
}

void VORTModelParser::ParseTextFile(unsigned* errors, FILE* file, const char* fileName,
                                    VORTModel* model) {
  VORTModelLexer::FileState saved;
  // Must come before Open, which replaces the token list and strings without releasing them: the
  // saved state is then the sole hold on those of an outer file.
  _lexer->SaveFileState(&saved);
  _lexer->Open(fileName, file);
  const int savedPosition = _position;
  VORTModel* savedModel = _model;
  const int savedDepth = _depth;
  const bool savedTooDeep = _tooDeep;
  _model = model;
  _position = 1;
  // A nested file starts with the full nesting allowance, and what it does to the depth and the
  // flag is undone below, so the outer parse continues as if uninterrupted.
  _depth = 0;
  _tooDeep = false;
  ParseDeclarations(errors, model);
  _position = savedPosition;
  _model = savedModel;
  _depth = savedDepth;
  _tooDeep = savedTooDeep;
  // Release first, then restore: the other way round, the outer file's tokens would be deleted and
  // this file's lost.
  _lexer->ReleaseFile();
  _lexer->RestoreFileState(&saved);
}

// declarations ::= { declaration }   (up to `end` or the end of the input)
void VORTModelParser::ParseDeclarations(unsigned* errors, VORTContainer* container) {
  while (*errors == 0) {
    // Nothing before the declaration's first token is looked at again.
    _lexer->DiscardBefore(_position);
    VORTToken* token = _Current();
    // The `end` is left unconsumed for _ParseBody, which checks and takes it.
    if (token == nullptr || token->GetKind() == kEnd) return;
    ParseDeclaration(errors, container);
  }
}

// declaration ::= "#" "pure-model" | block | class | instance | extends | clones | embeds
//               | variable | parameter | ccf-group
void VORTModelParser::ParseDeclaration(unsigned* errors, VORTContainer* container) {
  VORTToken* token = _Current();
  if (token == nullptr) return;
  const int kind = token->GetKind();
  const bool pure = _IsPure();
  switch (kind) {
    case '#': {
      _Consume();
      VORTToken* word = _Current();
      if (word == nullptr || word->GetKind() != kPureModel) {
        // Reported at the '#', since the word after it may be null at the end of the input.
        _interpreter->RaiseError(errors, 10090, token, nullptr);
        return;
      }
      // The flag is accepted in the model itself and before its first declaration, because purity
      // is tested while each later declaration is read; set halfway, it would leave earlier ones
      // unchecked.
      if (static_cast<VORTContainer*>(_model) != container ||
          _model->GetDeclarations()->GetNumberOfItems() != 0) {
        _interpreter->RaiseError(errors, 12101, token, nullptr);
        return;
      }
      _Consume();
      _model->SetPure(true);
      return;
    }
    case kBlock:
    case kClass: {
      // Blocks may nest in any container of a model that is not pure, whereas a class is accepted
      // directly in the model and nowhere deeper.
      if ((kind == kBlock && pure) ||
          (kind == kClass && static_cast<VORTContainer*>(_model) != container)) {
        _interpreter->RaiseError(errors, 12101, token, nullptr);
        return;
      }
      _Consume();
      VORTPath* path = ParsePath(errors, false);
      if (path == nullptr) return;
      // The path is handed over with this call, so it is not deleted here afterwards, whatever the
      // body brings.
      VORTContainer* block = kind == kBlock ? static_cast<VORTContainer*>(container->NewBlock(path))
                                            : static_cast<VORTContainer*>(container->NewClass(path));
      ParseLabel(block);
      // A block or class needs its `end`; the short form closed by ';' exists for instances,
      // extensions and clones.
      _ParseBody(errors, block);
      return;
    }
    // A declaration that opens with a name is an instance, and that name is its class: `Pump P1;`
    // declares P1 of class Pump.
    case VORTModelLexer::kIdentifier:
    case VORTModelLexer::kPath:
      if (pure) {
        _interpreter->RaiseError(errors, 12101, token, nullptr);
        return;
      }
      ParseInstance(errors, container);
      return;
    case kExtends:
    case kClones:
    case kEmbeds:
      if (pure) {
        _interpreter->RaiseError(errors, 12101, token, nullptr);
        return;
      }
      if (kind == kExtends) ParseExtends(errors, container);
      else if (kind == kClones) ParseClones(errors, container);
      else ParseEmbeds(errors, container);
      return;
    case kBasicEvent:
    case kState:
    case kGate:
    case kFlow:
    case kHouseEvent:
    case kSource:
    case kParameter: {
      _Consume();
      VORTPath* name = ParsePath(errors, pure);
      if (name == nullptr) return;
      // Splits the seven keywords by right-hand side: events, states and parameters take a
      // stochastic expression, while gates, flows, house events and sources take a formula.
      const bool expression = kind == kBasicEvent || kind == kState || kind == kParameter;
      VORTDeclaration* declaration;
      // The declaration enters the container before its right-hand side is read, so it stays there
      // without a value if that fails. The numbers 302 to 304 are variable kinds and have nothing
      // to do with the keyword codes of the same value above. State is stored as basic event, flow
      // as gate and source as house event.
      if (kind == kParameter) declaration = container->NewParameter(name);
      else if (kind == kBasicEvent || kind == kState) declaration = container->NewVariable(302, name);
      else if (kind == kGate || kind == kFlow) declaration = container->NewVariable(303, name);
      else declaration = container->NewVariable(304, name);
      ParseLabel(declaration);
      // A declaration without right-hand side is what the writers write for an event or a
      // parameter that has none (Open-PSA files may define a basic event without expression).
      if (_CurrentKind() == ';') {
        _Consume();
        return;
      }
      // A missing '=' is reported, and the right-hand side still read (and dropped) and the ';'
      // still expected.
      ExpectToken(errors, '=');
      if (expression) {
        VORTStochasticExpression* value = ParseStochasticExpression(errors, container);
        // Null means an error has been counted; the declaration then keeps no definition.
        if (value != nullptr) {
          if (kind == kParameter) static_cast<VORTParameter*>(declaration)->SetDefinition(value);
          else static_cast<VORTVariable*>(declaration)->SetProbabilityExpression(value);
        }
      } else {
        VORTGate* formula = ParseFormula(errors, container);
        if (formula != nullptr) static_cast<VORTVariable*>(declaration)->SetDefinition(formula);
      }
      ExpectToken(errors, ';');
      return;
    }
    case kCCFGroup:
      ParseCCFGroup(errors, container);
      return;
    default: {
      QUILMessage* message = _interpreter->RaiseError(errors, 10090, token, nullptr);
      // No native file starts with '<': an Open-PSA file loaded without its format does, after
      // a byte-order mark maybe (three bytes, each an invalid token here).
      bool xml = kind == '<';
      // Tokens are fetched by position here, so looking ahead as far as the fourth consumes
      // nothing.
      if (!xml && _position == 1) {
        static const char kByteOrderMark[] = "\xEF\xBB\xBF";
        xml = true;
        for (int k = 0; k < 3 && xml; ++k) {
          VORTToken* byte = _lexer->GetToken(1 + k);
          const char* text = byte != nullptr ? byte->GetText() : nullptr;
          xml = text != nullptr && text[0] == kByteOrderMark[k] && text[1] == '\0';
        }
        // The three bytes of the mark take positions 1 to 3, so the '<' of an XML file must be
        // token 4.
        VORTToken* next = xml ? _lexer->GetToken(4) : nullptr;
        xml = next != nullptr && next->GetKind() == '<';
      }
      // A '<' further into the file is an ordinary syntax error and gets no hint about the format.
      if (xml && _position == 1)
        VORTInterpreter::AppendDetail(
            message, "the file looks like XML: an Open-PSA model loads with format = open-psa");
      return;
    }
  }
}

void VORTModelParser::_ParseBody(unsigned* errors, VORTContainer* declaration) {
  // Bodies count with the parentheses of formulas: the reader recurses through both.
  if (!_Enter(errors)) return;
  // The nested loop discards tokens as it advances, so a token fetched before this call, here or
  // in a caller, must not be used after it. That is why the current token is fetched again below.
  ParseDeclarations(errors, declaration);
  _Leave();
  // Past the nesting bound every enclosing body would report its missing end: one report is
  // enough.
  if (_tooDeep) return;
  VORTToken* token = _Current();
  if (token == nullptr) {
    _RaiseAt(errors, 10091, nullptr, nullptr);
  } else if (token->GetKind() != kEnd) {
    // An error inside the body stops the loop wherever it stood, so this report can follow the
    // first one.
    _interpreter->RaiseError(errors, 10093, token, "end");
  } else {
    _Consume();
  }
}

void VORTModelParser::_ParseBodyOrSemicolon(unsigned* errors, VORTContainer* declaration) {
  // The ';' stands for an empty body and does not count as a nesting level.
  if (_CurrentKind() == ';') {
    _Consume();
    return;
  }
  _ParseBody(errors, declaration);
}

// instance ::= class-path instance-name [label] ( ";" | declarations "end" )
void VORTModelParser::ParseInstance(unsigned* errors, VORTContainer* container) {
  VORTPath* classPath = ParsePath(errors, false);
  if (classPath == nullptr) return;
  VORTPath* name = ParsePath(errors, false);
  if (name == nullptr) {
    // Until the New call takes them, paths belong to this method, so each early return deletes
    // those already read. The other declarations with two paths follow the same rule.
    delete classPath;
    return;
  }
  // The new name goes first although the text gives the class first: `Pump P1;` passes P1, then
  // Pump.
  VORTContainer* instance = container->NewInstance(name, classPath);
  ParseLabel(instance);
  _ParseBodyOrSemicolon(errors, instance);
}

// extends ::= "extends" path [label] ( ";" | declarations "end" )
void VORTModelParser::ParseExtends(unsigned* errors, VORTContainer* container) {
  _Consume();
  VORTPath* path = ParsePath(errors, false);
  if (path == nullptr) return;
  VORTContainer* extension = container->NewExtension(path);
  ParseLabel(extension);
  _ParseBodyOrSemicolon(errors, extension);
}

// clones ::= "clones" block-path "as" name [label] ( ";" | declarations "end" )
void VORTModelParser::ParseClones(unsigned* errors, VORTContainer* container) {
  _Consume();
  VORTPath* blockPath = ParsePath(errors, false);
  if (blockPath == nullptr) return;
  if (ExpectToken(errors, kAs) == nullptr) {
    delete blockPath;
    return;
  }
  VORTPath* name = ParsePath(errors, false);
  if (name == nullptr) {
    delete blockPath;
    return;
  }
  // `clones A as B` passes B, then A: the new name comes before the path of what is cloned.
  VORTContainer* clone = container->NewClone(name, blockPath);
  ParseLabel(clone);
  _ParseBodyOrSemicolon(errors, clone);
}

// embeds ::= "embeds" path "as" name [label] ";"
void VORTModelParser::ParseEmbeds(unsigned* errors, VORTContainer* container) {
  _Consume();
  VORTPath* target = ParsePath(errors, false);
  if (target == nullptr) return;
  if (ExpectToken(errors, kAs) == nullptr) {
    delete target;
    return;
  }
  VORTPath* name = ParsePath(errors, false);
  if (name == nullptr) {
    delete target;
    return;
  }
  VORTDeclaration* alias = container->NewAliasing(name, target);
  ParseLabel(alias);
  // An embedding has no body, so nothing but ';' can close it.
  ExpectToken(errors, ';');
}

// ccf-group ::= "CCF-group" name "=" model [label] "[" member {"," member} "]"
//               "[" factor {"," factor} "]" expression ";"
void VORTModelParser::ParseCCFGroup(unsigned* errors, VORTContainer* container) {
  // The keyword token is kept for the count error at the end. It stays valid because tokens are
  // discarded between declarations and not within one.
  VORTToken* keyword = ExpectToken(errors, kCCFGroup);
  if (keyword == nullptr) return;
  VORTPath* name = ParsePath(errors, _IsPure());
  if (name == nullptr) return;
  if (ExpectToken(errors, '=') == nullptr) {
    delete name;
    return;
  }
  VORTToken* word = _Current();
  // These values name the group's model for NewCCFGroup. They are not token kinds, although 401 to
  // 404 are also the codes of gate, house event, state and flow.
  int kind = 0;
  switch (word != nullptr ? word->GetKind() : 0) {
    case kBetaFactor: kind = 401; break;
    case kMGL: kind = 402; break;
    case kAlphaFactor: kind = 403; break;
    case kPhiFactor: kind = 404; break;
    default: break;
  }
  if (kind == 0) {
    delete name;
    if (word == nullptr) _RaiseAt(errors, 10091, nullptr, nullptr);
    else _interpreter->RaiseError(errors, 10082, word, nullptr);
    return;
  }
  _Consume();
  // From here on the group is part of the container, so the returns below delete nothing and leave
  // it as far as it was read.
  VORTCCFGroup* group = container->NewCCFGroup(kind, name);
  ParseLabel(group);
  if (ExpectToken(errors, '[') == nullptr) return;
  // The list needs at least one member, and a comma must be followed by another: both `[]` and
  // `[a, ]` fail in ParsePath.
  while (*errors == 0) {
    VORTPath* member = ParsePath(errors, false);
    if (member == nullptr) break;
    // 302 is the variable kind that ParseDeclaration gives basic events and states. The member is
    // stored as a reference by path, and nothing is looked up here, so a group may come before its
    // members in the text.
    group->AddMember(VORTGate::NewReference(container, 302, member));
    if (_CurrentKind() != ',') break;
    _Consume();
  }
  _ExpectClosing(errors, ']');
  if (*errors != 0) return;
  if (ExpectToken(errors, '[') == nullptr) return;
  int factors = 0;
  while (*errors == 0) {
    VORTStochasticExpression* factor = ParseStochasticExpression(errors, container);
    if (factor == nullptr) break;
    // Factors take slots in reading order, whatever the model: `[x, y, z]` fills slots 0, 1 and 2
    // and leaves the count at 3.
    VORTModelParser::StoreFactor(group, factors++, factor);
    if (_CurrentKind() != ',') break;
    _Consume();
  }
  _ExpectClosing(errors, ']');
  if (*errors != 0) return;
  VORTStochasticExpression* distribution = ParseStochasticExpression(errors, container);
  if (distribution != nullptr) group->SetTotal(distribution);
  ExpectToken(errors, ';');
  if (*errors != 0) return;
  // Levels depend on the number of members and factors, so they are assigned once both lists are
  // complete. An MGL group of 4 members needs 3 factors, which move from slots 0 to 2 to levels 2
  // to 4. A wrong count belongs to no single token, hence the report at the keyword.
  if (!VORTModelParser::PlaceFactorsByLevel(group, factors))
    _interpreter->RaiseError(errors, 12103, keyword, nullptr);
}

void VORTModelParser::_ExpectClosing(unsigned* errors, int kind) {
  VORTToken* token = _Current();
  if (token == nullptr) {
    _RaiseAt(errors, 10091, nullptr, nullptr);
  } else if (token->GetKind() != kind) {
    _interpreter->RaiseError(errors, 10093, token, _lexer->GetTokenName(kind));
  } else {
    _Consume();
  }
}

// The label is optional, so any other token is left in place without an error. An unclosed label
// has its own kind and is not taken either; it fails at whatever the caller reads next.
void VORTModelParser::ParseLabel(VORTDeclaration* declaration) {
  VORTToken* token = _Current();
  if (token == nullptr || token->GetKind() != VORTModelLexer::kLabel) return;
  _Consume();
  declaration->GetAttributes()->SetAttribute("__label__", token->GetText());
}

VORTPath* VORTModelParser::ParsePath(unsigned* errors, bool singleName) {
  VORTToken* token = _Current();
  if (token == nullptr) {
    _RaiseAt(errors, 10091, nullptr, nullptr);
    return nullptr;
  }
  // Consumed before its kind is checked, so a wrong token is skipped as well as reported, unlike
  // in ExpectToken.
  _Consume();
  // Keywords carry their own kinds and so cannot serve as names: `gate end` is refused here.
  if (token->GetKind() != VORTModelLexer::kIdentifier && token->GetKind() != VORTModelLexer::kPath) {
    _interpreter->RaiseError(errors, 10093, token, "path");
    return nullptr;
  }
  // The caller owns the new path until it passes it on.
  return new VORTPath(token->GetText(), singleName);
}

VORTToken* VORTModelParser::ExpectToken(unsigned* errors, int kind) {
  VORTToken* token = _Current();
  if (token == nullptr) {
    _RaiseAt(errors, 10091, nullptr, nullptr);
    return nullptr;
  }
  // A token of another kind stays current, so a caller that goes on after the error sees it again.
  if (token->GetKind() != kind) {
    _interpreter->RaiseError(errors, 10093, token, _lexer->GetTokenName(kind));
    return nullptr;
  }
  _Consume();
  return token;
}

bool VORTModelParser::_ParseIntegerToken(unsigned* errors, int* value) {
  VORTToken* token = ExpectToken(errors, VORTModelLexer::kInteger);
  // On failure *value is left untouched, so callers must test the result before using it.
  if (token == nullptr) return false;
  // atoi is undefined beyond the int range: such a count is refused.
  if (!QUILRawString::IsInt(token->GetText())) {
    _interpreter->RaiseError(errors, 10072, token, token->GetText());
    return false;
  }
  *value = QUILRawString::ToInt(token->GetText());
  return true;
}
