// GTSShell: settings, run and report of guardlint.
#include "guardlint/src/Shell/GTSShell.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "guardlint/src/Models/GTSModel.h"
#include "guardlint/src/Shell/GTSLintEngine.h"
#include "guardlint/src/Shell/GTSXMLParser.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILOutputFile.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "quil/src/Messengers/QUILMessage.h"
#include "quil/src/Messengers/QUILMessenger.h"

namespace guardlint {

namespace {

// Writes text with the characters that XML reserves replaced by their entities; quotes too when
// the text goes inside an attribute value.
void PutEscaped(const char* text, bool attribute, FILE* output) {
  // A null text writes nothing, so a message without text can be passed straight in.
  if (text == nullptr) return;
  // One pass over the source characters means the ampersands of the entities written here are not
  // escaped again. The text a<"b" becomes a&lt;"b" as element content and a&lt;&quot;b&quot;
  // inside an attribute.
  for (const char* c = text; *c != '\0'; ++c) {
    switch (*c) {
      case '<':
        std::fputs("&lt;", output);
        break;
      case '>':
        std::fputs("&gt;", output);
        break;
      case '&':
        std::fputs("&amp;", output);
        break;
      case '"':
        if (attribute) {
          std::fputs("&quot;", output);
        } else {
          std::fputc('"', output);
        }
        break;
      default:
        std::fputc(*c, output);
        break;
    }
  }
}

}  // namespace

// Also serves as the name of the root element in XML reports, so it has to remain a valid XML
// name.
const char* GTSShell::_typeCheckerName = "guardlint";
const char* GTSShell::_applicationVersion = "1.4.0";

GTSShell::GTSShell()
    : _outputFileName(nullptr),
      _outputFile(stdout),
      _outputTarget(nullptr),
      _errorFileName(nullptr),
      _errorFile(stderr),
      _errorTarget(nullptr),
      _outputFormat(TEXT),
      _executionErrorCount(0),
      _parseErrorCount(0),
      _typeErrorCount(0),
      _typeWarningCount(0),
      _analyzedFileCount(0) {
  // Paired with TraceDelete in the destructor under the same name.
  QUILMemoryManager::TraceNew(this, "GTSShell");
  _inputFileNames = new QUILList();
  // The checker takes the reader's messenger, so the reader comes first.
  _parser = new GTSXMLParser(this);
  // The shell only borrows this pointer and does not delete it. Messages about report files,
  // reading and checking are all counted and printed from this one messenger.
  _messenger = _parser->GetMessenger();
  _typeChecker = new GTSLintEngine(this);
}

GTSShell::~GTSShell() {
  QUILMemoryManager::TraceDelete(this, "GTSShell");
  // Report files still open here belong to a run that did not finish: their temporaries go.
  delete _errorTarget;
  // A target that was committed is already null here, because _CloseOutputAndErrorFiles resets it,
  // and deleting null does nothing.
  delete _outputTarget;
  // Goes before the reader, the reverse of construction, because the checker works with the
  // reader's messenger.
  delete _typeChecker;
  delete _parser;
  // The list owns its names: each is a copy made by AppendInputFileName, so the items are released
  // along with the list.
  _inputFileNames->DeleteWithItems(QUILRawString::Delete);
  QUILRawString::Delete(_errorFileName);
  QUILRawString::Delete(_outputFileName);
}

void GTSShell::SetOutputFileName(const char* name) {
  // The copy is made before the old name is deleted, so passing the stored name itself is
  // harmless.
  char* copy = QUILRawString::Copy(name);
  QUILRawString::Delete(_outputFileName);
  _outputFileName = copy;
}

void GTSShell::SetErrorFileName(const char* name) {
  char* copy = QUILRawString::Copy(name);
  QUILRawString::Delete(_errorFileName);
  _errorFileName = copy;
}

void GTSShell::AppendInputFileName(const char* name) {
  // A null name is ignored. Names are kept in the order given, duplicates included, and are read
  // in that order.
  if (name != nullptr) _inputFileNames->InsertItemLast(QUILRawString::Copy(name));
}

// The caller receives a new cursor and has to delete it.
QUILCursor* GTSShell::NewCursorOnInputFileNames() { return _inputFileNames->NewCursor(); }

bool GTSShell::IsExecutionErrorCode(int code) { return GTSXMLParser::IsExecutionErrorCode(code); }
bool GTSShell::IsParseErrorCode(int code) { return GTSXMLParser::IsParseErrorCode(code); }
bool GTSShell::IsTypeErrorCode(int code) { return GTSLintEngine::IsTypeErrorCode(code); }
bool GTSShell::IsTypeWarningCode(int code) { return GTSLintEngine::IsTypeWarningCode(code); }

// Type warnings and codes outside every known range give false, and the message printers then
// label them WARNING.
bool GTSShell::IsErrorCode(int code) {
  return IsExecutionErrorCode(code) || IsParseErrorCode(code) || IsTypeErrorCode(code);
}

// The status is written only when something goes wrong, so the caller must set it to its success
// value first. It becomes 1 when the analysis or its report is incomplete and 2 when the check ran
// and found errors; the final test of the report files can still turn a 2 into a 1.
void GTSShell::CheckTypesInInputFiles(int& status) {
  _executionErrorCount = 0;
  _parseErrorCount = 0;
  _typeErrorCount = 0;
  _typeWarningCount = 0;
  _analyzedFileCount = 0;
  _OpenOutputAndErrorFiles();
  // A report file that could not be opened shows up only as a message, so the messages are counted
  // before deciding whether to read anything. Messages raised before this call count too.
  UpdateErrorCounts();
  if (_executionErrorCount > 0) {
    status = 1;
  } else {
    // One model collects the contents of all input files, so the check sees them together.
    GTSModel* model = new GTSModel();
    _parser->SetModel(model);
    // Any unreadable input leaves the analysis incomplete, wherever it stands in the list.
    bool unreadable = false;
    QUILCursor* cursor = _inputFileNames->NewCursor();
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
      if (_parser->LoadModel(static_cast<const char*>(cursor->GetItem())) == 0) {
        ++_analyzedFileCount;
      } else {
        unreadable = true;
      }
    }
    delete cursor;
    if (unreadable) status = 1;
    // The reader must not keep a pointer to the model, which is deleted below. The checker is
    // detached for the same reason.
    _parser->SetModel(nullptr);
    UpdateErrorCounts();
    if (_parseErrorCount > 0) {
      // The check never runs on a model with a parse error.
      status = 1;
    } else {
      _typeChecker->CheckModel(model);
      _typeChecker->SetModel(nullptr);
      UpdateErrorCounts();
      // The checker itself raises some errors of the parse range (a variable without init or
      // reset, an assignment to an undeclared variable): a report holding any error is not a
      // clean result.
      if (_typeErrorCount > 0 || _parseErrorCount > 0) status = 2;
    }
    // The report is built from messages and counters alone, so the model can go before anything is
    // printed.
    delete model;
  }
  _PrintTypeCheckingResults();
  // A report that did not reach its file leaves the analysis without its result.
  if (!_CloseOutputAndErrorFiles()) status = 1;
}

// True when the report file named would be one of the input files: opening it for writing would
// empty a model before it is read.
bool GTSShell::_NamesAnInputFile(const char* fileName) {
  struct stat report;
  // A report file that does not exist yet, or cannot be examined, cannot be matched with an input,
  // and opening it is left to tell the outcome.
  if (stat(fileName, &report) != 0) return false;
  bool found = false;
  QUILCursor* cursor = _inputFileNames->NewCursor();
  for (cursor->ResetOnFirstItem(); !found && !cursor->IsAfterLastItem(); cursor->Increment()) {
    struct stat input;
    const char* inputName = static_cast<const char*>(cursor->GetItem());
    // Device and inode together identify a file, so an input is recognised under another path, a
    // symbolic link or a hard link as well. An input that cannot be examined counts as no match.
    found = stat(inputName, &input) == 0 && input.st_dev == report.st_dev &&
            input.st_ino == report.st_ino;
  }
  delete cursor;
  return found;
}

QUILOutputFile* GTSShell::_OpenReportFile(const char* fileName, const char*& reason) {
  if (_NamesAnInputFile(fileName)) {
    reason = "it is an input file";
    return nullptr;
  }
  QUILOutputFile* file = new QUILOutputFile(fileName, QUILOutputFile::REPLACE);
  // Cleared so that an older failure is not reported as the reason. If Open fails without setting
  // errno, the text for EIO is used instead.
  errno = 0;
  if (file->Open()) return file;
  // The text is fetched before the file object is deleted, as its destructor may change errno. A
  // later strerror call may overwrite it, so the caller has to use it at once.
  reason = std::strerror(errno != 0 ? errno : EIO);
  delete file;
  return nullptr;
}

void GTSShell::_ReportUnopenedFile(const char* fileName, const char* reason) {
  GTSXMLParser::AppendReason(
      _messenger->NewMessageFromPattern(GTSXMLParser::GTSExecutionError_UnableToOpenFile, fileName),
      reason);
}

void GTSShell::_OpenOutputAndErrorFiles() {
  // The standard streams are the fallback: when a report file cannot be opened, its stream stays
  // as set here and the message about it still has somewhere to go.
  _errorFile = stderr;
  _outputFile = stdout;
  const char* reason = nullptr;
  if (_errorFileName != nullptr) {
    _errorTarget = _OpenReportFile(_errorFileName, reason);
    if (_errorTarget != nullptr) {
      _errorFile = _errorTarget->GetFile();
    } else {
      _ReportUnopenedFile(_errorFileName, reason);
    }
  }
  if (_outputFileName == nullptr) return;
  if (_errorFileName != nullptr && QUILOutputFile::NameSameFile(_errorFileName, _outputFileName)) {
    // One file under two names: two streams on it would overwrite each other.
    _outputFile = _errorFile;
    // _outputTarget stays null on this path, so the shared file is committed once, through
    // _errorTarget.
    return;
  }
  _outputTarget = _OpenReportFile(_outputFileName, reason);
  if (_outputTarget != nullptr) {
    _outputFile = _outputTarget->GetFile();
  } else {
    _ReportUnopenedFile(_outputFileName, reason);
  }
}

// The report goes nowhere else: the failure is told on the standard error stream, in the
// layout of the report's messages.
void GTSShell::_ReportUnwrittenFile(const char* fileName, int reason) {
  // The reason is an errno value. The text layout is used even when the report itself is XML.
  std::fprintf(stderr, "ERROR\nUnable to write file \"%s\" (%s)\n---\n", fileName,
               std::strerror(reason));
  std::fflush(stderr);
}

bool GTSShell::_CloseOutputAndErrorFiles() {
  bool written = true;
  if (_errorTarget != nullptr) {
    if (!_errorTarget->Commit()) {
      // errno is read straight after the failed Commit, before the delete below can change it.
      _ReportUnwrittenFile(_errorFileName, errno);
      written = false;
    }
    delete _errorTarget;
    _errorTarget = nullptr;
  }
  if (_outputTarget != nullptr) {
    if (!_outputTarget->Commit()) {
      _ReportUnwrittenFile(_outputFileName, errno);
      written = false;
    }
    delete _outputTarget;
    _outputTarget = nullptr;
  } else if (_outputFile == stdout && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
    // fflush pushes out what is still buffered, and ferror catches a write that failed earlier,
    // during one of the flushes made while printing.
    _ReportUnwrittenFile("standard output", errno);
    written = false;
  }
  // The streams of the deleted targets are gone, so both pointers return to streams that remain
  // open.
  _errorFile = stderr;
  _outputFile = stdout;
  return written;
}

void GTSShell::UpdateErrorCounts() {
  // Counting restarts from zero over all messages, so the method can be called after every stage
  // without counting a message twice.
  _executionErrorCount = 0;
  _parseErrorCount = 0;
  _typeErrorCount = 0;
  _typeWarningCount = 0;
  QUILCursor* cursor = _messenger->NewCursorOnMessages();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    int code = static_cast<QUILMessage*>(cursor->GetItem())->GetCode();
    if (IsExecutionErrorCode(code)) {
      ++_executionErrorCount;
    } else if (IsParseErrorCode(code)) {
      ++_parseErrorCount;
    } else if (IsTypeErrorCode(code)) {
      ++_typeErrorCount;
    } else if (IsTypeWarningCode(code)) {
      ++_typeWarningCount;
    }
  }
  delete cursor;
}

void GTSShell::_PrintTypeCheckingResults() {
  // The footer prints these counters, so they are brought up to date first. Header, messages and
  // footer must keep this order, because in XML the header opens the root element and the footer
  // closes it.
  UpdateErrorCounts();
  _PrintTypeCheckingOutputFileHeader();
  _PrintErrorMessages();
  _PrintTypeCheckingOutputFileFooter();
}

void GTSShell::_PrintTypeCheckingOutputFileHeader() {
  if (_outputFormat == XML) {
    std::fputs("<?xml version=\"1.0\"?>\n", _outputFile);
    std::fprintf(_outputFile, "<%s version=\"%s\">\n", _typeCheckerName, _applicationVersion);
  } else {
    std::fprintf(_outputFile, "%s version %s: GTS type-checker\n", _typeCheckerName,
                 _applicationVersion);
  }
  std::fflush(_outputFile);
}

void GTSShell::_PrintTypeCheckingOutputFileFooter() {
  if (_outputFormat == XML) {
    std::fprintf(_outputFile,
                 "\t<result analyzed-files=\"%d\" execution-errors=\"%d\" parse-errors=\"%d\""
                 " type-errors=\"%d\" type-warnings=\"%d\"/>\n",
                 _analyzedFileCount, _executionErrorCount, _parseErrorCount, _typeErrorCount,
                 _typeWarningCount);
    std::fprintf(_outputFile, "</%s>\n", _typeCheckerName);
  } else {
    std::fprintf(_outputFile, "%d file(s) analyzed\n", _analyzedFileCount);
    std::fprintf(_outputFile, "%d execution error(s)\n", _executionErrorCount);
    std::fprintf(_outputFile, "%d parse error(s)\n", _parseErrorCount);
    std::fprintf(_outputFile, "%d type error(s)\n", _typeErrorCount);
    std::fprintf(_outputFile, "%d type warning(s)\n", _typeWarningCount);
  }
  std::fflush(_outputFile);
}

void GTSShell::_PrintErrorMessages() {
  QUILCursor* cursor = _messenger->NewCursorOnMessages();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    _PrintErrorMessage(static_cast<QUILMessage*>(cursor->GetItem()));
  }
  delete cursor;
}

void GTSShell::_PrintErrorMessage(QUILMessage* message) {
  // Execution errors go apart, so that the report keeps its messages inside its root element.
  FILE* output = IsExecutionErrorCode(message->GetCode()) ? _errorFile : _outputFile;
  // When both reports share one file the two streams are the same, and execution errors then
  // appear among the other messages.
  if (_outputFormat == XML) {
    _PrintErrorMessageAtXMLFormat(message, output);
  } else {
    _PrintErrorMessageAtTextFormat(message, output);
  }
}

// The value -1 marks a missing number and null a missing file name; each is tested separately. A
// checker message with code 21011 and no position starts with the line WARNING code="21011",
// followed by its text and a line of three dashes.
void GTSShell::_PrintErrorMessageAtTextFormat(QUILMessage* message, FILE* output) {
  std::fputs(IsErrorCode(message->GetCode()) ? "ERROR" : "WARNING", output);
  if (message->GetCode() != -1) std::fprintf(output, " code=\"%d\"", message->GetCode());
  if (message->GetFileName() != nullptr) {
    std::fprintf(output, " file=\"%s\"", message->GetFileName());
  }
  if (message->GetLineNumber() != -1) std::fprintf(output, " line=\"%d\"", message->GetLineNumber());
  if (message->GetColumnNumber() != -1) {
    std::fprintf(output, " column=\"%d\"", message->GetColumnNumber());
  }
  std::fputs("\n", output);
  if (message->GetText() != nullptr) std::fputs(message->GetText(), output);
  std::fputs("\n---\n", output);
  // Flushing after each message keeps the order right when both streams end up on the same
  // terminal.
  std::fflush(output);
}

void GTSShell::_PrintErrorMessageAtXMLFormat(QUILMessage* message, FILE* output) {
  // Kept in a variable because the closing tag must repeat the word of the opening tag.
  const char* word = IsErrorCode(message->GetCode()) ? "ERROR" : "WARNING";
  std::fprintf(output, "\t<%s", word);
  if (message->GetCode() != -1) std::fprintf(output, " code=\"%d\"", message->GetCode());
  if (message->GetFileName() != nullptr) {
    std::fputs(" file=\"", output);
    // The name stands between quotes, so quotes inside it are escaped too; the message text below
    // is element content and keeps them.
    PutEscaped(message->GetFileName(), true, output);
    std::fputs("\"", output);
  }
  if (message->GetLineNumber() != -1) std::fprintf(output, " line=\"%d\"", message->GetLineNumber());
  if (message->GetColumnNumber() != -1) {
    std::fprintf(output, " column=\"%d\"", message->GetColumnNumber());
  }
  std::fputs(">\n", output);
  PutEscaped(message->GetText(), false, output);
  std::fprintf(output, "\n\t</%s>\n", word);
  std::fflush(output);
}

}  // namespace guardlint
