// VORTInterpreter: construction and destruction of the engine's components, the three phases
// of a script run, statement execution and the recording and printing of catalogue messages.
#include "vort/script/VORTInterpreter.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/extensions/QUILManagedPrinter.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Basics/QUILStringStream.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "quil/src/Containers/QUILListCursor.h"
#include "quil/src/Messengers/QUILMessage.h"
#include "quil/src/Messengers/QUILMessagePattern.h"
#include "quil/src/Messengers/QUILMessenger.h"
#include "quil/src/XML/QUILXMLNode.h"
#include "quil/src/XML/QUILXMLParser.h"
#include "vort/assessment/VORTAnalyzer.h"
#include "vort/assessment/VORTBDDBuilder.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDTBuilder.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTCalculator.h"
#include "vort/assessment/VORTOrderingManager.h"
#include "vort/assessment/VORTRewriter.h"
#include "vort/assessment/VORTSystemBuilder.h"
#include "vort/model/VORTChecker.h"
#include "vort/model/VORTFlattener.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTModelParser.h"
#include "vort/model/VORTModelPrinter.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTMessenger.h"
#include "vort/script/VORTScriptCalculator.h"
#include "vort/script/VORTScriptCommand.h"
#include "vort/script/VORTScriptEnvironment.h"
#include "vort/script/VORTScriptExpression.h"
#include "vort/script/VORTScriptParser.h"
#include "vort/script/VORTScriptPrinter.h"
#include "vort/script/VORTScriptVariable.h"
#include "vort/script/VORTToken.h"

// Builds the engine's components, then takes a script file through loading, execution and a
// closing line. EvalScript has the file parsed into a tree of statements, which ExecuteStatement
// walks recursively, passing commands to their Execute methods and expressions to the script
// calculator. One error counter goes down through all these calls, and once it is not 0 no further
// statement starts. Recorded messages gather in one messenger until PrintMessages writes and
// clears them. The components are created and deleted in a fixed order, because some are built
// from others and model handles depend on the diagram managers.
VORTInterpreter::VORTInterpreter()
    : _sourceModel(nullptr), _targetModel(nullptr), _modelParser(nullptr), _modelPrinter(nullptr),
      _checker(nullptr), _rewriter(nullptr), _flattener(nullptr), _orderingManager(nullptr),
      _analyzer(nullptr), _systemBuilder(nullptr), _bddBuilder(nullptr), _calculator(nullptr),
      _bdtManager(nullptr), _loadedScriptDepth(0), _reportedNulToken(nullptr), _bddManager(nullptr),
      _bdtBuilder(nullptr), _managedPrinter(nullptr),
      _scriptParser(nullptr),
      _scriptPrinter(nullptr), _environment(nullptr), _scriptCalculator(nullptr),
      _messenger(nullptr) {
  QUILMemoryManager::TraceNew(this, "VORTInterpreter");
  // All members are null at this point, so the clean-up below works whichever creation throws.
  try {
    _sourceModel = new VORTModel(false);
    _messenger = new VORTMessenger(this);
    // The model parser's messenger already holds the XML syntax patterns; the catalogue joins
    // them so that every message of a run lands in one list.
    _modelParser = new VORTModelParser(this);
    _modelPrinter = new VORTModelPrinter(this);
    _checker = new VORTChecker(this);
    _rewriter = new VORTRewriter(this);
    // The flattener lives in the model library, which cannot reach the interpreter: it records
    // its reports straight into the run's messenger, the model parser's.
    _flattener = new VORTFlattener(_modelParser->GetMessenger());
    _orderingManager = new VORTOrderingManager(this);
    _analyzer = new VORTAnalyzer(this);
    _systemBuilder = new VORTSystemBuilder(this);
    _bddBuilder = new VORTBDDBuilder(this);
    _calculator = new VORTCalculator();
    _bdtManager = new VORTBDTManager();
    _bddManager = new VORTBDDManager();
    // The ordering manager is built before the two diagram managers, so it receives them here,
    // once both exist.
    _orderingManager->SetManagers(_bdtManager, _bddManager);
    _bdtBuilder = new VORTBDTBuilder(this);
    _managedPrinter = new QUILManagedPrinter();
    // Needs the model parser built above, whose messenger receives the catalogue. The Raise
    // methods look their codes up there, so the script parts come after it.
    _messenger->InitializeMessages(_modelParser->GetMessenger());
    _scriptParser = new VORTScriptParser(this);
    _scriptPrinter = new VORTScriptPrinter(this, "%d", "%g");
    _environment = new VORTScriptEnvironment(nullptr);
    _scriptCalculator = new VORTScriptCalculator(this);
    SetDefaultOptions();
  } catch (...) {
    // A partly built interpreter is still taken apart, so that a failed call leaks nothing.
    _DeleteMembers();
    // The destructor does not run for an object whose constructor threw, so the trace made at the
    // start is balanced here.
    QUILMemoryManager::TraceDelete(this, "VORTInterpreter");
    throw;
  }
}

VORTInterpreter::~VORTInterpreter() {
  QUILMemoryManager::TraceDelete(this, "VORTInterpreter");
  _DeleteMembers();
}

// Shared by the destructor and the failed constructor. Each pointer is cleared after its deletion,
// and deleting null does nothing, so the state of construction does not matter.
void VORTInterpreter::_DeleteMembers() {
  delete _scriptCalculator;
  _scriptCalculator = nullptr;
  delete _environment;
  _environment = nullptr;
  delete _scriptPrinter;
  _scriptPrinter = nullptr;
  delete _scriptParser;
  _scriptParser = nullptr;
  delete _managedPrinter;
  _managedPrinter = nullptr;
  delete _bdtBuilder;
  _bdtBuilder = nullptr;
  delete _calculator;
  _calculator = nullptr;
  delete _bddBuilder;
  _bddBuilder = nullptr;
  delete _systemBuilder;
  _systemBuilder = nullptr;
  delete _analyzer;
  _analyzer = nullptr;
  delete _orderingManager;
  _orderingManager = nullptr;
  delete _flattener;
  _flattener = nullptr;
  delete _rewriter;
  _rewriter = nullptr;
  delete _checker;
  _checker = nullptr;
  // The model parser's messenger holds the recorded messages and the catalogue.
  delete _modelParser;
  _modelParser = nullptr;
  delete _modelPrinter;
  _modelPrinter = nullptr;
  // Handles on the models' variables hold nodes of the two packages, which go after them.
  if (_targetModel != _sourceModel) delete _targetModel;
  // The source and the target may be one model. It is then deleted once, as the source, and the
  // target is only cleared.
  _targetModel = nullptr;
  delete _sourceModel;
  _sourceModel = nullptr;
  delete _bddManager;
  _bddManager = nullptr;
  delete _bdtManager;
  _bdtManager = nullptr;
  delete _messenger;
  _messenger = nullptr;
}

void VORTInterpreter::SetSourceModel(VORTModel* model) {
  // Without this test, setting the current model again would delete it and keep a pointer to freed
  // memory.
  if (model == _sourceModel) return;
  // A target that is the same object as the old source would dangle after the deletion, so it
  // becomes null and must be set again before use. A separate target is kept.
  if (_targetModel == _sourceModel) _targetModel = nullptr;
  delete _sourceModel;
  _sourceModel = model;
}

void VORTInterpreter::SetTargetModel(VORTModel* model) {
  if (model == _targetModel) return;
  // The old target is deleted only when it is a model of its own; when it is also the source, the
  // source pointer still owns it.
  if (_targetModel != _sourceModel) delete _targetModel;
  _targetModel = model;
}

void VORTInterpreter::EvalScript(unsigned* errors, const char* path) {
  // A null path writes the empty text in the phase lines.
  const char* shown = path != nullptr ? path : "";
  std::printf("load VORT script %s\n", shown);
  std::fflush(stdout);
  // The root of the statement tree is owned by this call and deleted on each way out: load errors,
  // exceptions and the normal end.
  VORTScriptCommand* root = new VORTScriptCommand(VORT_STATEMENT_SCRIPT);
  try {
    if (path == nullptr) {
      RaiseUnlocatedError(errors, 10001);
      PrintMessages();
    } else {
      // A folder opens for reading on some systems but never reads: it is a file that cannot
      // be opened.
      struct stat status;
      // A path that stat cannot read counts as no folder, so fopen fails on it in turn and sets
      // the reason in errno.
      bool isFolder = stat(path, &status) == 0 && S_ISDIR(status.st_mode);
      FILE* file = isFolder ? nullptr : std::fopen(path, "r");
      if (file == nullptr) {
        // fopen is not called for a folder, so errno would hold nothing useful and EISDIR takes
        // its place. errno is read before any other call can change it.
        const int reason = isFolder ? EISDIR : errno;
        AppendDetail(RaiseUnlocatedError(errors, 10003, path), std::strerror(reason));
        PrintMessages();
      } else {
        try {
          // A result file must never replace a script of this run.
          NoteInputFile(file);
          _scriptParser->ParseFile(errors, file, path, root);
        } catch (...) {
          // Closes the file before the exception goes on to the outer handler, which deletes the
          // tree.
          std::fclose(file);
          throw;
        }
        std::fclose(file);
      }
    }
    // Nothing is executed unless the whole file loaded without error, so a mistake on the last
    // line keeps even the first statement from running. The closing line is not written either.
    if (*errors != 0) {
      VORTScriptCommand::Delete(root);
      return;
    }
    std::printf("execute VORT script %s\n", shown);
    std::fflush(stdout);
    ExecuteStatement(errors, root);
    // Errors of the execution are printed here, and the closing line still follows them.
    if (*errors != 0) PrintMessages();
  } catch (...) {
    VORTScriptCommand::Delete(root);
    throw;
  }
  VORTScriptCommand::Delete(root);
  std::printf("done VORT script %s\n", shown);
  std::fflush(stdout);
}

void VORTInterpreter::ExecuteStatement(unsigned* errors, VORTScriptCommand* statement) {
  // Makes the call harmless after an error, so callers may pass the next statement without testing
  // the counter themselves.
  if (*errors != 0) return;
  switch (statement->GetKind()) {
  case VORT_STATEMENT_SCRIPT:
  case VORT_STATEMENT_BLOCK: ExecuteStatements(errors, statement); break;
  case VORT_STATEMENT_COMMAND: {
    const char* name = statement->GetName();
    // A command without a name is passed over without an error, and so is a name that matches none
    // of the tests below.
    if (name == nullptr) break;
    if (std::strcmp(name, "build") == 0) {
      ExecuteBuild(errors, statement);
    } else if (std::strcmp(name, "check") == 0) {
      ExecuteCheck(errors, statement);
    } else if (std::strcmp(name, "compute") == 0) {
      ExecuteCompute(errors, statement);
    } else if (std::strcmp(name, "load") == 0) {
      ExecuteLoad(errors, statement);
    } else if (std::strcmp(name, "print") == 0) {
      ExecutePrint(errors, statement);
    } else if (std::strcmp(name, "reset") == 0) {
      ExecuteReset(errors, statement);
    } else if (std::strcmp(name, "set") == 0) {
      ExecuteSet(errors, statement);
    }
    // "skip" and "test" do nothing.
    break;
  }
  case VORT_STATEMENT_ASSIGNMENT: {
    // Argument 1 serves only for its name and is not evaluated; argument 2 is the expression.
    const char* name = statement->GetArgument(1)->GetName();
    QUILManagedValue* value = _scriptCalculator->Evaluate(statement->GetArgument(2));
    // The value is evaluated before the variable may be created.
    VORTScriptVariable* variable = _environment->LookForOrNewVariable(name);
    variable->GetValue()->Set(value);
    break;
  }
  case VORT_STATEMENT_IF: _ExecuteIf(errors, statement); break;
  case VORT_STATEMENT_WHILE: _ExecuteWhile(errors, statement); break;
  default: break;
  }
}

void VORTInterpreter::ExecuteStatements(unsigned* errors, VORTScriptCommand* statement) {
  // A block without a list of children is empty and does nothing.
  if (statement->GetChildren() == nullptr) return;
  // A cursor of its own on the stack: loops run blocks many times.
  QUILListCursor cursor(statement->GetChildren());
  // Nested blocks add to the same counter, so an error deep inside stops each enclosing block
  // before its next statement.
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem() && *errors == 0; cursor.Increment())
    ExecuteStatement(errors, static_cast<VORTScriptCommand*>(cursor.GetItem()));
}

bool VORTInterpreter::_TestCondition(unsigned* errors, VORTScriptCommand* statement,
                                     VORTScriptCommand* holder) {
  // The holder carries the condition and the statement gives the location of an error. They differ
  // for a branch, which is reported at the line of its if statement, and are the same for a loop.
  QUILManagedValue* value = _scriptCalculator->Evaluate(holder->GetArgument(1));
  // Only a Boolean is accepted, with no conversion from other types: a number, even a non-zero
  // one, raises 11210.
  if (value->GetType() == QUILManagedValue::BOOL) return value->GetBool();
  // The value is shown as the script printer writes it.
  QUILStringStream text(false, 64, 64);
  _scriptPrinter->PrintValue(errors, value, &text);
  RaiseError(errors, 11210, statement, "1", text.GetAscii());
  // False also stands for the error, so callers must look at the counter to tell it from a
  // condition that is really false.
  return false;
}

// The first branch whose condition is true runs and the walk stops there; the else statement
// runs only when no branch was taken.
void VORTInterpreter::_ExecuteIf(unsigned* errors, VORTScriptCommand* statement) {
  if (statement->GetChildren() == nullptr) return;
  QUILCursor* cursor = statement->GetChildren()->NewCursor();
  try {
    // When a condition fails with an error, the counter ends the walk here, so the else statement
    // does not run by mistake.
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem() && *errors == 0;
         cursor->Increment()) {
      VORTScriptCommand* child = static_cast<VORTScriptCommand*>(cursor->GetItem());
      // A child that is not a branch is the else statement. Being reached means that the
      // conditions before it were all false.
      if (child->GetKind() != VORT_STATEMENT_BRANCH) {
        ExecuteStatement(errors, child);
        break;
      }
      // With conditions worth false, true and true, the second body runs and the third condition
      // is not even evaluated.
      if (_TestCondition(errors, statement, child)) {
        ExecuteStatement(errors, child->GetChild(1));
        break;
      }
    }
  } catch (...) {
    // The cursor is made on the heap and belongs to this method, so it is deleted on the
    // exceptional way out as on the normal one.
    delete cursor;
    throw;
  }
  delete cursor;
}

// The condition is evaluated again before every turn; there is no turn limit.
void VORTInterpreter::_ExecuteWhile(unsigned* errors, VORTScriptCommand* statement) {
  VORTScriptCommand* body = statement->GetChild(1);
  // The counter is tested first, so an error in the body ends the loop before the condition is
  // evaluated again. An error in the condition itself returns false, which ends it too.
  while (*errors == 0 && _TestCondition(errors, statement, statement))
    ExecuteStatement(errors, body);
}

void VORTInterpreter::_NotImplemented(unsigned* errors, VORTScriptCommand* command) {
  RaiseError(errors, 13002, command, nullptr, nullptr);
}

QUILMessage* VORTInterpreter::RaiseError(unsigned* errors, int code, VORTToken* token,
                                         const char* argument) {
  // The lexers stop at a NUL byte: what the parser expected there says nothing of the input.
  const bool nul = token != nullptr && token->GetKind() == VORTToken::kNulByte;
  if (nul) {
    // The parser may meet the same NUL token at several places while it gives up. Once it is
    // reported, further errors on it are neither counted nor recorded, and the caller gets null.
    // With the counter back at 0 it is reported afresh, since a new token may have the same
    // address.
    if (*errors != 0 && token == _reportedNulToken) return nullptr;
    _reportedNulToken = token;
    // Replaces whatever the caller meant to report, together with its argument.
    code = 10090;
    argument = nullptr;
  }
  // Counted before the message is built, so the error stands even if building it throws.
  ++*errors;
  QUILMessage* message = _messenger->GetMessenger()->NewMessageFromPattern(code, argument);
  if (token == nullptr) return message;
  if (token->GetFileName() != nullptr) message->SetFileName(token->GetFileName()->GetAscii());
  message->SetLineNumber(token->GetLine());
  message->SetColumnNumber(token->GetColumn());
  if (nul) AppendDetail(message, "a NUL byte: the file is not text");
  return message;
}

// Locates the message by file and line only, unlike the token form, which also sets the column.
// Without a node the message has no location.
QUILMessage* VORTInterpreter::RaiseError(unsigned* errors, int code, QUILXMLNode* node,
                                         const char* argument) {
  ++*errors;
  QUILMessage* message = _messenger->GetMessenger()->NewMessageFromPattern(code, argument);
  if (node == nullptr) return message;
  if (node->GetFileName() != nullptr) message->SetFileName(node->GetFileName()->GetAscii());
  message->SetLineNumber(node->GetLineNumber());
  return message;
}

// Works like the node form for a statement, with up to two arguments for the pattern. A null
// statement gives a message without location.
QUILMessage* VORTInterpreter::RaiseError(unsigned* errors, int code,
                                         VORTScriptCommand* statement, const char* argument1,
                                         const char* argument2) {
  ++*errors;
  QUILMessage* message =
      _messenger->GetMessenger()->NewMessageFromPattern(code, argument1, argument2);
  if (statement == nullptr) return message;
  if (statement->GetFileName() != nullptr)
    message->SetFileName(statement->GetFileName()->GetAscii());
  message->SetLineNumber(statement->GetLine());
  return message;
}

QUILMessage* VORTInterpreter::RaiseUnlocatedError(unsigned* errors, int code,
                                                  const char* argument1, const char* argument2) {
  ++*errors;
  return _messenger->GetMessenger()->NewMessageFromPattern(code, argument1, argument2);
}

void VORTInterpreter::AppendDetail(QUILMessage* message, const char* detail) {
  // Accepting a null message lets callers wrap a Raise call directly, even when a repeated NUL
  // byte made it return none.
  if (message == nullptr || detail == nullptr) return;
  // The new text is built in a separate string, because it starts with the text that SetText
  // replaces. "Cannot open a" with the detail "Is a directory" becomes "Cannot open a (Is a
  // directory)".
  QUILString text(message->GetText() != nullptr ? message->GetText() : "");
  text.Append(" (");
  text.Append(detail);
  text.Append(")");
  message->SetText(text.GetAscii());
}

void VORTInterpreter::PrintWarning(int code, const char* argument, const char* detail) {
  // A warning is printed at once: it is not recorded with the errors and no counter changes. A
  // code without a pattern prints nothing.
  QUILMessagePattern* pattern = _messenger->GetMessenger()->LookForMessagePattern(code);
  if (pattern == nullptr) return;
  char* built = pattern->BuildMessage(argument);
  QUILString text(built != nullptr ? built : "");
  // The built text belongs to this method and is freed as soon as it is copied; null became the
  // empty text.
  QUILRawString::Delete(built);
  if (detail != nullptr) {
    text.Append(" (");
    text.Append(detail);
    text.Append(")");
  }
  _messenger->PrintWarning(code, text.GetAscii());
}

void VORTInterpreter::WarnOfCompletedEvents(QUILList* events) {
  if (events == nullptr) return;
  VORTForEachItem(events, [this](void* item) {
    VORTVariable* event = static_cast<VORTVariable*>(item);
    QUILAttributeList* attributes = event->GetAttributes();
    // Only the mark 1 asks for a warning: an absent mark reads as 0, and 2 means already warned.
    // The return leaves this event alone and the walk goes on to the next.
    if (attributes->GetAttributeValueAsInt(kCompletedEvent, 0) != 1) return;
    // An event shared by several handles is therefore named once, by the first command that meets
    // it.
    attributes->SetAttribute(kCompletedEvent, 2);
    PrintWarning(10036, event->GetName(), "no probability: taken as 0");
  });
}

void VORTInterpreter::PrintMessages() {
  QUILMessenger* messenger = _messenger->GetMessenger();
  QUILCursor* cursor = messenger->NewCursorOnMessages();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
    _messenger->PrintMessage(static_cast<QUILMessage*>(cursor->GetItem()));
  delete cursor;
  // Emptying the list keeps a later call from printing the same messages again. The error counter
  // is not touched, so the run still counts as failed.
  messenger->ResetMessages();
}
