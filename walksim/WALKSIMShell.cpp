// WALKSIMShell: loading, stepping, history, listings and the after-step actions.
#include "walksim/WALKSIMShell.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "gtscore/GTSDomain.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSTxtPrinter.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSXMLReader.h"
#include "gtscore/GTSXMLReaderErrorMessenger.h"
#include "gtsengine/GTSAbstractInterpretedMachine.h"
#include "gtsengine/GTSAssertionOptimizer.h"
#include "gtsengine/GTSExecutionContext.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "gtsengine/GTSInterpretedMachine.h"
#include "gtsengine/GTSTimedConstraintContext.h"
#include "gtsengine/GTSTimedConstraintInterpretedMachine.h"
#include "utility/UTAVLTree.h"
#include "utility/UTArray.h"
#include "utility/UTFileStream.h"
#include "utility/UTIdentifier.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTVariant.h"
#include "walksim/WALKSIMShellMessenger.h"

using GTSResultCode::IsSuccess;

// These statics are shared by all shells of the process. AfterStep reads m_Display on each step,
// so switching it off stops the automatic listings while explicit print commands still work.
bool WALKSIMShell::m_Display = true;
bool WALKSIMShell::m_Trace = false;
bool WALKSIMShell::m_AdvancedMode = false;

namespace {

// Returns the smallest identifier in the list, or -1 when it is empty, which callers read as
// nothing to fire. The whole list is scanned, so its order does not matter: 7, 3, 5 sets lowest to
// 7, then 3, and leaves it there.
int FirstIndex(UTList& indices) {
  int lowest = -1;
  for (UTListCell* cell = indices.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    int id = static_cast<UTIdentifier*>(cell->GetItem())->GetId();
    if (lowest < 0 || id < lowest) lowest = id;
  }
  return lowest;
}

}  // namespace

// The error_code overload keeps a missing or unreachable path from throwing. Such a path gives
// false, so false does not mean that the path exists.
bool WALKSIMShell::IsDirectory(UTString const& path) {
  std::error_code error;
  return std::filesystem::is_directory(path.ToCString(), error);
}

// No model exists yet, and the commands test m_Machine for null to find that out. m_Command
// receives a reference to a shell still being built, so its constructor must not read members
// declared after it, such as m_Timed. The messenger is held by reference and must outlive the
// shell.
WALKSIMShell::WALKSIMShell(WALKSIMShellMessenger& messenger, bool timed, bool gxo)
    : m_Messenger(messenger), m_Model(nullptr), m_Machine(nullptr), m_InitialContext(nullptr),
      m_InitialSchedulerContext(nullptr), m_Command(*this), m_Timed(timed), m_Recording(false),
      m_GXO(gxo), m_GXOFailed(false), m_ScriptDepth(0), m_HasModelIdentity(false),
      m_ModelIdentity{0, 0}, m_WriteFailed(false), m_InputFailed(false) {}

WALKSIMShell::~WALKSIMShell() {
  StopRecordCommandsFromInputFile();
  FreeMachine();
}

// Brings the shell back to its unloaded state, for the destructor, a new Load and a failed
// initialisation. Each pointer is nulled after its delete, so a repeated call deletes only nulls.
// The history goes too, because its steps match backtrack points of the machine just deleted.
void WALKSIMShell::FreeMachine() {
  // The machine points into the model: it goes first.
  delete m_Machine;
  m_Machine = nullptr;
  delete m_Model;
  m_Model = nullptr;
  delete m_InitialContext;
  m_InitialContext = nullptr;
  delete m_InitialSchedulerContext;
  m_InitialSchedulerContext = nullptr;
  m_History.Reset();
}

void WALKSIMShell::SetTrace(bool trace) {
  m_Trace = trace;
  GTSAbstractInterpretedMachine::SetTrace(trace);
}

// Works in stages: read the model, optionally optimise it, create the machine, initialise it, then
// keep copies of the initial state for Restart. The previous model is freed before the new file is
// opened, so a failed load does not bring it back.
int WALKSIMShell::Load(UTString const& file, int level) {
  FreeMachine();
  // A directory opens for reading but reads as an empty file: it is refused as unreadable.
  int error = 0;
  // The deleter closes the file on the early returns as well.
  std::unique_ptr<FILE, int (*)(FILE*)> input(UTFileStream::OpenForReading(file, error),
                                               std::fclose);
  if (!input) {
    m_Messenger.ReportCannotOpenFile(file, UTFileStream::ErrorText(error));
    return 1;
  }
  // The identity is taken from the open handle rather than from the name, so it belongs to the
  // very file being read. This has to happen before input is reset.
  m_HasModelIdentity = IdentityOf(input.get(), m_ModelIdentity);
  GTSXMLReaderErrorMessenger readerMessenger(m_Messenger.GetStdOutWriter());
  GTSXMLReader reader(readerMessenger);
  reader.RefuseOperatorsHeldByName();
  GTSModel* model = nullptr;
  int code = reader.LoadGTSFile(*input, model, file);
  input.reset();
  if (!IsSuccess(code)) {
    // The reader may have built part of a model before failing. It is still a local here, so
    // FreeMachine would not find it.
    delete model;
    return code;
  }
  if (!model) {
    if (m_GXO) PrintExecutionContextForGraphicalSimulation();
    // A read that gave nothing to simulate is no success.
    return code == 0 ? 1 : code;
  }
  // From here the shell owns the model and FreeMachine deletes it.
  m_Model = model;
  // The optimiser changes the model in place, so it runs before a machine is created that points
  // into that model.
  if (level == 2) {
    GTSAssertionOptimizer optimizer;
    optimizer.Optimize(*m_Model);
  }
  GTSAbstractInterpretedMachine* machine = nullptr;
  if (m_Timed) {
    code = GTSTimedConstraintInterpretedMachine::Create(m_Model, machine, true, false);
  } else {
    code = GTSInterpretedMachine::Create(m_Model, machine, true);
  }
  // The machine stays a local until creation has succeeded, because a non-null m_Machine is what
  // tells the commands that a model is loaded.
  if (!IsSuccess(code) || !machine) {
    delete machine;
    return IsSuccess(code) ? 1 : code;
  }
  m_Machine = machine;
  code = m_Machine->Initialize();
  if (!IsSuccess(code)) {
    // Every failed initialisation stops the load: a simulation from a wrong state is worse.
    m_Messenger.ReportCannotInitializeExecutionContext();
    FreeMachine();
    m_Messenger.FlushOutStreams();
    return 1;
  }
  // The copies are taken right after initialisation, before any step can change the state. A timed
  // machine also has a scheduler context, copied separately; the cast holds because m_Timed chose
  // the timed class above.
  code = m_Machine->CopyExecutionContext(m_InitialContext);
  if (m_Timed && IsSuccess(code)) {
    code = static_cast<GTSTimedConstraintInterpretedMachine*>(m_Machine)
               ->CopySchedulerContext(m_InitialSchedulerContext);
  }
  // Writes the initial state; the states that follow are written by AfterStep.
  if (IsSuccess(code) && m_GXO) PrintExecutionContextForGraphicalSimulation();
  m_Messenger.FlushOutStreams();
  return code;
}

// Called once the state and the history are both up to date, so what is written and listed is the
// state just reached.
void WALKSIMShell::AfterStep() {
  if (m_GXO) PrintExecutionContextForGraphicalSimulation();
  if (m_Display) {
    PrintObservers();
    PrintEnabledTransitions();
  }
}

// Call it only after the machine has taken the step and pushed its point. With a capacity of 3 and
// steps A, B, C held, recording D first makes the machine drop the point of A, then the history
// drops step A, and both sides hold B, C, D. A null text marks a firing, a non-null one a variable
// set.
void WALKSIMShell::Record(int index, UTString* text) {
  // At capacity the history forgets its oldest step; the machine forgets the matching point.
  if (m_History.IsFull()) m_Machine->ForgetOldestHistoryPoint();
  m_History.StepForward(new UTIdentifier(index), text);
}

void WALKSIMShell::DropStrayPoint(int lengthBefore) {
  // lengthBefore must be read before the machine call. If it was 4 and the failed call left 5, one
  // Backtrack restores the state and the length; if no point was pushed, the loop does nothing.
  // The break prevents an endless loop when a backtrack fails.
  while (m_Machine->GetHistoryLength() > lengthBefore) {
    if (!IsSuccess(m_Machine->Backtrack())) break;
  }
}

int WALKSIMShell::FireTransitionByIndex(int index) {
  int code = ExecuteTransitionByIndex(index);
  // A transition the model has (an unknown index is reported already) that did not fire.
  if (code == 3 && m_Model && m_Model->GetTransitions() && index >= 0 &&
      index < m_Model->GetTransitions()->GetSize() && m_Model->GetTransitions()->GetCell(index)) {
    m_Messenger.ReportTransitionCannotFire(UTString::ToString(index));
  }
  return code;
}

// The other firing commands end up here, so recording, cleaning up after a failure and displaying
// are done in one place.
int WALKSIMShell::ExecuteTransitionByIndex(int index) {
  if (!m_Machine) {
    m_Messenger.ReportModelNotLoaded();
    return 1;
  }
  // An index outside the model would otherwise fire nothing without a word.
  UTArray* transitions = m_Model ? m_Model->GetTransitions() : nullptr;
  // The range is tested before GetCell is called, and GetCell is tested because a slot within the
  // range can be empty.
  if (!transitions || index < 0 || index >= transitions->GetSize() ||
      !transitions->GetCell(index)) {
    m_Messenger.ReportNoSuchTransition(index);
    return 3;
  }
  int before = m_Machine->GetHistoryLength();
  int code = m_Machine->FireTransition(index);
  // Both 0 and 5 count as fired and are returned as 0, so callers need to test for 0 only.
  if (code == 0 || code == 5) {
    Record(index, nullptr);
    AfterStep();
    return 0;
  }
  // Nothing fired (3) or a model error part-way: the point pushed before it goes, and with it
  // whatever the firing changed.
  DropStrayPoint(before);
  return code;
}

int WALKSIMShell::ExecuteTransitionByName(UTString& name) {
  if (!m_Machine) {
    m_Messenger.ReportModelNotLoaded();
    return 1;
  }
  int index = -1;
  int code = m_Machine->GetTransitionByName(name, index);
  // Besides code 3, any lookup error in a model without a transition table is reported as an
  // unknown event. Other errors are returned as they are.
  if (code == 3 || (code != 0 && !(m_Model && m_Model->GetTransitions()))) {
    m_Messenger.ReportNoSuchEvent(name);
    return 3;
  }
  if (code != 0) return code;
  code = ExecuteTransitionByIndex(index);
  if (code == 3) m_Messenger.ReportTransitionCannotFire(name);
  return code;
}

int WALKSIMShell::ExecuteImmediateTransitions() {
  if (!m_Machine) {
    m_Messenger.ReportModelNotLoaded();
    return 1;
  }
  // The fireable transitions are asked for again on each turn, because a firing can enable or
  // disable others. The lowest immediate index is fired each time.
  for (int fired = 0;; ++fired) {
    UTList timed, immediate;
    int code = m_Machine->GetFireableTransitions(timed, immediate);
    int first = IsSuccess(code) ? FirstIndex(immediate) : -1;
    // The identifiers in both lists belong to this method. They are freed after the index has been
    // read out and before any exit from the loop.
    timed.DeleteItems(UTIdentifier::Free);
    immediate.DeleteItems(UTIdentifier::Free);
    if (first < 0) break;
    // The test comes before the firing: turns 0 to 9999 fire 10000 transitions, and the report
    // appears only if another one is still offered on the next turn.
    if (fired == kImmediateFiringBound) {
      // Immediate transitions that never become disabled would repeat for ever.
      m_Messenger.ReportImmediateFiringsBound(fired);
      return 0;
    }
    code = ExecuteTransitionByIndex(first);
    if (code == 3) break;
    if (code != 0) return code;
  }
  PrintEcho(UTString("  No immediate transition to fire."));
  return 0;
}

int WALKSIMShell::ExecuteFirstTransition() {
  if (!m_Machine) {
    m_Messenger.ReportModelNotLoaded();
    return 1;
  }
  UTList timed, immediate;
  int code = m_Machine->GetFireableTransitions(timed, immediate);
  int first = FirstIndex(immediate);
  // An immediate transition goes before any timed one, whatever the indices: with immediate 8 and
  // timed 2, transition 8 fires.
  if (first < 0) first = FirstIndex(timed);
  timed.DeleteItems(UTIdentifier::Free);
  immediate.DeleteItems(UTIdentifier::Free);
  // The code is tested only after the lists are freed, so the error path frees them too.
  if (!IsSuccess(code)) return code;
  if (first < 0) {
    PrintEcho(UTString("  No transition to fire."));
    return code;
  }
  return ExecuteTransitionByIndex(first);
}

// Symbols are compared by their text, one after the other. A null value, a missing model or an
// unknown domain gives false, which SetValueOfVariable turns into a wrong-value report.
bool WALKSIMShell::CheckCorrectDomain(UTString const& domain, UTString* value) {
  if (!value || !m_Model || !m_Model->GetDomains()) return false;
  UTString name(domain);
  GTSDomain* found =
      static_cast<GTSDomain*>(m_Model->GetDomains()->SearchItem(GTSDomain::CompareToName, &name));
  if (!found || !found->GetSymbols()) return false;
  for (UTListCell* cell = found->GetSymbols()->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTVariant* symbol = static_cast<UTVariant*>(cell->GetItem());
    if (symbol && symbol->ToString().Equals(*value)) return true;
  }
  return false;
}

// The name, the kind of variable and the value are all checked before the machine is touched, so a
// result of 3 from these checks leaves state and history unchanged.
int WALKSIMShell::SetValueOfVariable(UTString* name, UTString* value) {
  if (!m_Machine) {
    m_Messenger.ReportModelNotLoaded();
    return 1;
  }
  if (!name || !value) return 3;
  GTSVariable* variable = m_Model->GetVariables() ? static_cast<GTSVariable*>(
      m_Model->GetVariables()->SearchItem(GTSTypedElement::CompareToName, name)) : nullptr;
  if (!variable) {
    m_Messenger.ReportErrorUnknownVariableToSet(*name);
    return 3;
  }
  if (!variable->IsStateVariable()) {
    m_Messenger.ReportErrorNotStateVariableToSet(*name);
    return 3;
  }
  UTVariant converted;
  bool fits = false;
  // The text is converted according to the declared type. A type without a case leaves fits false
  // and is refused like a value that does not fit.
  switch (variable->GetType()) {
    case 1:
      fits = value->Equals(UTString("true")) || value->Equals(UTString("false"));
      if (fits) converted.Set(value->Equals(UTString("true")));
      break;
    case 2:
      fits = value->IsInt();
      if (fits) converted.Set(value->ToInt());
      break;
    case 3:
      fits = value->IsDouble();
      if (fits) converted.Set(value->ToDouble());
      break;
    case 4:
      // The model's own domain values are symbols; a string would never equal them.
      fits = CheckCorrectDomain(variable->GetTypeName(), value);
      if (fits) converted = UTVariant(*value, 0);
      break;
    default:
      break;
  }
  if (!fits) {
    m_Messenger.ReportErrorWrongValueToSetVariable(*name, *value);
    return 3;
  }
  int index = -1;
  if (m_Machine->GetVariableIndex(*name, index) != 0 || index < 0) return 0;
  // As in a firing, the length is noted first so that a failed change can be taken back together
  // with its point.
  int before = m_Machine->GetHistoryLength();
  int code = m_Machine->SetValueOfVariable(index, converted);
  if (!IsSuccess(code)) {
    DropStrayPoint(before);
    return code;
  }
  // The history keeps the set as "name value": setting level to 4 stores "level 4", which
  // PrintHistory lists as "set variable level 4". The index is -1 because no transition was fired.
  UTString* text = new UTString(*name);
  text->Append(' ');
  text->Append(*value);
  Record(-1, text);
  AfterStep();
  return 0;
}

int WALKSIMShell::Restart() {
  if (!m_Machine) {
    m_Messenger.ReportModelNotLoaded();
    return 1;
  }
  if (!m_InitialContext) {
    m_Messenger.ReportCannotInitializeExecutionContext();
    AfterStep();
    return 0;
  }
  int code = m_Machine->ResetOnContext(*m_InitialContext);
  if (m_Timed && m_InitialSchedulerContext) {
    code = static_cast<GTSTimedConstraintInterpretedMachine*>(m_Machine)
               ->ResetOnSchedulerContext(*m_InitialSchedulerContext);
  }
  // Both histories are emptied together, and before the code is tested, so they still match after
  // a failed reset. Back has nothing to undo after this.
  m_History.Reset();
  m_Machine->ClearHistory();
  if (!IsSuccess(code)) return code;
  AfterStep();
  return code;
}

int WALKSIMShell::Back() {
  if (!m_Machine) {
    m_Messenger.ReportModelNotLoaded();
    return 1;
  }
  int code = 3;
  // The shell's history steps back first; when it is empty the machine is not asked and code stays
  // 3. One step pairs with one machine point, so a single Backtrack restores the matching state.
  if (m_History.StepBack() == 0) code = m_Machine->Backtrack();
  if (!IsSuccess(code)) return code;
  AfterStep();
  return code;
}

int WALKSIMShell::PrintGTSModel() {
  if (!m_Machine) {
    m_Messenger.ReportModelNotLoaded();
    return 1;
  }
  GTSTxtPrinter printer(false);
  UTTextWriter* copy = m_Messenger.GetOutFileWriter();
  int code = printer.PrintGTSModel(*m_Model, *copy);
  copy->Write(UTString("\n"));
  // Without a separate output file the writer can be the standard output one itself; comparing the
  // addresses keeps the model from being printed twice.
  if (copy != &m_Messenger.GetStdOutWriter()) {
    GTSTxtPrinter again(false);
    code = again.PrintGTSModel(*m_Model, m_Messenger.GetStdOutWriter());
    m_Messenger.GetStdOutWriter().Write(UTString("\n"));
  }
  return code;
}

void WALKSIMShell::PrintExecutionContext() {
  if (!m_Machine) {
    m_Messenger.ReportModelNotLoaded();
    return;
  }
  GTSInterpretationContext* context = m_Machine->GetExecutionContext();
  if (!context) {
    m_Messenger.ReportNoInitialContext();
    return;
  }
  m_Messenger.StartVariableValuePrint(UTString("Variable(s)"));
  PrintExecutionContext(*context, true, false);
  m_Messenger.EndVariableValuePrint();
}

void WALKSIMShell::PrintObservers() {
  if (!m_Machine) {
    m_Messenger.ReportModelNotLoaded();
    return;
  }
  // The observers have to be computed from the current state before their values are fetched,
  // otherwise the listing could show those of an earlier step.
  if (!IsSuccess(m_Machine->CalculateObservers())) return;
  GTSInterpretationContext* values = m_Machine->GetObserversValues();
  if (!values) return;
  m_Messenger.StartVariableValuePrint(UTString("Observer(s)"));
  PrintExecutionContext(*values, false, false);
  m_Messenger.EndVariableValuePrint();
}

// The context must agree with the variables flag: the execution context for true, the observers'
// values for false. Index i is used both for the name lookup in the machine and for the value in
// the context, so a mismatch would pair names with wrong values.
void WALKSIMShell::PrintExecutionContext(GTSInterpretationContext& context, bool variables,
                                         bool impact) {
  int number = context.GetItemNumber();
  if (number <= 0) {
    // An empty display listing says so, while an empty impact listing prints nothing.
    if (!impact) m_Messenger.PrintNothing(variables);
    return;
  }
  UTAVLTree* observers = m_Model ? m_Model->GetObservers() : nullptr;
  for (int i = 0; i < number; ++i) {
    UTString name;
    int code = variables ? m_Machine->GetVariableName(i, name)
                         : m_Machine->GetObserverName(i, name);
    if (!IsSuccess(code)) continue;
    if (!variables && observers) {
      GTSObserver* observer = static_cast<GTSObserver*>(
          observers->SearchItem(GTSTypedElement::CompareToName, &name));
      // Observers whose type name is "event" are left out of the listing; variables are not
      // filtered.
      if (observer && observer->GetTypeName().Equals(UTString("event"))) continue;
    }
    UTVariant value;
    if (!IsSuccess(context.GetValue(i, value))) continue;
    if (impact) {
      m_Messenger.PrintImpactVariableValue(name, value, UTString("<-"), UTString(";"));
    } else {
      m_Messenger.PrintVariableValue(name, value);
    }
  }
}

int WALKSIMShell::PrintEnabledTransitions() {
  if (!m_Machine) {
    m_Messenger.ReportModelNotLoaded();
    return 1;
  }
  UTList timed, immediate;
  int code = m_Machine->GetFireableTransitions(timed, immediate);
  if (IsSuccess(code)) {
    // Immediate transitions are listed before timed ones under a single heading. The end call
    // follows in each case, even when there is nothing to fire, but a failed query prints neither
    // start nor end.
    if (!immediate.IsEmpty()) {
      m_Messenger.StartEnabledTransitionsPrint();
      PrintEnabledTransitions(immediate);
      PrintEnabledTransitions(timed);
    } else if (timed.IsEmpty()) {
      m_Messenger.NoTransitionToFirePrint();
    } else {
      m_Messenger.StartEnabledTransitionsPrint();
      PrintEnabledTransitions(timed);
    }
    m_Messenger.EndFireableTransitionsPrint();
  }
  timed.DeleteItems(UTIdentifier::Free);
  immediate.DeleteItems(UTIdentifier::Free);
  return code;
}

void WALKSIMShell::PrintEnabledTransitions(UTList& indices) {
  for (UTListCell* cell = indices.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    int index = static_cast<UTIdentifier*>(cell->GetItem())->GetId();
    UTString name;
    UTAVLTree* attributes = nullptr;
    // A transition whose event cannot be obtained is skipped and the listing goes on with the
    // next.
    if (m_Machine->GetTransitionEvent(index, name, attributes) != 0) continue;
    m_Messenger.PrintEnabledTransition(name, index, attributes);
  }
}

void WALKSIMShell::PrintHistory() {
  if (!m_Machine) {
    m_Messenger.ReportModelNotLoaded();
    return;
  }
  m_Messenger.StartExecutionHistoryPrint();
  UTList& steps = m_History.GetHistory();
  if (steps.IsEmpty()) m_Messenger.ReportEmptyHistory();
  for (UTListCell* cell = steps.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    WALKSIMShellHistoryElement* step = static_cast<WALKSIMShellHistoryElement*>(cell->GetItem());
    int index = step->GetIdentifier()->GetId();
    // Sets must be handled before the event lookup, since their index is -1 and names no
    // transition.
    if (step->GetText()) {
      UTString text("set variable ");
      text.Append(*step->GetText());
      m_Messenger.PrintEnabledTransition(text, index, nullptr);
      continue;
    }
    UTString name;
    UTAVLTree* attributes = nullptr;
    if (m_Machine->GetTransitionEvent(index, name, attributes) != 0) continue;
    m_Messenger.PrintEnabledTransition(name, index, attributes);
  }
  m_Messenger.EndExecutionHistoryPrint();
}

void WALKSIMShell::PrintEcho(UTString const& text) {
  m_Messenger.PrintEcho(text);
  m_Messenger.PrintEcho(UTString("\n"));
}

void WALKSIMShell::PrintEcho(UTList& words) {
  UTString text;
  // Starts at the second cell because the first holds the command word. The words echo, pump, on
  // print "pump on " with a trailing blank; echo alone prints an empty line.
  for (UTListCell* cell = words.GetNthCell(2); cell; cell = cell->GetNextCell()) {
    text.Append(*static_cast<UTString*>(cell->GetItem()));
    text.Append(' ');
  }
  PrintEcho(text);
}

// The mode is read at each call, so a change made through SetAdvancedMode applies from the next
// help request.
void WALKSIMShell::DisplayHelp() { m_Messenger.PrintHelp(m_AdvancedMode); }
void WALKSIMShell::DisplayUnknownCommand(UTString const& line) {
  m_Messenger.ReportUnknownCommand(line);
}
void WALKSIMShell::DisplayErrorExecuteCommand() { m_Messenger.ReportErrorExecuteCommand(); }
void WALKSIMShell::DisplayGoodBye() { m_Messenger.PrintGoodBye(); }
