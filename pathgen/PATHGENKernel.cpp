// PATHGENKernel: command line, identity texts and the chain of a pathgen run.
#include "pathgen/PATHGENKernel.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gtscore/GTSModel.h"
#include "gtscore/GTSXMLReader.h"
#include "gtscore/GTSXMLReaderErrorMessenger.h"
#include "gtscore/GTSProgramInformation.h"
#include "pathgen/PATHGENCalculationData.h"
#include "pathgen/PATHGENConfiguration.h"
#include "pathgen/PATHGENGenerator.h"
#include "pathgen/PATHGENMessenger.h"
#include "pathgen/UTExecutionTime.h"
#include "utility/UTFileStream.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTStreamWriter.h"

// Turns a command line into one generation run and a result code. Execute reads the options,
// decides where reports go, calls Run, then tears the messenger down, since a failed write to the
// log may only show there. Run loads the configuration, opens a log that was held back, checks the
// output names, loads the model and hands both to PATHGENGenerator. Codes travel upwards, 0
// meaning go on. The settings live in the instance's fields, which ReadCommandLine fills and
// nothing resets, so one instance serves one command line.
PATHGENKernel* PATHGENKernel::m_Kernel = nullptr;

namespace {
void Write(UTFileStream& out, UTString const& text) {
  UTStreamWriter writer(out);
  writer.Write(text);
}

}  // namespace

void PATHGENKernel::SetUp() {
  if (!m_Kernel) m_Kernel = new PATHGENKernel();
}

// Harmless without a prior SetUp, since deleting null does nothing. Clearing the pointer lets a
// later SetUp build a new instance with default settings.
void PATHGENKernel::TearDown() {
  delete m_Kernel;
  m_Kernel = nullptr;
}

PATHGENKernel::PATHGENKernel()
    : m_DisplayName("Pathgen"), m_ProgramFileName("pathgen.exe"), m_Version("1.0.0"),
      m_BuildStamp("20220117-052615"),
      m_Description("A generator of sequences of basic events from Guarded Transition Systems.\n"),
      m_Verbose(false), m_ExecutionTime(false),
      m_StepLimit(PATHGENGenerator::kDefaultStepLimit) {}

PATHGENKernel::~PATHGENKernel() {}

// The result of Execute is not itself an exit status: 3, for a printed help text, becomes 0 here.
int PATHGENKernel::ToExitStatus(int result) {
  return GTSProgramInformation::ToExitStatus(result);
}

void PATHGENKernel::PrintPresentation(UTFileStream& out) {
  GTSProgramInformation::PrintPresentation(out, m_DisplayName, m_Description);
}

void PATHGENKernel::PrintVersion(UTFileStream& out) {
  GTSProgramInformation::PrintVersion(out, m_Version, m_BuildStamp);
}

void PATHGENKernel::PrintInformation(UTFileStream& out) {
  GTSProgramInformation::PrintInformation(out, m_DisplayName, m_Description, m_Version,
                                          m_BuildStamp);
}

void PATHGENKernel::PrintWhere(UTFileStream& out) {
  GTSProgramInformation::PrintWhere(out, m_InvocationName);
}

void PATHGENKernel::PrintHelp(UTFileStream& out) {
  UTString usage("Usage: ");
  usage.Append(m_ProgramFileName);
  usage.Append(" [option]* <GTS-file>\n");
  Write(out, usage);
  Write(out,
        "Options are the following:\n"
        " --help, -h:\n"
        "    This help.\n"
        " --version:\n"
        "    Print version of the tool.\n"
        " -v, --verbose:\n"
        "    Print runtime information.\n"
        " --execution-time:\n"
        "    Print the total time of execution.\n"
        " --log  <file>:\n"
        "    Print runtime information in <file>.\n"
        " -c <file>, --configuration <file>:\n"
        "    Get configuration from <file>.\n"
        " --search-limit <n>:\n"
        "    Fail when a search takes more than <n> steps: transitions fired and\n"
        "    transitions of the sequences found (default ");
  // The text above stops inside an open parenthesis, which the number and the next write complete.
  // Taking the number from the constant keeps the help in step with the real default.
  Write(out, UTString::ToString_Int64(PATHGENGenerator::kDefaultStepLimit));
  Write(out, ").\n");
  out.Flush();
}

// With the text "unknown option" and the datum "-x" the line reads: Error: unknown option "-x".
void PATHGENKernel::PrintError(UTFileStream& out, char const* text, char const* datum) {
  Write(out, "Error: ");
  Write(out, text);
  if (datum) {
    Write(out, " \"");
    Write(out, datum);
    Write(out, "\".\n");
  } else {
    Write(out, ".\n");
  }
}

// Words are judged from left to right, and the first identity option or mistake ends the reading:
// "--help --bogus" gives 3, "--bogus --help" gives 1. The tests for a model and a configuration
// wait until after the loop, so that --version works alone.
int PATHGENKernel::ReadCommandLine(int argc, char** argv, UTFileStream& out) {
  if (argc < 2) {
    PrintError(out, "no input model");
    return 1;
  }
  bool modelNamed = false;
  for (int i = 1; i < argc; ++i) {
    // A null entry is read as an empty word, so that the comparisons and word[0] below stay
    // defined.
    char const* word = argv[i] ? argv[i] : "";
    auto Is = [word](char const* option) { return std::strcmp(word, option) == 0; };
    if (Is("--information")) {
      PrintInformation(out);
      return 3;
    } else if (Is("--where")) {
      PrintWhere(out);
      return 3;
    } else if (Is("--version")) {
      PrintVersion(out);
      return 3;
    } else if (Is("--help") || Is("-h")) {
      PrintPresentation(out);
      PrintHelp(out);
      return 3;
    } else if (Is("-v") || Is("--verbose")) {
      m_Verbose = true;
    } else if (Is("--execution-time")) {
      m_ExecutionTime = true;
    } else if (Is("--log")) {
      if (i + 1 >= argc) {
        PrintError(out, "wrong argument to the option \"--log\"");
        return 1;
      }
      // Repeated value options join their texts.
      m_LogFileName.Append(argv[++i]);
    } else if (Is("-c") || Is("--configuration")) {
      if (i + 1 >= argc) {
        PrintError(out, "wrong argument to the option \"-c\" or \"--configuration\"");
        return 1;
      }
      m_ConfigurationFileName.Append(argv[++i]);
    } else if (Is("--search-limit")) {
      // The bounds test must come first, as it guards the read of argv[i + 1]. The accepted value
      // lands directly in m_StepLimit.
      if (i + 1 >= argc || !GTSProgramInformation::ReadLimit(argv[i + 1], m_StepLimit)) {
        PrintError(out, "wrong argument to the option \"--search-limit\"");
        return 1;
      }
      // Steps over the value just read. Otherwise the 1000 of "--search-limit 1000 m.gts" would be
      // taken as a model name and joined to the next word, giving "1000m.gts".
      ++i;
    } else if (word[0] == '-') {
      // This branch has to follow all the known options, which start with a dash too. It also
      // means that a model name cannot begin with a dash.
      PrintError(out, "unknown option", word);
      return 1;
    } else {
      // Plain words join like repeated option values: "my" and "model.gts" name the file
      // "mymodel.gts".
      m_ModelFileName.Append(word);
      modelNamed = true;
    }
  }
  if (!modelNamed) {
    PrintError(out, "no input model");
    return 1;
  }
  if (m_ConfigurationFileName.IsEmpty()) {
    PrintError(out, "no configuration file");
    return 1;
  }
  return 0;
}

int PATHGENKernel::Execute(int argc, char** argv) {
  UTExecutionTime timer;
  timer.StartExecutionTime();
  UTFileStream out(false, stdout);
  if (argc > 0 && argv[0]) m_InvocationName.Append(argv[0]);
  int result = 0;
  if (argc < 2) {
    PrintError(out, "no input model");
    result = 1;
  } else {
    result = ReadCommandLine(argc, argv, out);
  }
  if (result == 0) {
    // The log is emptied when it is opened, before the model is read: it must not be one.
    if (!m_LogFileName.IsEmpty() &&
        (GTSProgramInformation::IsSameFile(m_LogFileName, m_ModelFileName) ||
         GTSProgramInformation::IsSameFile(m_LogFileName, m_ConfigurationFileName))) {
      // No messenger exists yet, so the report goes straight to standard output. Only the inputs
      // can be compared here; the results files are known once the configuration is read, and
      // OpenLog compares those.
      PrintError(out, "the log file is an input file", m_LogFileName.ToCString());
      result = 1;
    } else if (m_LogFileName.IsEmpty()) {
      PATHGENMessenger::SetUp();
      result = Run();
      // A failed write turns a success into 1 but does not hide an earlier failure, whose code is
      // kept.
      if (PATHGENMessenger::TearDown() != 0 && result == 0) result = 1;
    } else if (PATHGENMessenger::SetUpHeld() != 0) {
      // SetUpHeld leaves no instance behind when it fails, so there is nothing to tear down.
      result = 2;
    } else {
      // The messenger is still held at this point; Run ends the hold through OpenLog after reading
      // the configuration.
      result = Run();
      UTString reason;
      if (PATHGENMessenger::TearDown(&reason) != 0) {
        // The log could not keep the report: it goes to standard output.
        Write(out, "Error: unable to write into log file \"");
        Write(out, m_LogFileName);
        Write(out, "\": ");
        Write(out, reason);
        Write(out, ".\n");
        if (result == 0) result = 1;
      }
    }
  }
  // Stopped after TearDown, so the time includes finishing the log. It is printed whatever the
  // result: "--execution-time --version" shows it, while "--version --execution-time" does not, as
  // reading stops at --version.
  timer.StopExecutionTime();
  if (m_ExecutionTime) {
    Write(out, timer.PrintExecutionTime());
    Write(out, "\n");
  }
  out.Flush();
  return result;
}

namespace {

// The results files of every calculation, in the order of the configuration.
std::vector<UTString> ResultsFileNames(UTList& calculations) {
  std::vector<UTString> names;
  for (UTListCell* cell = calculations.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    auto* calculation = static_cast<PATHGENCalculationData*>(cell->GetItem());
    // Null entries and calculations without results are passed over, since only names matter here;
    // Generate is what answers a null calculation with 1.
    if (!calculation || !calculation->GetResults()) continue;
    for (UTListCell* result = calculation->GetResults()->GetNthCell(1); result;
         result = result->GetNextCell()) {
      auto* results = static_cast<PATHGENResultsData*>(result->GetItem());
      if (results) names.push_back(results->GetResultsFileName());
    }
  }
  return names;
}

// The first results file of the calculations that writes the same file as the log or as an
// earlier results file (the later one would replace it); empty when every file is its own.
UTString ResultsFileNamedTwice(UTList& calculations, UTString const& logFileName) {
  std::vector<UTString> names{logFileName};
  for (UTString const& name : ResultsFileNames(calculations)) names.push_back(name);
  // Addresses are taken only once names is complete: a further push_back could move the strings
  // and leave the pointers dangling.
  std::vector<UTString const*> pointers;
  for (UTString const& name : names) pointers.push_back(&name);
  UTString const* twice = GTSProgramInformation::FindOutputNamedTwice(
      pointers.data(), static_cast<int>(pointers.size()));
  // The string found belongs to the local names, so it is returned by value.
  return twice ? *twice : UTString();
}

}  // namespace

int PATHGENKernel::OpenLog(UTList& calculations) {
  // Every name is compared before the log is opened, because opening would already empty a results
  // file of the same name.
  for (UTString const& name : ResultsFileNames(calculations)) {
    if (GTSProgramInformation::IsSameOutput(m_LogFileName, name)) {
      // Releasing first puts the held reports on standard output ahead of this error. It also
      // replaces the instance, so Get has to be called afterwards.
      PATHGENMessenger::ReleaseHeld();
      PATHGENMessenger::Get()->ReportErrorLogFileIsOtherOutput(m_LogFileName);
      return 1;
    }
  }
  if (PATHGENMessenger::OpenHeldLog(m_LogFileName) != 0) {
    // The messenger now in place has no file and would lose this report, so it is written
    // directly.
    UTFileStream out(false, stdout);
    Write(out, "Error: unable to write into log file \"");
    Write(out, m_LogFileName);
    Write(out, "\": ");
    Write(out, PATHGENMessenger::Get()->GetLogFileStream().GetErrorText());
    Write(out, ".\n");
    out.Flush();
    return 1;
  }
  return 0;
}

int PATHGENKernel::Run() {
  PATHGENMessenger* messenger = PATHGENMessenger::Get();
  // When a log was asked for, this text is held in memory and becomes the start of the log.
  if (m_Verbose) PrintPresentation(messenger->GetLogFileStream());
  PATHGENConfiguration configuration;
  int result = configuration.LoadConfiguration(m_ConfigurationFileName);
  // The hold ends before the load result is examined, so that reports made during a failed load
  // reach the log as well.
  if (messenger->IsHeld()) {
    int opened = OpenLog(configuration.GetCalculations());
    // Ending the hold deleted the instance that messenger pointed to.
    messenger = PATHGENMessenger::Get();
    if (opened != 0) return opened;
  }
  if (result != 0) {
    messenger->ReportFailedToLoadConfigurationFile();
    return result;
  }
  if (m_Verbose) messenger->ReportLoadConfigurationFile();
  // Checked before the names are compared with each other, since a name with a NUL byte does not
  // stand for the file the system would write.
  for (UTString const& name : ResultsFileNames(configuration.GetCalculations())) {
    if (name.Contains('\0')) {
      messenger->ReportErrorResultsFileNameHoldsNul(name);
      return 1;
    }
  }
  UTString twice = ResultsFileNamedTwice(configuration.GetCalculations(), m_LogFileName);
  if (!twice.IsEmpty()) {
    messenger->ReportErrorResultsFileIsOtherOutput(twice);
    return 1;
  }
  // A directory opens, then reads as an empty file: it is a file that cannot be read.
  int error = 0;
  FILE* file = UTFileStream::OpenForReading(m_ModelFileName, error);
  if (!file) {
    // A missing file has its own report; any other cause is shown with the system's reason.
    if (error == ENOENT) {
      messenger->ReportErrorInputFileNotFound(m_ModelFileName);
    } else {
      messenger->ReportErrorReadFile(m_ModelFileName, UTFileStream::ErrorText(error));
    }
    return 1;
  }
  // The reader's messages go to standard output, also when a log file is in use.
  UTFileStream out(false, stdout);
  UTStreamWriter writer(out);
  GTSXMLReaderErrorMessenger readerMessenger(writer);
  GTSModel* model = nullptr;
  {
    GTSXMLReader reader(readerMessenger);
    reader.RefuseOperatorsHeldByName();
    result = reader.LoadGTSFile(*file, model, m_ModelFileName);
  }
  fclose(file);
  // Pushes the reader's messages out before the verdict on the load is reported.
  out.Flush();
  if (result != 0) {
    messenger->ReportFailedToLoadGTSModel();
  } else if (!model) {
    // A load that claims success without giving a model counts as an error.
    messenger->ReportFailedToLoadGTSModel();
    result = 1;
  } else {
    if (m_Verbose) messenger->ReportLoadGTSModel();
    UTList inputs;
    // The items are the addresses of the kernel's own fields, which outlive the list and the
    // generator.
    inputs.InsertItemLast(&m_ModelFileName);
    inputs.InsertItemLast(&m_ConfigurationFileName);
    PATHGENGenerator generator(*model, configuration.GetCalculations(), m_Verbose, &inputs);
    generator.SetStepLimit(m_StepLimit);
    result = generator.Generate();
    // A failure is reported in every case, a success only in verbose mode.
    if (result != 0) {
      messenger->ReportFailedSequencesGenerated();
    } else if (m_Verbose) {
      messenger->ReportSequencesGenerated();
    }
  }
  // The generator refers to the model and is gone by now. The pointer may be null after a failed
  // load, which delete accepts.
  delete model;
  return result;
}
