// GTSXMLParser: reader of guardlint's GTS XML dialect. The reader never stops at a problem: it
// reports it, leaves the element out and goes on; objects built for a left-out element are
// deleted.
#include "guardlint/src/Shell/GTSXMLParser.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "guardlint/src/Models/GTSBlock.h"
#include "guardlint/src/Models/GTSEvent.h"
#include "guardlint/src/Models/GTSExpression.h"
#include "guardlint/src/Models/GTSInstruction.h"
#include "guardlint/src/Models/GTSModel.h"
#include "guardlint/src/Models/GTSObserver.h"
#include "guardlint/src/Models/GTSParameter.h"
#include "guardlint/src/Models/GTSSymbolSet.h"
#include "guardlint/src/Models/GTSVariable.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Messengers/QUILMessage.h"
#include "quil/src/Messengers/QUILMessenger.h"
#include "quil/src/XML/QUILXMLDocument.h"
#include "quil/src/XML/QUILXMLNode.h"
#include "quil/src/XML/QUILXMLParser.h"

namespace guardlint {

namespace {

// The XML reader's message for a file that does not begin with "<?".
const int kIllFormedHeader = 1004;

// Accepts null and nodes that are not elements (IsNode() false) and answers false for them, so
// callers pass the result of GetChildNode or GetNextSibling without testing it first. The
// comparison is case-sensitive: "symbol" is not "Symbol".
bool IsElement(QUILXMLNode* node, const char* name) {
  return node != nullptr && node->IsNode() && node->GetName() != nullptr &&
         std::strcmp(node->GetName(), name) == 0;
}

// _LoadExpression scans the table from the top and takes the first match. It tests "Boolean",
// "Integer", "Real", "Symbol", "variable", "parameter" and "curve" before the table, so an entry
// under one of those names would not be reached.
struct OperatorName {
  const char* name;
  GTSExpression::Type type;
};

// The operator elements whose operands are all their children.
const OperatorName kOperators[] = {
    {"not", GTSExpression::NOT},
    {"or", GTSExpression::OR},
    {"and", GTSExpression::AND},
    {"eq", GTSExpression::EQ},
    {"df", GTSExpression::DF},
    {"gt", GTSExpression::GT},
    {"lt", GTSExpression::LT},
    {"geq", GTSExpression::GEQ},
    {"leq", GTSExpression::LEQ},
    {"minus", GTSExpression::MINUS},
    {"add", GTSExpression::ADD},
    {"sub", GTSExpression::SUB},
    {"mul", GTSExpression::MUL},
    {"div", GTSExpression::DIV},
    {"intdiv", GTSExpression::INT_DIV},
    {"count", GTSExpression::COUNT},
    {"min", GTSExpression::MIN},
    {"max", GTSExpression::MAX},
    {"abs", GTSExpression::ABS},
    {"ceil", GTSExpression::CEIL},
    {"floor", GTSExpression::FLOOR},
    {"log", GTSExpression::LOG},
    {"log10", GTSExpression::LOG10},
    {"exp", GTSExpression::EXP},
    {"pow", GTSExpression::POW},
    {"mod", GTSExpression::MOD},
    {"sqrt", GTSExpression::SQRT},
    {"ite", GTSExpression::ITE},
    {"time", GTSExpression::TIME},
    {"exponential", GTSExpression::EXPONENTIAL},
    {"Dirac", GTSExpression::DIRAC},
    {"Weibull", GTSExpression::WEIBULL},
    {"constant", GTSExpression::CONSTANT},
    {"uniform", GTSExpression::UNIFORM},
};

}  // namespace

// First reading: drops every element below the roots once it is complete.
class GTSXMLParser::CheckingObserver : public QUILXMLParser::Observer {
public:
  // Nothing is kept or counted at the opening; this reading matters only for the result of
  // ParseFile.
  void Opened(QUILXMLNode*, int) override {}
  void Closed(QUILXMLNode* element, int depth) override {
    // Emptying the parent deletes the element itself too, so nothing may touch it after this call.
    // An element at depth 1 stays, as it has no parent element to empty.
    if (depth >= 2) element->GetParent()->DeleteDescendants();
  }
};

// Second or sole reading: passes the XML reader's open and close events on to the private handlers
// of the reader, which fill the model while the file is being parsed.
class GTSXMLParser::LoadingObserver : public QUILXMLParser::Observer {
public:
  explicit LoadingObserver(GTSXMLParser& reader) : _reader(reader) {}
  void Opened(QUILXMLNode* element, int depth) override { _reader._OpenElement(element, depth); }
  void Closed(QUILXMLNode* element, int depth) override { _reader._CloseElement(element, depth); }

private:
  // The observer is a local of _LoadReading, a method of this same reader, so the reference cannot
  // outlive its target.
  GTSXMLParser& _reader;
};

// The model starts null, and LoadModel refuses to run until one has been given. The messenger is
// that of the XML reader, so syntax errors and the messages raised here end up in one list, in
// order of creation.
GTSXMLParser::GTSXMLParser(GTSShell* shell)
    : _shell(shell), _messenger(nullptr), _raisedTo(nullptr), _model(nullptr),
      _inputFileName(nullptr), _inOrvane(false), _orvaneMet(false), _openBlock(nullptr),
      _openAssertion(nullptr) {
  QUILMemoryManager::TraceNew(this, "GTSXMLParser");
  _parser = new QUILXMLParser();
  _messenger = _parser->GetMessenger();
  _raisedTo = _messenger;
  // Comes after _messenger is set, because the patterns are registered on it.
  _InitializeMessagePatterns();
}

GTSXMLParser::~GTSXMLParser() {
  QUILMemoryManager::TraceDelete(this, "GTSXMLParser");
  // The model is not deleted here: this class fills it but does not own it.
  delete _parser;
}

// The number after each code is how many arguments its text takes: 0 without a placeholder, 1 for
// %1, 2 for %1 and %2. A code raised without a pattern here still gives a message, but one with an
// empty text.
void GTSXMLParser::_InitializeMessagePatterns() {
  _messenger->NewMessagePattern(GTSExecutionError_InternalError, 0, "Internal error");
  _messenger->NewMessagePattern(GTSExecutionError_UnableToOpenFile, 1,
                                "Unable to open file \"%1\"");
  _messenger->NewMessagePattern(GTSParseError_MissingElement, 1, "Missing element \"%1\"");
  _messenger->NewMessagePattern(GTSParseError_IncorrectElement, 0, "Incorrect element");
  _messenger->NewMessagePattern(GTSParseError_UndeclaredElement, 2, "Undeclared %1 \"%2\"");
  _messenger->NewMessagePattern(GTSParseError_MissingAttribute, 1, "Missing attribute \"%1\"");
  _messenger->NewMessagePattern(GTSParseError_IncorrectType, 1, "Incorrect type \"%1\"");
  // The placeholders stand in reverse order, while callers give the attribute first and its value
  // second: "value" then "abc" reads: Wrong value "abc" of attribute "value".
  _messenger->NewMessagePattern(GTSParseError_IncorrectAttributeValue, 2,
                                "Wrong value \"%2\" of attribute \"%1\"");
  _messenger->NewMessagePattern(GTSParseError_IncorrectNumberOfChildren, 1,
                                "Wrong number of children of element \"%1\"");
}

// Turns a text T and a reason R into "T (R)". When either pointer is null the message keeps its
// text, so the result of a failed message creation can be passed straight in.
void GTSXMLParser::AppendReason(QUILMessage* message, const char* reason) {
  if (message == nullptr || reason == nullptr) return;
  char* text =
      QUILRawString::Append(message->GetText() != nullptr ? message->GetText() : "", " (", reason);
  char* closed = text != nullptr ? QUILRawString::Append(text, ")") : nullptr;
  if (closed != nullptr) message->SetText(closed);
  // Both strings were built here and are released here, including the first one, which still lacks
  // the closing parenthesis.
  QUILRawString::Delete(closed);
  QUILRawString::Delete(text);
}

// Joins the XML reader's syntax errors with this reader's own codes, both bounds included: 11001
// and 11007 count, 11008 does not. A new parse message numbered beyond the range needs the bound
// moved, or it is not recognised by this test.
bool GTSXMLParser::IsParseErrorCode(int code) {
  return QUILXMLParser::IsXMLSyntaxError(code) || (code >= 11001 && code <= 11007);
}

// Creates a message about a node in the messenger that _raisedTo points to, which is a waiting one
// during _LoadInOneReading. It only reports: the caller must still return or clean up by itself.
QUILMessage* GTSXMLParser::_Raise(QUILXMLNode* node, int code, const char* argument1,
                                  const char* argument2) {
  // The text always comes from the run's catalogue, whichever messenger keeps the message.
  QUILMessagePattern* pattern = _messenger->LookForMessagePattern(code);
  QUILMessage* message = pattern != nullptr
                             ? _raisedTo->NewMessageFromPattern(pattern, argument1, argument2)
                             : _raisedTo->NewMessage(code, "");
  if (message != nullptr) {
    // -1 stands for an unknown position: the line when there is no node, the column in all cases.
    message->SetMetaData(_inputFileName, node != nullptr ? node->GetLineNumber() : -1, -1);
  }
  return message;
}

// Returns 1 when there is no model or the file cannot be opened, and 0 once the file has been
// read, even if it was full of errors. A caller learns of parse errors from the messenger, not
// from this result.
int GTSXMLParser::LoadModel(const char* fileName) {
  if (_model == nullptr) {
    QUILMessage* message = _messenger->NewMessageFromPattern(GTSExecutionError_InternalError);
    if (message != nullptr) message->SetMetaData(fileName, -1, -1);
    return 1;
  }
  // Cleared because fopen is not called for a null name: an errno left by some earlier call would
  // otherwise be given as the reason. With 0 here, the reason becomes ENOENT.
  errno = 0;
  FILE* input = fileName != nullptr ? std::fopen(fileName, "rb") : nullptr;
  int reason = input == nullptr ? (errno != 0 ? errno : ENOENT) : 0;
  // A directory opens, then reads as an empty file: it is a file that cannot be opened.
  struct stat status;
  // status is used again below to choose the way of reading, so it must be filled for any file
  // that gets past this point.
  if (input != nullptr && fstat(fileno(input), &status) != 0) reason = errno != 0 ? errno : EIO;
  else if (input != nullptr && S_ISDIR(status.st_mode)) reason = EISDIR;
  // A file that opened but was then refused is closed and set to null, so that one test below
  // handles both kinds of failure.
  if (input != nullptr && reason != 0) {
    std::fclose(input);
    input = nullptr;
  }
  if (input == nullptr) {
    AppendReason(_messenger->NewMessageFromPattern(GTSExecutionError_UnableToOpenFile,
                                                   fileName != nullptr ? fileName : ""),
                 std::strerror(reason));
    return 1;
  }
  // Set before any reading, since the messages raised while loading take their file name from
  // here.
  _inputFileName = fileName;
  _parser->SetInputFileName(fileName);
  // An XML file starts with '<', after a byte-order mark maybe: any other first byte is that of
  // another kind of file, most likely an Orvane source given in place of what ov3c makes of it.
  const int firstByte = std::fgetc(input);
  // The byte goes back so that the XML reader sees the file from its start, even on a pipe, which
  // cannot be rewound. EOF is not a byte and must not be pushed back.
  if (firstByte != EOF) std::ungetc(firstByte, input);
  // fgetc gives bytes as 0 to 255, so the first byte of a UTF-8 mark compares equal to 0xEF. An
  // empty file yields EOF, which matches neither value and therefore counts as not XML.
  const bool notXML = firstByte != '<' && firstByte != 0xEF;
  // Taken before reading, so that _ExplainHeaderError can tell this file's messages from those of
  // files loaded earlier.
  const int messagesBefore = _messenger->GetNumberOfMessages();
  // Reading by pieces may need to rewind the file, which a regular file allows. Anything else,
  // such as a pipe, can be read once, so it is held whole as a document and loaded after the
  // syntax is known to be right.
  if (S_ISREG(status.st_mode)) {
    _LoadModelPieceByPiece(input);
  } else {
    QUILXMLDocument* document = new QUILXMLDocument();
    int syntaxError = _parser->ParseFile(document, input);
    // A file with a syntax error contributes nothing but the XML reader's messages.
    if (syntaxError == 0) _LoadModel(document);
    delete document;
  }
  std::fclose(input);
  if (notXML) _ExplainHeaderError(messagesBefore);
  return 0;
}

// Messages are told apart by position: with 3 messages before this file, indices 0 to 2 are
// skipped and the search starts at index 3. The first message with the header code gets the
// explanation added, then the search stops.
void GTSXMLParser::_ExplainHeaderError(int messagesBefore) {
  QUILCursor* cursor = _messenger->NewCursorOnMessages();
  int index = 0;
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment(), ++index) {
    QUILMessage* message = static_cast<QUILMessage*>(cursor->GetItem());
    if (index < messagesBefore || message->GetCode() != kIllFormedHeader) continue;
    QUILString text(message->GetText() != nullptr ? message->GetText() : "");
    text.Append(" (not a GTS XML model: ov3c compiles .ov sources into one)");
    message->SetText(text.GetAscii());
    break;
  }
  delete cursor;
}

// Decides whether _LoadInOneReading may undo a failed file with Reset. If the model gains another
// kind of content, it must be tested here too, or a syntax error in a later file would wipe out
// what an earlier one loaded.
bool GTSXMLParser::_IsModelEmpty() const {
  return _model->GetNumberOfSymbols() == 0 && _model->GetNumberOfSymbolSets() == 0 &&
         _model->GetNumberOfDomains() == 0 && _model->GetNumberOfTypes() == 0 &&
         _model->GetNumberOfBlocks() == 0 && _model->GetCurrentBlock() == nullptr;
}

void GTSXMLParser::_LoadModelPieceByPiece(FILE* input) {
  QUILXMLDocument* document = new QUILXMLDocument();
  // With content from an earlier file in the model, Reset would destroy that as well, so the
  // syntax is then checked in a reading of its own before anything is added.
  if (_IsModelEmpty()) {
    _LoadInOneReading(document, input);
  } else {
    _LoadInTwoReadings(document, input);
  }
  // The observers are locals of the methods called above, and the early return of
  // _LoadInTwoReadings leaves the parser holding the address of one that is gone. This clears it
  // before the next ParseFile.
  _parser->SetObserver(nullptr);
  delete document;
}

void GTSXMLParser::_LoadInTwoReadings(QUILXMLDocument* document, FILE* input) {
  CheckingObserver checking;
  _parser->SetObserver(&checking);
  // On a syntax error the model is still untouched, and the XML reader has already reported the
  // error, so there is nothing to undo.
  if (_parser->ParseFile(document, input) != 0) return;
  // The checking reading left the file at its end; without this the loading reading would find
  // nothing.
  std::rewind(input);
  _LoadReading(document, input);
  _RaiseIfOrvaneMissing();
}

// perf: the syntax check cost a sixth of a large run as a reading of its own. With nothing
// loaded before, a syntax error is undone by emptying the model again, and the reader's
// messages wait apart until the file has read through, so that such a file still leaves only
// the XML reader's messages.
void GTSXMLParser::_LoadInOneReading(QUILXMLDocument* document, FILE* input) {
  QUILMessenger pending;
  // Redirects the messages of _Raise only. The XML reader goes on writing its syntax errors
  // straight to the run's messenger.
  _raisedTo = &pending;
  int syntaxError = _LoadReading(document, input);
  // Must come before any return, because pending is a local: left in place, _raisedTo would point
  // to a destroyed messenger at the next message.
  _raisedTo = _messenger;
  if (syntaxError != 0) {
    // Removes whatever was loaded before the error. The waiting messages vanish with pending, so
    // none of them refers to a model that is no longer there.
    _model->Reset();
    return;
  }
  QUILCursor* cursor = pending.NewCursorOnMessages();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    QUILMessage* message = static_cast<QUILMessage*>(cursor->GetItem());
    char* fileName = nullptr;
    int line = -1;
    int column = -1;
    // NewMessage takes just a code and a text, so the file name, line and column are carried over
    // separately.
    message->GetMetaData(fileName, line, column);
    QUILMessage* copy = _messenger->NewMessage(message->GetCode(), message->GetText());
    if (copy != nullptr) copy->SetMetaData(fileName, line, column);
  }
  delete cursor;
  // After the copying, so that this message follows those raised during the reading. It goes
  // directly to the run's messenger.
  _RaiseIfOrvaneMissing();
}

// Loads the file through the observer and returns the XML reader's result, 0 when the file read
// through. The handlers' state is reset first because the same reader serves one input file after
// another, and a syntax error may have left it halfway through a block.
int GTSXMLParser::_LoadReading(QUILXMLDocument* document, FILE* input) {
  _inOrvane = false;
  _orvaneMet = false;
  _openBlock = nullptr;
  LoadingObserver loading(*this);
  _parser->SetObserver(&loading);
  int syntaxError = _parser->ParseFile(document, input);
  _parser->SetObserver(nullptr);
  // Just the pointer is cleared: the block was made by the model and stays there.
  _openBlock = nullptr;
  // Left open by a syntax error.
  delete _openAssertion;
  // Cleared after the deletion, otherwise the next file's first closing element would be loaded
  // into a deleted instruction.
  _openAssertion = nullptr;
  return syntaxError;
}

// As _LoadModel(document) says when the document has no such root.
void GTSXMLParser::_RaiseIfOrvaneMissing() {
  // The flag is set when the root opens, so an "orvane" element without children counts as present
  // and gives no message.
  if (_orvaneMet) return;
  QUILMessage* message = _messenger->NewMessageFromPattern(GTSParseError_MissingElement, "orvane");
  if (message != nullptr) message->SetMetaData(_inputFileName, -1, -1);
}

// The loading order is that of _LoadModel(root) on the whole document: the children of the
// first "orvane" root in document order, a block's name when its element opens (its children
// follow it), a domain and each child of a block when its element is complete. Complete
// elements below the roots are dropped once loaded: nothing refers to them afterwards.
void GTSXMLParser::_OpenElement(QUILXMLNode* element, int depth) {
  if (depth == 1) {
    // _orvaneMet stays set after the root closes while _inOrvane does not, so a second "orvane"
    // root is parsed but its content is left out.
    if (!_orvaneMet && IsElement(element, "orvane")) {
      _orvaneMet = true;
      _inOrvane = true;
    }
  } else if (depth == 2 && _inOrvane && IsElement(element, "define-block")) {
    // Attributes are already known when an element opens, its children are not. Without a name,
    // _openBlock stays null and the block's children are passed over after this one message.
    const char* name = _LoadXMLAttribute(element, "name");
    _openBlock = name != nullptr ? _model->NewBlock(name, name) : nullptr;
  } else if (depth == 3 && _inOrvane && _openBlock != nullptr && IsElement(element, "assertion")) {
    // perf: an assertion may hold one assignment per instance of the model, a fifth of the
    // file; its instructions are loaded as each child closes so that it is never held whole.
    _openAssertion = GTSInstruction::NewBlock();
  }
}

// Loads and then drops what has just closed. Depth 1 is a root, 2 a domain or block, 3 a child of
// a block, 4 an instruction of an assertion. DeleteDescendants on the parent deletes the element
// too, so each such call is followed by a return or the end of the method.
void GTSXMLParser::_CloseElement(QUILXMLNode* element, int depth) {
  if (depth == 1) {
    _inOrvane = false;
    return;
  }
  QUILXMLNode* parent = element->GetParent();
  if (depth == 2) {
    // A domain is loaded whole here, with its symbols still below it. A block needs nothing more
    // at this point, as its children were loaded while they closed.
    if (_inOrvane && IsElement(element, "define-domain")) _LoadDomainDeclaration(element);
    // Prevents children of the next depth 2 element from being added to the block that has just
    // ended.
    _openBlock = nullptr;
    parent->DeleteDescendants();
    return;
  }
  // Not null from the opening of an assertion at depth 3 until its close, so depths 3 and above
  // seen here belong to that assertion.
  if (_openAssertion != nullptr) {
    // Parts nested in an instruction must stay in the tree until the whole instruction closes at
    // depth 4 and is loaded in one go.
    if (depth > 4) return;
    // The children read so far, texts and comments among them, in file order, as
    // _LoadAssertion would take them.
    _LoadInstructionChildren(depth == 4 ? parent : element, _openAssertion);
    // The assertion is emptied after each instruction, so the next close finds just what came
    // since. With assignments a, b and c, each close at depth 4 loads one, and the close at depth
    // 3 loads what follows c. Without the emptying, a would be loaded three more times.
    if (depth == 4) {
      parent->DeleteDescendants();
      return;
    }
    // The block now holds the instruction, so the pointer is cleared next; otherwise _LoadReading
    // would delete it under the block.
    _openBlock->SetAssertion(_openAssertion);
    _openAssertion = nullptr;
    parent->DeleteDescendants();
    return;
  }
  // Deeper elements are left alone until their ancestor at depth 3 closes, because _LoadBlockChild
  // needs the complete subtree.
  if (depth != 3 || !_inOrvane || !IsElement(parent, "define-block")) return;
  if (_openBlock != nullptr) _LoadBlockChild(element, _openBlock);
  parent->DeleteDescendants();
}

// Used when the document was held whole. Roots with another name are passed over, and loading
// stops after the first "orvane".
void GTSXMLParser::_LoadModel(QUILXMLDocument* document) {
  for (QUILXMLNode* root = document->GetFirstRoot(); root != nullptr;
       root = root->GetNextSibling()) {
    if (IsElement(root, "orvane")) {
      _LoadModel(root);
      return;
    }
  }
  QUILMessage* message = _messenger->NewMessageFromPattern(GTSParseError_MissingElement, "orvane");
  if (message != nullptr) message->SetMetaData(_inputFileName, -1, -1);
}

// Children with other names are skipped without a message, unlike unknown elements inside an
// expression or an instruction.
void GTSXMLParser::_LoadModel(QUILXMLNode* root) {
  for (QUILXMLNode* child = root->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    if (IsElement(child, "define-domain")) {
      _LoadDomainDeclaration(child);
    } else if (IsElement(child, "define-block")) {
      _LoadGTSDeclaration(child);
    }
  }
}

// For attributes that must be present: the message is raised here, so callers just test for null
// and give up. An attribute that may be absent is to be read with GetAttributeValue, as
// _LoadNumber does.
const char* GTSXMLParser::_LoadXMLAttribute(QUILXMLNode* node, const char* name) {
  const char* value = node->GetAttributeValue(name);
  if (value == nullptr) _Raise(node, GTSParseError_MissingAttribute, name);
  return value;
}

// Children other than "Symbol" are skipped silently, and a symbol without a value is reported and
// left out while the domain keeps the others. Without a name nothing is built and the symbols are
// not looked at.
void GTSXMLParser::_LoadDomainDeclaration(QUILXMLNode* node) {
  const char* name = _LoadXMLAttribute(node, "name");
  if (name == nullptr) return;
  GTSSymbolSet* set = new GTSSymbolSet();
  for (QUILXMLNode* child = node->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    if (!IsElement(child, "Symbol")) continue;
    const char* value = _LoadXMLAttribute(child, "value");
    if (value != nullptr) set->AddSymbol(_model->NewSymbol(value));
  }
  _model->NewDomain(name, set);
  // A set that the model did not register still belongs to this method and has to be deleted here.
  if (!set->IsRegistered()) delete set;
}

// Loads a complete block from a document held whole. Reading by pieces does the same work in
// _OpenElement and _CloseElement, so a change to one path must be made in the other.
void GTSXMLParser::_LoadGTSDeclaration(QUILXMLNode* node) {
  const char* name = _LoadXMLAttribute(node, "name");
  if (name == nullptr) return;
  GTSBlock* block = _model->NewBlock(name, name);
  // Document order: a transition can only name an event declared before it.
  for (QUILXMLNode* child = node->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling())
    _LoadBlockChild(child, block);
}

// Shared by both ways of reading. Children that match no name, texts included, are ignored without
// a message. The assertion case is reached from _LoadGTSDeclaration only, since _CloseElement
// handles an open assertion before it comes here.
void GTSXMLParser::_LoadBlockChild(QUILXMLNode* child, GTSBlock* block) {
  if (IsElement(child, "define-variable")) {
    _LoadVariableDeclaration(child, block);
  } else if (IsElement(child, "define-parameter")) {
    _LoadParameterDeclaration(child, block);
  } else if (IsElement(child, "define-event")) {
    _LoadEventDeclaration(child, block);
  } else if (IsElement(child, "define-observer")) {
    _LoadObserverDeclaration(child, block);
  } else if (IsElement(child, "assertion")) {
    _LoadAssertion(child, block);
  } else if (IsElement(child, "transition")) {
    _LoadTransition(child, block);
  }
}

// The four basic names are tested before the domains, so a domain called "Real" could not be
// reached through a type attribute. A domain has to be loaded before its first use: one declared
// further down the file is reported as undeclared, and type stays null.
void GTSXMLParser::_LoadType(QUILXMLNode* node, GTSType*& type) {
  type = nullptr;
  const char* text = _LoadXMLAttribute(node, "type");
  if (text == nullptr) return;
  if (std::strcmp(text, "Boolean") == 0) {
    type = _model->NewBooleanType();
  } else if (std::strcmp(text, "Integer") == 0) {
    type = _model->NewIntegerType();
  } else if (std::strcmp(text, "Real") == 0) {
    type = _model->NewRealType();
  } else if (std::strcmp(text, "Symbol") == 0) {
    type = _model->NewSymbolType();
  } else if (_model->LookForDomain(text) != nullptr) {
    type = _model->NewDomainType(text);
  } else {
    _Raise(node, GTSParseError_UndeclaredElement, "domain", text);
  }
}

void GTSXMLParser::_LoadVariableDeclaration(QUILXMLNode* node, GTSBlock* block) {
  const char* name = _LoadXMLAttribute(node, "name");
  GTSType* type = nullptr;
  // Read before the name is tested, so that a declaration lacking both gives both messages in one
  // run.
  _LoadType(node, type);
  if (name == nullptr || type == nullptr) return;
  GTSVariable* variable = block->NewVariable(name);
  variable->SetType(type);
  _LoadAttributes(node, variable);
  // Needs the attributes loaded just above. "init" wins when both are present; with neither, the
  // variable keeps the setting it was created with.
  if (variable->HasAttribute("init")) {
    variable->SetIsState(true);
  } else if (variable->HasAttribute("reset")) {
    variable->SetIsState(false);
  }
}

// Common part of parameters and observers. False means that the declaration must be left out. True
// does not promise a definition: when the expression fails, its message has been raised and
// definition is null, yet the element is still declared.
bool GTSXMLParser::_LoadTypedDefinition(QUILXMLNode* node, const char*& name, GTSType*& type,
                                        GTSExpression*& definition) {
  definition = nullptr;
  name = _LoadXMLAttribute(node, "name");
  _LoadType(node, type);
  if (name == nullptr || type == nullptr) return false;
  // Just the first child defines the element; any further ones are not read.
  QUILXMLNode* first = node->GetFirstChild();
  if (first == nullptr) {
    // Nothing to define it with: rejected so that the check does not run.
    _Raise(node, GTSParseError_MissingElement, "expression");
    return false;
  }
  _LoadExpression(first, definition);
  return true;
}

void GTSXMLParser::_LoadParameterDeclaration(QUILXMLNode* node, GTSBlock* block) {
  const char* name = nullptr;
  GTSType* type = nullptr;
  GTSExpression* definition = nullptr;
  if (!_LoadTypedDefinition(node, name, type, definition)) return;
  GTSParameter* parameter = block->NewParameter(name);
  parameter->SetType(type);
  // May be null after a failed expression, as _LoadTypedDefinition allows.
  parameter->SetDefinition(definition);
}

void GTSXMLParser::_LoadObserverDeclaration(QUILXMLNode* node, GTSBlock* block) {
  const char* name = nullptr;
  GTSType* type = nullptr;
  GTSExpression* definition = nullptr;
  if (!_LoadTypedDefinition(node, name, type, definition)) return;
  GTSObserver* observer = block->NewObserver(name);
  observer->SetType(type);
  observer->SetDefinition(definition);
}

// The event is created before its attributes are read, so it exists for later transitions even if
// an attribute fails.
void GTSXMLParser::_LoadEventDeclaration(QUILXMLNode* node, GTSBlock* block) {
  const char* name = _LoadXMLAttribute(node, "name");
  if (name == nullptr) return;
  _LoadAttributes(node, block->NewEvent(name));
}

// Serves variables and events alike through their common base. Children that are not "attribute"
// elements are skipped silently.
void GTSXMLParser::_LoadAttributes(QUILXMLNode* node, GTSElement* element) {
  for (QUILXMLNode* child = node->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    if (IsElement(child, "attribute")) _LoadAttribute(child, element);
  }
}

void GTSXMLParser::_LoadAttribute(QUILXMLNode* node, GTSElement* element) {
  const char* name = _LoadXMLAttribute(node, "name");
  if (name == nullptr) return;
  QUILXMLNode* first = node->GetFirstChild();
  if (first == nullptr) {
    _Raise(node, GTSParseError_MissingElement, "expression");
    return;
  }
  GTSExpression* value = nullptr;
  _LoadExpression(first, value);
  // A value that failed leaves the attribute unset. For a variable this means that a broken "init"
  // is not seen by the HasAttribute test that follows, and the variable is not marked as state by
  // it.
  if (value != nullptr) element->SetAttribute(name, value);
}

// Used when the block was held whole. Instructions that fail are left out, but the assertion is
// set on the block even if none remain.
void GTSXMLParser::_LoadAssertion(QUILXMLNode* node, GTSBlock* block) {
  GTSInstruction* assertion = GTSInstruction::NewBlock();
  _LoadInstructionChildren(node, assertion);
  block->SetAssertion(assertion);
}

void GTSXMLParser::_LoadTransition(QUILXMLNode* node, GTSBlock* block) {
  // Guarantees that the three lookups below find a child; GetChildNode counts from 1.
  if (node->GetNumberOfChildNodes() != 3) {
    _Raise(node, GTSParseError_IncorrectNumberOfChildren, "transition");
    return;
  }
  GTSElement* event = nullptr;
  GTSExpression* guard = nullptr;
  GTSInstruction* action = nullptr;
  // All three parts are loaded before any result is tested, so one run reports the problems of the
  // event, the guard and the action together.
  _LoadTransitionEvent(node->GetChildNode(1), block, event);
  _LoadTransitionGuard(node->GetChildNode(2), guard);
  _LoadTransitionAction(node->GetChildNode(3), action);
  if (event != nullptr && guard != nullptr && action != nullptr) {
    block->NewTransition(event->ToEvent(), guard, action);
    return;
  }
  // Whichever part did succeed is dropped. The event is not deleted, because it belongs to the
  // block.
  delete guard;
  delete action;
}

void GTSXMLParser::_LoadTransitionEvent(QUILXMLNode* node, GTSBlock* block, GTSElement*& event) {
  event = nullptr;
  if (!IsElement(node, "event")) {
    _Raise(node, GTSParseError_MissingElement, "event");
    return;
  }
  const char* name = _LoadXMLAttribute(node, "name");
  if (name == nullptr) return;
  // The search is made in this block alone, and finds just the events that have been loaded so
  // far.
  event = block->LookForEvent(name);
  if (event == nullptr) _Raise(node, GTSParseError_UndeclaredElement, "event", name);
}

void GTSXMLParser::_LoadTransitionGuard(QUILXMLNode* node, GTSExpression*& guard) {
  _LoadExpression(node, guard);
  // A guard that is not Boolean is deleted and set to null, which _LoadTransition takes as a
  // failure, so the whole transition is left out.
  if (guard != nullptr && !guard->IsBooleanExpression()) {
    _Raise(node, GTSParseError_MissingElement, "Boolean expression");
    delete guard;
    guard = nullptr;
  }
}

void GTSXMLParser::_LoadTransitionAction(QUILXMLNode* node, GTSInstruction*& action) {
  _LoadInstruction(node, action);
}

void GTSXMLParser::_LoadTransitionAssertion(QUILXMLNode* node, GTSInstruction*& assertion) {
  _LoadInstruction(node, assertion);
}

// Sets expression to a new object owned by the caller, or to null. A null node gives null without
// a message; a text or comment node is reported as an incorrect element. A missing operand is
// therefore for the caller to report.
void GTSXMLParser::_LoadExpression(QUILXMLNode* node, GTSExpression*& expression) {
  expression = nullptr;
  if (node == nullptr) return;
  if (!node->IsNode() || node->GetName() == nullptr) {
    _Raise(node, GTSParseError_IncorrectElement);
    return;
  }
  const char* name = node->GetName();
  if (std::strcmp(name, "Boolean") == 0) {
    const char* value = _LoadXMLAttribute(node, "value");
    if (value == nullptr) return;
    // Just these two spellings are accepted: "True" or "1" gives a wrong value message.
    if (std::strcmp(value, "true") == 0) {
      expression = GTSExpression::NewBoolean(true);
    } else if (std::strcmp(value, "false") == 0) {
      expression = GTSExpression::NewBoolean(false);
    } else {
      _Raise(node, GTSParseError_IncorrectAttributeValue, "value", value);
    }
    return;
  }
  if (std::strcmp(name, "Integer") == 0) {
    _LoadNumber(node, true, expression);
    return;
  }
  if (std::strcmp(name, "Real") == 0) {
    _LoadNumber(node, false, expression);
    return;
  }
  if (std::strcmp(name, "Symbol") == 0) {
    _LoadSymbol(node, expression);
    return;
  }
  if (std::strcmp(name, "variable") == 0 || std::strcmp(name, "parameter") == 0) {
    const char* path = _LoadXMLAttribute(node, "name");
    if (path == nullptr) return;
    // One letter is enough, as nothing but "variable" and "parameter" gets here. The path is not
    // looked up, so a reference to an undeclared name raises no message at this point.
    expression = name[0] == 'v' ? GTSExpression::NewVariableReference(path)
                                : GTSExpression::NewParameterReference(path);
    return;
  }
  if (std::strcmp(name, "curve") == 0) {
    _LoadCurve(node, expression);
    return;
  }
  for (const OperatorName& candidate : kOperators) {
    if (std::strcmp(name, candidate.name) == 0) {
      // The node exists before its operands: an operator whose operands all fail stays.
      expression = GTSExpression::NewOperator(candidate.type);
      _LoadExpressionChildren(node, expression);
      return;
    }
  }
  _Raise(node, GTSParseError_IncorrectElement);
}

// A failed operand is skipped, not replaced: an "add" with three children, the second one wrong,
// gets two operands and one message. The operand count is not checked here.
void GTSXMLParser::_LoadExpressionChildren(QUILXMLNode* node, GTSExpression* expression) {
  for (QUILXMLNode* child = node->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    GTSExpression* operand = nullptr;
    _LoadExpression(child, operand);
    if (operand != nullptr) expression->AppendChild(operand);
  }
}

// One element has two meanings. With a value attribute it is a literal; without one it is a cast
// of its first child. The attribute wins when both are there, and the child is then ignored.
void GTSXMLParser::_LoadNumber(QUILXMLNode* node, bool integer, GTSExpression*& expression) {
  expression = nullptr;
  // Read directly rather than through _LoadXMLAttribute, because a missing value is legitimate for
  // a cast and must not raise a message.
  const char* value = node->GetAttributeValue("value");
  if (value != nullptr) {
    // The text is tested before it is converted, so "2.5" in an "Integer" element is reported
    // instead of being cut to 2.
    if (integer && QUILRawString::IsInt(value)) {
      expression = GTSExpression::NewInteger(QUILRawString::ToInt(value));
    } else if (!integer && QUILRawString::IsDouble(value)) {
      expression = GTSExpression::NewReal(QUILRawString::ToDouble(value));
    } else {
      _Raise(node, GTSParseError_IncorrectAttributeValue, "value", value);
    }
    return;
  }
  QUILXMLNode* first = node->GetFirstChild();
  if (first == nullptr) {
    // Neither a value nor an operand to cast: rejected so that the check does not run.
    _Raise(node, GTSParseError_MissingAttribute, "value");
    return;
  }
  GTSExpression* operand = nullptr;
  _LoadExpression(first, operand);
  // The message came from the operand itself, and no empty cast is built around nothing.
  if (operand == nullptr) return;
  expression = integer ? GTSExpression::NewIntegerCast() : GTSExpression::NewRealCast();
  expression->AppendChild(operand);
}

void GTSXMLParser::_LoadSymbol(QUILXMLNode* node, GTSExpression*& expression) {
  expression = nullptr;
  const char* value = _LoadXMLAttribute(node, "value");
  if (value != nullptr) expression = GTSExpression::NewSymbol(_model->NewSymbol(value));
}

// The curve is created first and stays even if it has no points. Children other than "point" are
// skipped without a message.
void GTSXMLParser::_LoadCurve(QUILXMLNode* node, GTSExpression*& expression) {
  expression = GTSExpression::NewCurve();
  for (QUILXMLNode* child = node->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    if (!IsElement(child, "point")) continue;
    GTSExpression* point = nullptr;
    _LoadPoint(child, point);
    if (point != nullptr) expression->AppendChild(point);
  }
}

void GTSXMLParser::_LoadPoint(QUILXMLNode* node, GTSExpression*& expression) {
  // The point is kept even when a coordinate fails: the message already stops the check.
  expression = GTSExpression::NewPoint();
  QUILXMLNode* first = node->GetFirstChild();
  if (first == nullptr) {
    _Raise(node, GTSParseError_IncorrectNumberOfChildren, "point");
    return;
  }
  GTSExpression* coordinate = nullptr;
  // A wrong first coordinate does not stop the method, so the second one is checked in the same
  // run. Children after the second are not read.
  _LoadRealConstant(first, coordinate);
  if (coordinate != nullptr) expression->AppendChild(coordinate);
  QUILXMLNode* second = first->GetNextSibling();
  if (second == nullptr) {
    _Raise(node, GTSParseError_IncorrectNumberOfChildren, "point");
    return;
  }
  // coordinate still holds the first value, already appended. _LoadRealConstant sets it to null
  // before anything else, so a failure here cannot append the first coordinate twice.
  _LoadRealConstant(second, coordinate);
  if (coordinate != nullptr) expression->AppendChild(coordinate);
}

// Stricter than _LoadNumber: a curve's coordinate must be a literal, so a "Real" element that
// casts a child is reported as missing its value.
void GTSXMLParser::_LoadRealConstant(QUILXMLNode* node, GTSExpression*& expression) {
  expression = nullptr;
  if (!IsElement(node, "Real")) {
    _Raise(node, GTSParseError_MissingElement, "Real");
    return;
  }
  const char* value = _LoadXMLAttribute(node, "value");
  if (value == nullptr) return;
  if (!QUILRawString::IsDouble(value)) {
    _Raise(node, GTSParseError_IncorrectAttributeValue, "value", value);
    return;
  }
  expression = GTSExpression::NewReal(QUILRawString::ToDouble(value));
}

// Sets instruction to a new object owned by the caller, or to null. Texts and unknown elements are
// reported; a null node is not.
void GTSXMLParser::_LoadInstruction(QUILXMLNode* node, GTSInstruction*& instruction) {
  instruction = nullptr;
  if (node == nullptr) return;
  if (IsElement(node, "skip")) {
    instruction = GTSInstruction::NewSkip();
  } else if (IsElement(node, "assignment")) {
    _LoadAssignment(node, instruction);
  } else if (IsElement(node, "conditional-assignment")) {
    _LoadConditionalAssignment(node, instruction);
  } else if (IsElement(node, "conditional")) {
    _LoadConditional(node, instruction);
  } else if (IsElement(node, "block")) {
    instruction = GTSInstruction::NewBlock();
    _LoadInstructionChildren(node, instruction);
  } else {
    _Raise(node, GTSParseError_IncorrectElement);
  }
}

// Appends to what the instruction already holds, which lets _CloseElement call it repeatedly for
// one assertion.
void GTSXMLParser::_LoadInstructionChildren(QUILXMLNode* node, GTSInstruction* instruction) {
  for (QUILXMLNode* child = node->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    GTSInstruction* element = nullptr;
    _LoadInstruction(child, element);
    if (element != nullptr) instruction->AppendChild(element);
  }
}

void GTSXMLParser::_LoadVariable(QUILXMLNode* node, const char*& name) {
  name = nullptr;
  if (!IsElement(node, "variable")) {
    _Raise(node, GTSParseError_MissingElement, "variable");
    return;
  }
  name = _LoadXMLAttribute(node, "name");
}

void GTSXMLParser::_LoadAssignment(QUILXMLNode* node, GTSInstruction*& instruction) {
  instruction = nullptr;
  if (node->GetNumberOfChildNodes() != 2) {
    _Raise(node, GTSParseError_IncorrectNumberOfChildren, "assignment");
    return;
  }
  const char* name = nullptr;
  GTSExpression* value = nullptr;
  // The name and the value are both read before either is tested, so that problems on both sides
  // are reported.
  _LoadVariable(node->GetChildNode(1), name);
  _LoadExpression(node->GetChildNode(2), value);
  if (name != nullptr && value != nullptr) {
    instruction = GTSInstruction::NewAssignment(name, value);
    return;
  }
  // Reached with a value when just the variable was wrong; the value then has no owner but this
  // method.
  delete value;
}

// Takes the condition, the variable and the value in that order, and stops at the first problem.
// Each exit after the condition has been built deletes it, since it has no owner until NewIfThen
// takes it. Children after the third are not read.
void GTSXMLParser::_LoadConditionalAssignment(QUILXMLNode* node, GTSInstruction*& instruction) {
  instruction = nullptr;
  QUILXMLNode* first = node->GetFirstChild();
  if (first == nullptr) {
    _Raise(node, GTSParseError_MissingElement, "condition");
    return;
  }
  GTSExpression* condition = nullptr;
  _LoadExpression(first, condition);
  if (condition == nullptr) return;
  if (!condition->IsBooleanExpression()) {
    _Raise(node, GTSParseError_MissingElement, "Boolean expression");
    delete condition;
    return;
  }
  QUILXMLNode* second = first->GetNextSibling();
  if (second == nullptr) {
    _Raise(node, GTSParseError_MissingElement, "variable");
    delete condition;
    return;
  }
  const char* name = nullptr;
  _LoadVariable(second, name);
  if (name == nullptr) {
    delete condition;
    return;
  }
  QUILXMLNode* third = second->GetNextSibling();
  if (third == nullptr) {
    _Raise(node, GTSParseError_MissingElement, "value");
    delete condition;
    return;
  }
  // Produced even when the value fails: its message keeps the model from being checked.
  GTSExpression* value = nullptr;
  _LoadExpression(third, value);
  instruction =
      GTSInstruction::NewIfThen(condition, GTSInstruction::NewAssignment(name, value), nullptr);
}

// Takes a condition, a "then" instruction and an optional "else". Unlike _LoadTransition it stops
// at the first part that fails, so later parts of the same element are not checked in that run.
void GTSXMLParser::_LoadConditional(QUILXMLNode* node, GTSInstruction*& instruction) {
  instruction = nullptr;
  int count = node->GetNumberOfChildNodes();
  if (count < 2 || count > 3) {
    _Raise(node, GTSParseError_IncorrectNumberOfChildren, "conditional");
    return;
  }
  GTSExpression* condition = nullptr;
  _LoadExpression(node->GetChildNode(1), condition);
  if (condition == nullptr) return;
  if (!condition->IsBooleanExpression()) {
    _Raise(node, GTSParseError_MissingElement, "Boolean expression");
    delete condition;
    return;
  }
  GTSInstruction* thenInstruction = nullptr;
  _LoadInstruction(node->GetChildNode(2), thenInstruction);
  if (thenInstruction == nullptr) {
    delete condition;
    return;
  }
  GTSInstruction* elseInstruction = nullptr;
  if (count == 3) {
    _LoadInstruction(node->GetChildNode(3), elseInstruction);
    // A broken "else" drops the whole conditional; keeping the rest would give an instruction that
    // silently does nothing when the condition is false.
    if (elseInstruction == nullptr) {
      delete condition;
      delete thenInstruction;
      return;
    }
  }
  // elseInstruction is null here when there were two children. The new instruction takes over the
  // parts, which are not deleted here any more.
  instruction = GTSInstruction::NewIfThen(condition, thenInstruction, elseInstruction);
}

}  // namespace guardlint
