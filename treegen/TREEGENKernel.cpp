// TREEGENKernel: command line, identity texts, observer transformation and the four roads.
#include "treegen/TREEGENKernel.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "gtscore/GTSAttribute.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSExpressionVisitor.h"
#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSInstructionManager.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSObserverReference.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSTxtPrinter.h"
#include "gtscore/GTSTypedElement.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "gtscore/GTSXMLReader.h"
#include "gtscore/GTSXMLReaderErrorMessenger.h"
#include "gtsengine/GTSStepperErrorMessenger.h"
#include "gtscore/GTSProgramInformation.h"
#include "treegen/TREEGENBooleanExpressionCompiler.h"
#include "treegen/TREEGENComposedModel.h"
#include "treegen/TREEGENComposedModelOptimizer.h"
#include "treegen/TREEGENComposedModelPrinter.h"
#include "treegen/TREEGENKOVABuilder.h"
#include "treegen/TREEGENKOVAPrinter.h"
#include "treegen/TREEGENKOVAPrinterAtNewOpenPSAFormat.h"
#include "treegen/TREEGENPartitionBuilder.h"
#include "treegen/TREEGENReachGraphBuilder.h"
#include "treegen/TREEGENVariableKOVA.h"
#include "treegen/kova/KOVAFactory.h"
#include "treegen/kova/KOVAHandle.h"
#include "utility/UTArray.h"
#include "utility/UTAVLTree.h"
#include "utility/UTFileStream.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTMap.h"
#include "utility/UTPair.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"
#include "utility/UTVariant.h"

// Turns a command line into one compile run. Execute has the options read into members first,
// because Run takes its file names, switches and state limit from there. Run loads the model,
// gives each observer a variable, then takes one of four routes picked by m_Boolean and
// m_Partition. The two default routes fill a tree of results through a builder and a factory, and
// print the XML document and then the text one while both still exist. Integer codes carry the
// outcome between the steps, and more than one code counts as success.
TREEGENKernel* TREEGENKernel::m_Kernel = nullptr;

namespace {

// Codes 0, 3 and 5 let a run go on; other codes stop it. Execute does not apply this test to the
// result of ReadCommandLine, where 3 means that an information option was answered and no run
// should follow.
bool IsSuccess(int code) { return code == 0 || code == 3 || code == 5; }

// Keeps the first model error the engine writes and drops the rest: a state explored again and
// again would repeat it, and a run that succeeds prints nothing of it.
class FirstLineWriter : public UTTextWriter {
public:
  // Gathers characters up to a newline and then decides on the whole line: one holding the error
  // words is frozen, another is dropped. Once a line is frozen, later characters are ignored, so
  // the first error stays.
  void Write(char const& c) override {
    if (m_Complete) return;
    if (c != '\n') {
      // The cap applies to one line: characters past 4096 are dropped, and the error words are
      // looked for only in the part that was kept.
      if (m_Line.size() < 4096) m_Line += c;
      return;
    }
    // Trace lines, if any, are not errors.
    if (m_Line.find("Error in model") != std::string::npos) m_Complete = true;
    else m_Line.clear();
  }
  // Goes through the character version, so a line may arrive in several pieces, or several lines
  // in one piece, with the same result.
  void Write(UTString const& text) override {
    for (char const* c = text.ToCString(); *c; ++c) Write(*c);
  }
  // The line without its leading blanks; empty when none was completed.
  std::string GetLine() const {
    // A line counts only after its newline has arrived; an error text still waiting for one is not
    // returned.
    if (!m_Complete) return std::string();
    std::string::size_type start = m_Line.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : m_Line.substr(start);
  }

private:
  std::string m_Line;
  bool m_Complete = false;
};

// Finds the first observer that an expression refers to: the fault trees are built from the
// variables, and an observer read by another one or by a guard has no value there.
class ObserverReferenceFinder : public GTSExpressionVisitor {
public:
  // Clears the last result first, so one finder can serve many expressions in turn. Returns null
  // for a null expression and for one without an observer.
  GTSObserver* Find(GTSExpression* expression) {
    m_Found = nullptr;
    if (expression) expression->Accept(*this);
    return m_Found;
  }
  int VisitOperator(GTSOperator& node) override {
    UTList* arguments = node.GetArguments();
    if (!arguments) return 0;
    // Arguments are visited depth first and in order. An inner operator sets the same m_Found, so
    // a hit deep in the expression also ends the loops of the operators around it, and a later
    // reference cannot replace it.
    for (UTListCell* cell = arguments->GetNthCell(1); cell && !m_Found;
         cell = cell->GetNextCell()) {
      auto* argument = static_cast<GTSExpression*>(cell->GetItem());
      if (argument) argument->Accept(*this);
    }
    return 0;
  }
  int VisitObserverReference(GTSObserverReference& node) override {
    m_Found = node.GetObserver();
    return 0;
  }
  int VisitVariableReference(GTSVariableReference&) override { return 0; }
  int VisitParameterReference(GTSParameterReference&) override { return 0; }
  int VisitEventReference(GTSEventReference&) override { return 0; }
  int VisitConstant(GTSConstant&) override { return 0; }

private:
  GTSObserver* m_Found = nullptr;
};

void Write(UTFileStream& out, UTString const& text) {
  UTStreamWriter writer(out);
  writer.Write(text);
}

void Write(UTTextWriter& out, char const* text) { out.Write(UTString(text)); }

void PrintRunningTime(UTTextWriter& out, std::clock_t start) {
  // std::clock counts the processor time of the process, not the time on the wall, so time spent
  // waiting is not in the figure.
  double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  Write(out, "-> Running time: ");
  out.Write(UTString::ToString(seconds));
  Write(out, "s.\n");
}

// The results entries' sums in output order: by variable name, then by value.
void CollectHandles(UTAVLTree& results, UTList& handles, UTList* flows) {
  UTAVLTreeCursor entries(results);
  for (entries.ResetOnFirstItem(); !entries.IsAfterLastItem(); entries.Increment()) {
    auto* entry = static_cast<TREEGENVariableKOVA*>(entries.GetItem());
    UTAVLTreeCursor values(*entry->GetValues());
    for (values.ResetOnFirstItem(); !values.IsAfterLastItem(); values.Increment()) {
      auto* value = static_cast<UTVariant*>(values.GetItem());
      KOVAHandle* handle = nullptr;
      entry->GetSumOfProducts(*value, handle);
      // A value without a sum is left out of handles but still gets a flow pair with a null second
      // item, which the text printer writes as an empty flow line. The two lists can therefore
      // differ in length.
      if (handle) handles.InsertItemLast(handle);
      if (flows) {
        // The line name joins variable and value: variable "V" with a value written as "1" gives
        // "V_1". The string is allocated for the pair and stays valid until PrintDefaultRoute
        // clears the flows; the handle in the pair is the one the results entry gave.
        UTString* name = new UTString(entry->GetVariable()->GetName());
        name->Append("_");
        name->Append(value->ToString());
        flows->InsertItemLast(new UTPair(name, handle));
      }
    }
  }
}

// Both documents of the default route; the first failing one decides.
int PrintDefaultRoute(GTSModel& model, UTAVLTree& results, KOVAFactory& factory,
                      UTTextWriter& out, UTString const& xmlFile, UTString const& textFile) {
  // Stands in for a model without an event tree, because both printers take the events by
  // reference. It lives to the end of this method, so the reference stays valid for both calls.
  UTAVLTree noEvents(GTSEvent::CompareByName);
  UTAVLTree& events = model.GetEvents() ? *model.GetEvents() : noEvents;
  UTList handles;
  UTList flows;
  // The flow names are built only when a text file was asked for. Otherwise flows stays empty and
  // the clean-up at the end has nothing to do.
  CollectHandles(results, handles, textFile.IsEmpty() ? nullptr : &flows);
  TREEGENKOVAPrinter printer;
  printer.SetModelName(model.GetName());
  printer.SetMessageWriter(&out);
  // Called even when no XML file was named: the printer then writes nothing and returns 0, so the
  // text document can still follow.
  int code = printer.PrintSums(events, handles, factory, xmlFile);
  if (IsSuccess(code) && !textFile.IsEmpty()) {
    TREEGENKOVAPrinterAtNewOpenPSAFormat text;
    text.SetMessageWriter(&out);
    code = text.PrintSums(events, flows, factory, textFile);
  }
  // Must come after the text printer, which reads names and handles through these pairs. It runs
  // on success and on failure alike.
  flows.DeleteItems(UTPair::FreeWithFirstAsString);
  return code;
}

}  // namespace

void TREEGENKernel::SetUp() {
  // A second call keeps the kernel that exists, together with the options it has already read.
  if (!m_Kernel) m_Kernel = new TREEGENKernel();
}

void TREEGENKernel::TearDown() {
  delete m_Kernel;
  // Cleared so that a later SetUp makes a new kernel instead of keeping a pointer to the deleted
  // one.
  m_Kernel = nullptr;
}

// With no option given, tracing and partitioning are on and the Boolean switches are off, so a
// plain run takes the default route with partitioning and computes prime implicants. The options
// --no-trace, --no-part and --no-prime-implicants each turn one of these off.
TREEGENKernel::TREEGENKernel()
    : m_DisplayName("Treegen"),
      m_ProgramFileName("treegen.exe"),
      m_Version("1.4.0"),
      m_BuildStamp("20220117-052547"),
      m_Description("a compiler from GTS to Fault Trees in Open-PSA format.\n"),
      m_Trace(true),
      m_Partition(true),
      m_Boolean(false),
      m_ExtendedBoolean(false),
      m_NoPrimeImplicants(false),
      m_StateLimit(TREEGENReachGraphBuilder::kDefaultStateLimit) {}

TREEGENKernel::~TREEGENKernel() = default;

int TREEGENKernel::ToExitStatus(int result) {
  return GTSProgramInformation::ToExitStatus(result);
}

// Adds the prefix, the quotes around the datum and the full stop itself, so a message is passed
// without its final stop. For example, "unknown option" with the datum "--foo" prints: Error:
// unknown option "--foo". A null datum leaves out the quoted part.
void TREEGENKernel::PrintError(UTFileStream& out, char const* message, char const* datum) {
  Write(out, "Error: ");
  Write(out, message);
  if (datum) {
    Write(out, " \"");
    Write(out, datum);
    Write(out, "\"");
  }
  Write(out, ".\n");
  out.Flush();
}

void TREEGENKernel::PrintPresentation(UTFileStream& out) {
  GTSProgramInformation::PrintPresentation(out, m_DisplayName, m_Description);
}

void TREEGENKernel::PrintVersion(UTFileStream& out) {
  GTSProgramInformation::PrintVersion(out, m_Version, m_BuildStamp);
}

void TREEGENKernel::PrintInformation(UTFileStream& out) {
  GTSProgramInformation::PrintInformation(out, m_DisplayName, m_Description, m_Version,
                                          m_BuildStamp);
}

void TREEGENKernel::PrintWhere(UTFileStream& out) {
  GTSProgramInformation::PrintWhere(out, m_InvocationName);
}

void TREEGENKernel::PrintHelp(UTFileStream& out) {
  Write(out, "Usage: ");
  Write(out, m_ProgramFileName);
  Write(out, " [option]* <GTS-file>\nOptions: \n");
  static char const* const lines[] = {
      " --help, -h:\n", "   This help.\n",
      " --version:\n", "    Print version of the tool.\n",
      " --no-part:\n", "   Compile without partition.\n",
      " --no-trace:\n", "   No trace.\n",
      " --boolean, -b:\n", "   Compilation into Boolean expressions (not optimized version).\n",
      " --extended-boolean:\n", "   Compilation into extended Boolean expressions (with not gates).\n",
      " --no-prime-implicants:\n", "   Compilation without prime implicants.\n",
      " --print-log <file>:\n", "   Print log information into <file>.\n",
      " --print-txt <file>:\n", "   Print the output at text format into <file>.\n",
      " --print-xml <file>:\n", "   Print the output at XML (Open-PSA) format into <file>.\n",
  };
  for (char const* line : lines) Write(out, line);
  Write(out, " --state-limit <n>:\n   Fail when an exploration finds more than <n> states (default ");
  // Taken from the constant that the constructor also uses, so the help text and the real default
  // cannot drift apart.
  Write(out, UTString::ToString_Int64(TREEGENReachGraphBuilder::kDefaultStateLimit));
  Write(out, ").\n");
  out.Flush();
}

// Returns 0 when a run can start, 3 after answering an information option and 1 after an error
// message. Words are handled from left to right and the first decisive one ends the reading:
// "--help --foo" prints the help, while "--foo --help" reports the unknown option.
int TREEGENKernel::ReadCommandLine(int argc, char** argv, UTFileStream& out) {
  for (int i = 1; i < argc; ++i) {
    UTString word(argv[i] ? argv[i] : "");
    if (word.Equals(UTString("--information"))) {
      PrintInformation(out);
      return 3;
    }
    if (word.Equals(UTString("--where"))) {
      PrintWhere(out);
      return 3;
    }
    if (word.Equals(UTString("--version"))) {
      PrintVersion(out);
      return 3;
    }
    if (word.Equals(UTString("-h")) || word.Equals(UTString("--help"))) {
      PrintPresentation(out);
      PrintHelp(out);
      return 3;
    }
    if (word.Equals(UTString("--no-trace"))) {
      m_Trace = false;
    } else if (word.Equals(UTString("--no-part"))) {
      m_Partition = false;
    } else if (word.Equals(UTString("--boolean")) || word.Equals(UTString("-b"))) {
      m_Boolean = true;
    } else if (word.Equals(UTString("--no-prime-implicants"))) {
      m_NoPrimeImplicants = true;
    } else if (word.Equals(UTString("--extended-boolean"))) {
      m_ExtendedBoolean = true;
    } else if (word.Equals(UTString("--state-limit"))) {
      // The bound is tested first, so argv is not read past its end when the option is the last
      // word.
      if (i + 1 >= argc || !GTSProgramInformation::ReadLimit(argv[i + 1], m_StateLimit)) {
        PrintError(out, "wrong argument to the option \"--state-limit\"");
        return 1;
      }
      // Steps over the number; without this the loop would take it for the model file.
      ++i;
    } else if (word.Equals(UTString("--print-txt")) || word.Equals(UTString("--print-log")) ||
               word.Equals(UTString("--print-xml"))) {
      if (i + 1 >= argc) {
        UTString message("wrong argument to the option \"");
        message.Append(word);
        message.Append("\"");
        PrintError(out, message.ToCString());
        return 1;
      }
      // A repeated file option keeps the last name.
      UTString& target = word.Equals(UTString("--print-txt"))   ? m_TextFileName
                         : word.Equals(UTString("--print-log")) ? m_LogFileName
                                                                : m_XmlFileName;
      // The next word becomes the file name whatever it looks like: in "--print-xml --no-trace"
      // the file is called "--no-trace" and tracing stays on.
      target = UTString(argv[++i]);
    } else if (word.GetChar(0) == '-') {
      // Tested after the known options, so what arrives here with a leading dash is unknown. It
      // also means that a model whose name starts with a dash has to be given with a path in
      // front, such as "./-m".
      PrintError(out, "unknown option", word.ToCString());
      return 1;
    } else if (!m_ModelFileName.IsEmpty()) {
      PrintError(out, "more than one input model", word.ToCString());
      return 1;
    } else {
      m_ModelFileName = word;
    }
  }
  // The checks on the names wait until all words are read, because options and model may come in
  // any order.
  if (m_ModelFileName.IsEmpty()) {
    PrintError(out, "no input model");
    return 1;
  }
  // Opening an output empties it: none may be the model it would destroy.
  UTString const* outputs[] = {&m_XmlFileName, &m_TextFileName, &m_LogFileName};
  for (UTString const* output : outputs) {
    if (GTSProgramInformation::IsSameFile(*output, m_ModelFileName)) {
      PrintError(out, "the output file is the input model", output->ToCString());
      return 1;
    }
  }
  // One file named twice would keep only the output written last.
  if (UTString const* twice = GTSProgramInformation::FindOutputNamedTwice(outputs, 3)) {
    PrintError(out, "the output file is another output file", twice->ToCString());
    return 1;
  }
  return 0;
}

// Run calls this before TransformObservers, so the variables made for observers are not in the
// count.
void TREEGENKernel::PrintGTSInformation(GTSModel& model, UTTextWriter& out) {
  Write(out, "-> Number of variables: ");
  out.Write(UTString::ToString(model.GetVariableNumber()));
  Write(out, "\n-> Number of events: ");
  out.Write(UTString::ToString(model.GetEventNumber()));
  Write(out, "\n\n");
}

// Looks through the observers' own expressions first and then through the guards of the
// transitions, and names only the first reference found. Prints nothing when there is none.
void TREEGENKernel::NameObserverReference(GTSModel& model, UTFileStream& out) {
  ObserverReferenceFinder finder;
  GTSObserver* found = nullptr;
  if (UTAVLTree* observers = model.GetObservers()) {
    UTAVLTreeCursor cursor(*observers);
    for (cursor.ResetOnFirstItem(); !found && !cursor.IsAfterLastItem(); cursor.Increment())
      found = finder.Find(static_cast<GTSObserver*>(cursor.GetItem())->GetExpression());
  }
  UTArray* transitions = model.GetTransitions();
  int number = transitions ? transitions->GetSize() : 0;
  for (int i = 0; !found && i < number; ++i) {
    auto* transition = static_cast<GTSTransition*>(transitions->GetCell(i));
    if (transition) found = finder.Find(transition->GetGuard());
  }
  if (!found) return;
  // The words montec uses for the same reference.
  PrintError(out, "observer references cannot be written into the code",
             found->GetName().ToCString());
}

// Gives each observer a variable of the same name and type, and adds assignments that compute
// these variables to the initialisations. The observers themselves stay in the model, which is why
// NameObserverReference can still search them after a failed run. Returns 1 when the model lacks
// one of the containers needed.
int TREEGENKernel::TransformObservers(GTSModel& model) {
  UTAVLTree* variables = model.GetVariables();
  UTArray* array = model.GetVariablesAsArray();
  UTAVLTree* observers = model.GetObservers();
  GTSInstruction* initial = model.GetInitialisations();
  GTSInstructionManager* manager = model.GetInstructions();
  if (!variables || !array || !observers || !initial || !manager) return 1;
  // New identifiers continue after the existing variables and are also the cells in the array: in
  // a model with 3 variables, two observers get identifiers and cells 3 and 4.
  int identifier = model.GetVariableNumber();
  UTList* assignments = new UTList();
  int code = 0;
  UTAVLTreeCursor cursor(*observers);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    auto* observer = static_cast<GTSObserver*>(cursor.GetItem());
    auto* variable = new GTSVariable(observer->GetName(), observer->GetType(), identifier,
                                     new UTAVLTree(GTSAttribute::CompareByName), false,
                                     observer->GetTypeName());
    variables->InsertItem(variable);
    array->SetCell(identifier++, variable);
    // An observer without expression still has its variable by now, but nothing is assigned to it.
    if (!observer->GetExpression()) continue;
    GTSExpression* copy = nullptr;
    // The assignment gets its own copy, since the observer keeps its expression.
    code = observer->GetExpression()->Copy(copy);
    if (code != 0) {
      delete copy;
      break;
    }
    assignments->InsertItemLast(manager->CreateAssignment(new GTSVariableReference(*variable), copy));
  }
  if (code != 0 || assignments->IsEmpty()) {
    assignments->DeleteItems(nullptr);
    delete assignments;
    return code;
  }
  GTSInstruction* assertion = initial;
  // A block or fixpoint is extended in place. The instruction object stays the same, so an
  // assertion that points to it sees the new assignments without any update.
  if (initial->IsBlock() || initial->IsFixPoint()) {
    initial->GetInstructions()->Append(*assignments);
    delete assignments;
  } else {
    // A lone assignment goes in front of the observers' ones, which may read the variable it sets.
    // With "x := 1" and an observer o defined as x, the new block lists the assignment to x and
    // then the one to o.
    if (initial->IsAssignment()) assignments->InsertItemFirst(initial);
    assertion = manager->CreateProcedureBlock(UTString("Assertion"), assignments);
    if (!assertion) return 2;
    model.SetInitialisations(assertion);
    // The transitions run the assertion after their action: they must compute the observers
    // too, or an observer would keep its initial value in every later state.
    if (model.GetAssertion() == initial) model.SetAssertion(assertion);
    UTArray* transitions = model.GetTransitions();
    int number = transitions ? transitions->GetSize() : 0;
    for (int i = 0; i < number; ++i) {
      auto* transition = static_cast<GTSTransition*>(transitions->GetCell(i));
      // Only transitions that shared the old instruction are switched; one with an assertion of
      // its own keeps it.
      if (transition && transition->GetAssertion() == initial) transition->SetAssertion(assertion);
    }
  }
  return 0;
}

int TREEGENKernel::CompileWithoutPartitition(GTSModel& model, UTTextWriter& out,
                                             UTTextWriter* log, const UTString& xmlFile,
                                             const UTString& textFile) {
  std::clock_t start = std::clock();
  UTAVLTree results(TREEGENVariableKOVA::CompareByVariable);
  UTMap map;
  TREEGENKOVABuilder builder(log, &map);
  KOVAFactory* factory = new KOVAFactory();
  if (model.GetEvents()) factory->SetBasicEventTree(*model.GetEvents());
  int code = builder.CompileGTSIntoKOVA(model, results, *factory, !m_NoPrimeImplicants,
                                        m_ExtendedBoolean);
  // Printed before the documents are written, so the time covers the compilation only, and it
  // appears for a failed compilation too.
  PrintRunningTime(out, start);
  if (IsSuccess(code) && model.GetVariables()) {
    int printed = PrintDefaultRoute(model, results, *factory, out, xmlFile, textFile);
    // Only a failure of the printing replaces the code. A compilation that ended with 3 or 5 keeps
    // that code when both documents were written.
    if (!IsSuccess(printed)) code = printed;
  }
  // The entries lead to handles made with this factory, so they are freed while it still exists,
  // and after the printers have used both.
  results.DeleteItems(TREEGENVariableKOVA::Free);
  delete factory;
  return code;
}

int TREEGENKernel::CompileWithPartition(GTSModel& model, UTTextWriter& out, UTTextWriter* log,
                                        const UTString& xmlFile, const UTString& textFile) {
  std::clock_t start = std::clock();
  TREEGENComposedModel* composed = nullptr;
  TREEGENPartitionBuilder partitioner;
  int code = partitioner.Partition(model, composed);
  if (!IsSuccess(code) || !composed) return code;
  TREEGENComposedModelPrinter printer;
  // The composed model goes to the log twice, here as partitioned and again after the
  // optimisation, so the two can be compared.
  if (m_Trace && log) printer.PrintComposedGTSModel(*composed, *log);
  Write(out, "-> GTS partitioned.\n-> Number of parts: ");
  out.Write(UTString::ToString(composed->GetPartNumber()));
  Write(out, ".\n");
  TREEGENComposedModelOptimizer optimizer;
  code = optimizer.Optimize(*composed);
  if (!IsSuccess(code)) {
    // From here on this method must release the composed model on each way out; the early return
    // above the printer comes before there is one to use.
    delete composed;
    return code;
  }
  Write(out, "-> GTS optimized.\n\n");
  if (m_Trace && log) printer.PrintComposedGTSModel(*composed, *log);
  UTAVLTree results(TREEGENVariableKOVA::CompareByVariable);
  UTMap map;
  TREEGENKOVABuilder builder(log, &map);
  KOVAFactory* factory = new KOVAFactory();
  if (model.GetEvents()) factory->SetBasicEventTree(*model.GetEvents());
  code = builder.CompileComposedModelIntoKOVA(*composed, results, *factory, !m_NoPrimeImplicants,
                                              m_ExtendedBoolean);
  PrintRunningTime(out, start);
  if (IsSuccess(code) && composed->GetGlue() && composed->GetGlue()->GetVariables()) {
    // The sums come from the composed model, while the events and the name of the document are
    // those of the model as loaded.
    int printed = PrintDefaultRoute(model, results, *factory, out, xmlFile, textFile);
    if (!IsSuccess(printed)) code = printed;
  }
  results.DeleteItems(TREEGENVariableKOVA::Free);
  delete factory;
  delete composed;
  return code;
}

int TREEGENKernel::Run(UTFileStream& out) {
  UTStreamWriter writer(out);
  int openError = 0;
  // The model is opened before the log, so a wrong model name leaves an existing log file
  // untouched.
  std::FILE* modelFile = UTFileStream::OpenForReading(m_ModelFileName, openError);
  if (!modelFile) {
    Write(out, m_ModelFileName);
    if (openError == ENOENT) {
      Write(out, ": file not found.\n");
    } else {
      Write(out, ": ");
      Write(out, UTFileStream::ErrorText(openError));
      Write(out, ".\n");
    }
    return 1;
  }
  UTFileStream* logStream = nullptr;
  UTStreamWriter* log = nullptr;
  bool logFailed = false;
  if (!m_LogFileName.IsEmpty()) {
    logStream = new UTFileStream(UTFileStream::kProgressive, m_LogFileName);
    if (logStream->GetFile()) {
      log = new UTStreamWriter(*logStream);
    } else {
      // The run goes on without its traces, and fails at the end.
      PrintFileError(out, "cannot open file", *logStream);
      logFailed = true;
    }
  }
  GTSXMLReaderErrorMessenger messenger(writer);
  GTSXMLReader reader(messenger);
  reader.RefuseOperatorsHeldByName();
  GTSModel* model = nullptr;
  int code = reader.LoadGTSFile(*modelFile, model, m_ModelFileName);
  std::fclose(modelFile);
  // Loading has three outcomes: a model to go on with, a code of 0 without a model, which becomes
  // 1 below, and an error code, which passes through and skips the steps that need a model.
  if (code == 0 && model) {
    Write(out, "1. ");
    Write(out, m_ModelFileName);
    Write(out, ": GTS loaded.\n");
    PrintGTSInformation(*model, writer);
    code = TransformObservers(*model);
  } else if (code == 0) {
    code = 1;
  }
  // Comes after TransformObservers, so the logged model already holds the variables and
  // assignments made for the observers. The printer's code replaces the earlier one, and a failure
  // here prevents the compilation.
  if (IsSuccess(code) && m_Trace && log) {
    Write(*log, m_ModelFileName.ToCString());
    Write(*log, ": GTS loaded.\n\n");
    GTSTxtPrinter printer(false);
    code = printer.PrintGTSModel(*model, *log);
  }
  // The exploration meets model errors (a variable given two values by one firing) that only
  // the engine's messenger can tell; its first one is the reason of a failed run.
  FirstLineWriter engineErrors;
  // The messenger is shared by the whole process. One that is already installed is left in place,
  // and then engineErrors receives nothing and no engine line is printed below.
  bool ownsEngineMessenger = GTSStepperErrorMessenger::Get() == nullptr;
  if (ownsEngineMessenger) GTSStepperErrorMessenger::SetUp(&engineErrors);
  TREEGENReachGraphBuilder::SetStateLimit(m_StateLimit);
  // The limit and its report are static and outlast a run. Without the clearing, a failure here
  // could be put down to a limit reached in an earlier run.
  TREEGENReachGraphBuilder::ClearLimitReport();
  if (IsSuccess(code)) {
    // The two switches give the four routes. The settings for extended Boolean expressions and
    // prime implicants are passed on by the default routes only; the Boolean compiler is called
    // without them.
    if (m_Boolean && m_Partition) {
      Write(out, "2. Compile GTS to Fault Trees (BooleanExpression lib) with partitioning...\n");
      code = TREEGENBooleanExpressionCompiler::_compileWithPartition(*model, writer, log,
                                                                     m_XmlFileName,
                                                                     m_TextFileName);
    } else if (m_Boolean) {
      Write(out,
            "\n2. Compile GTS to Fault Trees (BooleanExpression lib) without partitioning...\n");
      code = TREEGENBooleanExpressionCompiler::_compileWithoutPartitition(*model, writer, log,
                                                                          m_XmlFileName,
                                                                          m_TextFileName);
    } else if (m_Partition) {
      Write(out, "2. Compile GTS to Fault Trees with partitioning...\n");
      code = CompileWithPartition(*model, writer, log, m_XmlFileName, m_TextFileName);
    } else {
      Write(out, "\n2. Compile GTS to Fault Trees without partitioning...\n");
      code = CompileWithoutPartitition(*model, writer, log, m_XmlFileName, m_TextFileName);
    }
  }
  // The exploration fails on an observer read where only variables have values, without a word
  // of its own: the reference is named.
  if (!IsSuccess(code) && model && !TREEGENReachGraphBuilder::HasReachedStateLimit()) {
    NameObserverReference(*model, out);
    if (!engineErrors.GetLine().empty()) {
      Write(out, engineErrors.GetLine().c_str());
      Write(out, "\n");
      out.Flush();
    }
  }
  // Taken down only if it was set up here, and before engineErrors goes out of scope, since the
  // messenger was given its address.
  if (ownsEngineMessenger) GTSStepperErrorMessenger::TearDown();
  // For a model "M" with a limit of 1000 passed at state 1001, the text reads: the exploration of
  // "M" found 1001 states, more than the state limit of 1000 (option --state-limit).
  if (!IsSuccess(code) && TREEGENReachGraphBuilder::HasReachedStateLimit()) {
    UTString message("the exploration of \"");
    message.Append(TREEGENReachGraphBuilder::GetModelAtLimit());
    message.Append("\" found ");
    message.Append(UTString::ToString_Int64(TREEGENReachGraphBuilder::GetStatesAtLimit()));
    message.Append(" states, more than the state limit of ");
    message.Append(UTString::ToString_Int64(m_StateLimit));
    message.Append(" (option --state-limit)");
    PrintError(out, message.ToCString());
  }
  delete model;
  // The writer refers to the stream, so it goes first; the stream is then committed and deleted
  // last. A log that could not be opened is not committed, as its error has already been printed.
  delete log;
  if (logStream && logStream->GetFile() && !logStream->Commit()) {
    PrintFileError(out, "cannot write file", *logStream);
    logFailed = true;
  }
  delete logStream;
  // A failed log turns a successful run into 1, but an error code from the run itself is kept.
  if (logFailed && IsSuccess(code)) code = 1;
  return code;
}

// The name printed is that of the log file whatever stream is passed; only the error text comes
// from the stream.
void TREEGENKernel::PrintFileError(UTFileStream& out, char const* message,
                                   UTFileStream const& file) {
  Write(out, "Error: ");
  Write(out, message);
  Write(out, " \"");
  Write(out, m_LogFileName);
  Write(out, "\": ");
  Write(out, file.GetErrorText());
  Write(out, ".\n");
  out.Flush();
}

int TREEGENKernel::Execute(int argc, char** argv) {
  UTFileStream out(false, stdout);
  // Kept for --where, so it has to be set before the command line is read.
  if (argc > 0 && argv[0]) m_InvocationName = UTString(argv[0]);
  int result = 0;
  if (argc < 2) {
    PrintError(out, "no input model");
    result = 1;
  } else {
    result = ReadCommandLine(argc, argv, out);
  }
  if (result != 0) return result;
  result = Run(out);
  Write(out, "\nGenerate Fault Tree: ");
  Write(out, IsSuccess(result) ? "OK\n" : "FAILED\n");
  out.Flush();
  // The raw code is returned, so a run reported as OK can still give 3 or 5; turning a code into
  // an exit status is the work of ToExitStatus.
  return result;
}
