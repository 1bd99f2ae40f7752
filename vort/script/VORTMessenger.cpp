// VORTMessenger: the 114 patterns of the engine (codes 10001 to 14001) and the layout in which
// each recorded message is printed.
#include "vort/script/VORTMessenger.h"

#include <cstdio>

#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Messengers/QUILMessage.h"
#include "quil/src/Messengers/QUILMessenger.h"

namespace {

// Feeds a fixed table of numbered message texts into a QUIL messenger, and prints messages and
// warnings on standard error as blocks that end with "---" and an empty line. InitializeMessages
// is the one link between the table and the messenger: it stores the pointer it is given, then
// registers the rows one by one. Printing does not go back to the table: PrintMessage takes its
// parts from the message and PrintWarning from its arguments, so neither needs InitializeMessages
// to have run. Both write to a single stream, made in the constructor and deleted in the
// destructor.
struct Pattern {
  // Written as a plain number in each row. A printed block shows the same kind of number after "
  // code: ", so changing one here changes what users see.
  int code;
  // Has to agree with the markers in the text: 0 when there is none, 1 for %1 alone, 2 when %1 and
  // %2 both occur. The markers may stand in any order, as in 11062, where %2 comes before %1.
  int numberOfArguments;
  // Points to a string literal, which lives as long as the program, so no row has anything to
  // free.
  const char* text;
};

// The catalogue, in registration order. Texts go through the stream's escapes when printed,
// so a backslash pair here would be interpreted; none has one.
const Pattern kCatalogue[] = {
    {10001, 0, "File name missing."},
    {10002, 0, "Incorrect file name."},
    {10003, 1, "Unable to open file %1"},
    {10004, 0, "No root element \"open-psa\"."},
    {10005, 0, "No root element \"vort\"."},
    {10006, 1, "Unable to write file %1"},
    {10007, 1, "Output file %1 is an input of this run"},
    {10011, 0, "Definition without body"},
    {10012, 0, "Definition with more than one body"},
    {10020, 1, "Already defined %1."},
    {10021, 1, "Already defined with another type %1."},
    {10030, 1, "Gate %1 is already defined"},
    {10031, 1, "Basic event %1 is already defined"},
    {10032, 1, "House event %1 is already defined"},
    {10033, 1, "Parameter %1 is already defined"},
    {10034, 1, "Event %1 is not defined"},
    {10035, 1, "Gate %1 is not defined"},
    {10036, 1, "Basic event %1 is not defined"},
    {10037, 1, "House event %1 is not defined"},
    {10038, 1, "Parameter %1 is not defined"},
    {10039, 1, "Variable (event) %1 is not defined"},
    {10040, 1, "Gate %1 used as a basic event"},
    {10041, 1, "Gate %1 used as a house event"},
    {10042, 1, "Basic event %1 used as a gate"},
    {10043, 1, "Basic event %1 used as a house event"},
    {10044, 1, "Event %1 declared as a house event but used as a gate"},
    {10045, 1, "House event %1 used as a basic event"},
    {10046, 1, "Event %1 already used/declared as a gate"},
    {10047, 1, "Event %1 already used/declared as a basic event"},
    {10048, 1, "Event %1 already used/declared as a house event"},
    {10050, 0, "No top event"},
    {10051, 1, "Multiple top events: %1"},
    {10052, 0, "Unspecified top event"},
    {10053, 1, "Not a basic event %1"},
    {10060, 1, "Type conflict: %1 is not declared as a parameter"},
    {10061, 1, "Type conflict: %1 is not declared as a variable (event)"},
    {10062, 1, "Type conflict: %1 is not declared as a state variable (basic event)"},
    {10063, 1, "Type conflict: %1 is not declared as a flow variable (gate)"},
    {10064, 1, "Type conflict: %1 is not declared as a source variable (house event)"},
    {10065, 1, "Type conflict: %1 is not declared as a CCF group"},
    {10070, 1, "Attribute \"%1\" is missing"},
    {10071, 1, "\"%1\" is not a Boolean value"},
    {10072, 1, "\"%1\" is not an integer"},
    {10073, 1, "\"%1\" is not a real"},
    {10080, 1, "Group %1 is already defined"},
    {10081, 0, "Incorrect CCF group definition"},
    {10082, 0, "A CCF model was expected"},
    {10083, 0, "Unknown CCF model"},
    {10084, 0, "Unknown CCF group option"},
    {10085, 1, "Factor of level %1 of CCF group is missing"},
    {10086, 0, "Too few CCF group members"},
    {10087, 0, "Ill formed CCF group member"},
    {10088, 0, "A probability distribution was expected"},
    {10090, 0, "Syntax error"},
    {10091, 0, "Unexpected end of file"},
    {10092, 1, "Unexpected token %1."},
    {10093, 1, "A %1 was expected."},
    {10094, 0, "Unexpected number of children"},
    {10095, 1, "%1: not read by this engine."},
    {10099, 0, "Unknown RiskSpectum Model"},
    {10110, 1, "Loop detected in definition of parameter %1"},
    {10111, 1, "Loop detected in definition of variable %1"},
    {11001, 0, "The target model has not been built yet."},
    {11021, 1, "Gate %1 is not a flat formula (after pre-processing)"},
    {11022, 1, "Gate %1 reduces to constant false (after pre-processing)"},
    {11023, 1, "Gate %1 reduces to constant true (after pre-processing)"},
    {11051, 1, "Invalid option of the command %1"},
    {11052, 2, "%1 is not a valid option of the command %2"},
    {11053, 0, "Option name is missing"},
    {11054, 1, "%1 is not a valid value (on/off was expected)"},
    {11055, 1, "%1 is not a valid value (an integer was expected)"},
    {11056, 1, "%1 is not a valid value (a real was expected)"},
    {11057, 1, "%1 is not a valid value (O/1 was expected)"},
    {11058, 1, "Unknown format %1"},
    {11060, 0, "No suitable source handle"},
    {11061, 0, "No suitable target handle"},
    {11062, 2, "Missing handle %2 for variable %1"},
    {11063, 2, "Handle %2 of variable %1 is not of the expected type"},
    {11064, 0, "System and MCS handles cannot be the same"},
    {11065, 1, "No source handle for module %1"},
    {11066, 1, "Non suitable handle %1"},
    {11067, 1, "No handle %1"},
    {11068, 1, "Undefined quantification method %1"},
    {11069, 1, "Undefined variable ordering heuristic %1"},
    {11201, 0, "Too few arguments."},
    {11202, 2, "Wrong number of arguments: %1 expected, %2 given."},
    {11203, 1, "The value of argument %1 must be an integer."},
    {11204, 1, "The value of argument %1 must be a floating point number."},
    {11205, 1, "The value of argument %1 must be an identifier."},
    {11206, 1, "The value of argument %1 must be a string."},
    {11207, 1, "The value of argument %1 must be a list of identifiers."},
    {11208, 1, "The value of argument %1 is out of range."},
    {11210, 2, "Invalid value %2 of argument %1."},
    {11300, 1, "Undefined option %1."},
    {11301, 1, "Undefined value of option %1."},
    {11302, 1, "The value of option %1 must be a Boolean."},
    {11303, 1, "The value of option %1 must be an integer."},
    {11304, 1, "The value of option %1 must be a floating point number."},
    {11305, 1, "The value of option %1 must be an identifier."},
    {11306, 1, "The value of option %1 must be a string."},
    {11307, 1, "The value of option %1 is out of range."},
    {11308, 1, "The value of option %1 is not of the expected type."},
    {12001, 1, "%1 has no parent block."},
    {12002, 1, "%1 is already declared."},
    {12003, 1, "%1 is already declared with another type."},
    {12004, 1, "Type conflict in definition of %1."},
    {12005, 1, "Undeclared element %1."},
    {12006, 1, "Unable to complete declaration of %1."},
    {12007, 0, "A pure model was expected."},
    {12101, 0, "This declaration is not allowed here."},
    {12103, 0, "Wrong number of factors."},
    {13001, 0, "A command was expected."},
    {13002, 0, "Command not implemented yet."},
    {14001, 1, "Incorrect or corrupted empirical distribution file '%1'."},
};

}  // namespace

// The interpreter is only stored for GetInterpreter. The messenger stays null until
// InitializeMessages is called, so GetMessenger can return null before that.
VORTMessenger::VORTMessenger(VORTInterpreter* interpreter)
    : _interpreter(interpreter), _messenger(nullptr), _outputStream(nullptr) {
  QUILMemoryManager::TraceNew(this, "VORTMessenger");
  // Made last, after the member was set to null in the initializer list. Both print methods use
  // this stream without a null check.
  _outputStream = new QUILFileStream(false, stderr);
}

// Deletes the stream only. The messenger and the interpreter belong to others and are left alone.
VORTMessenger::~VORTMessenger() {
  QUILMemoryManager::TraceDelete(this, "VORTMessenger");
  delete _outputStream;
}

int VORTMessenger::GetNumberOfPatterns() {
  // Size of the whole table divided by the size of one row, so the count follows by itself when a
  // row is added or removed.
  return static_cast<int>(sizeof kCatalogue / sizeof kCatalogue[0]);
}

// The messenger must not be null, since it is used at once in the loop. Nothing here guards
// against a second call, which would register the whole table again in the messenger it is given.
void VORTMessenger::InitializeMessages(QUILMessenger* messenger) {
  // Stored before the loop, so if a registration raises, GetMessenger already returns this
  // messenger with only the earlier rows registered.
  _messenger = messenger;
  for (const Pattern& p : kCatalogue) messenger->NewMessagePattern(p.code, p.numberOfArguments, p.text);
}

// Prints the text as given, with no replacement of %1 or %2, so the caller passes a finished
// sentence. The code is printed whatever its value, even -1, which PrintMessage would leave out.
void VORTMessenger::PrintWarning(int code, const char* text) {
  QUILFileStream* out = _outputStream;
  out->Put("WARNING code: ");
  out->Put(code);
  out->Put('\n');
  // A null text becomes an empty line, so the block keeps its number of lines.
  out->Put(text != nullptr ? text : "");
  out->Put('\n');
  out->Put("---");
  out->Put('\n');
  out->Put('\n');
  // One flush for the whole block, after the empty line that closes it.
  out->Flush();
}

void VORTMessenger::PrintMessage(QUILMessage* message) {
  QUILFileStream* out = _outputStream;
  out->Put("ERROR");
  // -1 stands for "no code"; any other value, 0 included, is printed.
  if (message->GetCode() != -1) {
    out->Put(" code: ");
    out->Put(message->GetCode());
  }
  // Null is what marks a missing file name here, not -1 as for the numbers. An empty name would
  // still print its label.
  if (message->GetFileName() != nullptr) {
    out->Put(" file: ");
    out->Put(message->GetFileName());
  }
  // Line and column are tested separately, so one can appear without the other.
  if (message->GetLineNumber() != -1) {
    out->Put(" line: ");
    out->Put(message->GetLineNumber());
  }
  if (message->GetColumnNumber() != -1) {
    out->Put(" column: ");
    out->Put(message->GetColumnNumber());
  }
  // Ends the head line even when no part was known; the line is then just "ERROR".
  out->Put('\n');
  out->Flush();
  // The head has been flushed by now, so the code and location are already out before the text is
  // written. A null text prints as an empty line.
  out->Put(message->GetText() != nullptr ? message->GetText() : "");
  out->Put('\n');
  out->Flush();
  out->Put("---");
  out->Put('\n');
  out->Flush();
  out->Put('\n');
  out->Flush();
  out->Flush();
}
