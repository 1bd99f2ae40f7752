// WALKSIMKernel: command line, identity texts and the run of walksim.
#include "walksim/WALKSIMKernel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>

#include "gtscore/GTSProgramInformation.h"
#include "gtsengine/GTSStepperErrorMessenger.h"
#include "utility/UTFileStream.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTTextWriter.h"
#include "walksim/WALKSIMShell.h"
#include "walksim/WALKSIMShellMessenger.h"

WALKSIMKernel* WALKSIMKernel::m_Kernel = nullptr;

namespace {

char const* const kHelp[] = {
    "Options: \n",
    " --help, -h:\n",
    "    This help.\n",
    " --version:\n",
    "    Print version of the tool.\n",
    " -v, --verbose:\n",
    "    Print simulation execution and information.\n",
    " --display:\n",
    "    Print simulation information.\n",
    "    (can be set during the simulation)\n",
    " --trace:\n",
    "    Print simulation execution.\n",
    "    (can be set during the simulation)\n",
    " -O assertion, --Optimize assertion:\n",
    "    Optimize the GTS (reorder and split the assertion).\n",
    " --script <file>:\n",
    "    Begin the simulation by the script <file>.\n",
    " -o <file>, --output <file>:\n",
    "    Print the simulation into <file> (default: stdout).\n",
    " --csv <file>:\n",
    "    Print results of the failure/fault impact analysis into <file>.\n",
    " --mode <normal|advanced>:\n",
    "    Start the stepper to the specified mode (default: normal).\n",
    "    The advanced mode provides additional commands.\n",
    "    (can be set during the simulation).\n",
    " --no-timed:\n",
    "    To perform a simulation without time.\n",
    " --gxo <file>:\n",
    "    To print variable values into <file>.\n",
};

void Write(UTFileStream& out, UTString const& text) {
  UTStreamWriter writer(out);
  writer.Write(text);
}

// "Error: unable to write into file \"name\": reason.\n"
void PrintWriteError(UTFileStream& out, UTString const& name, UTString const& reason) {
  UTString text("Error: unable to write into file \"");
  text.Append(name);
  text.Append("\": ");
  text.Append(reason);
  text.Append(".\n");
  Write(out, text);
}

// Text kept in memory for a file not opened yet.
class HeldText {
public:
  HeldText() : m_Text(nullptr), m_Size(0), m_Memory(open_memstream(&m_Text, &m_Size)) {
    if (!m_Memory) throw std::bad_alloc();
    m_Stream.reset(new UTFileStream(false, m_Memory));
    m_Writer.reset(new UTStreamWriter(*m_Stream));
  }
  ~HeldText() {
    m_Writer.reset();
    m_Stream.reset();
    std::fclose(m_Memory);
    std::free(m_Text);
  }
  HeldText(HeldText const&) = delete;
  HeldText& operator=(HeldText const&) = delete;

  UTFileStream& Stream() { return *m_Stream; }
  UTStreamWriter& Writer() { return *m_Writer; }
  // Writes what was held into the writer.
  void MoveTo(UTStreamWriter& writer) {
    m_Stream->Flush();
    std::fflush(m_Memory);
    if (m_Size > 0) writer.WriteRun(m_Text, static_cast<int>(m_Size));
  }

private:
  char* m_Text;
  size_t m_Size;
  FILE* m_Memory;
  std::unique_ptr<UTFileStream> m_Stream;
  std::unique_ptr<UTStreamWriter> m_Writer;
};

// Opens the file (written in place, as it is read while the session goes on) and moves the
// held text into it; null, with writer null, after reporting the name and the system's reason.
UTFileStream* OpenHeld(HeldText& held, UTString const& name, UTStreamWriter*& writer,
                       UTFileStream& out) {
  writer = nullptr;
  UTFileStream* file = new UTFileStream(UTFileStream::kProgressive, name);
  if (!file->GetFile()) {
    PrintWriteError(out, name, file->GetErrorText());
    delete file;
    return nullptr;
  }
  writer = new UTStreamWriter(*file);
  held.MoveTo(*writer);
  return file;
}

// The impact writer of the shell's messenger and of the engine's trace messenger; null for
// none.
void SetImpactWriter(WALKSIMShellMessenger& messenger, UTTextWriter* writer) {
  if (writer) {
    messenger.SetImpactWriter(*writer);
  } else {
    messenger.ClearImpactWriter();
  }
  if (GTSStepperErrorMessenger::Get()) GTSStepperErrorMessenger::Get()->SetImpactWriter(writer);
}

}  // namespace

void WALKSIMKernel::SetUp() {
  if (!m_Kernel) m_Kernel = new WALKSIMKernel();
}

void WALKSIMKernel::TearDown() {
  delete m_Kernel;
  m_Kernel = nullptr;
}

WALKSIMKernel::WALKSIMKernel()
    : m_DisplayName("Walksim"), m_ProgramName("walksim.exe"), m_Version("1.4.0"),
      m_BuildStamp("20220117-052611"),
      m_Description("A stepwise simulator for Guarded Transition Systems.\n"), m_Trace(false),
      m_Display(false), m_Optimization(0), m_AdvancedMode(false), m_Timed(true), m_GXO(false) {}

WALKSIMKernel::~WALKSIMKernel() {}

int WALKSIMKernel::ToExitStatus(int result) {
  return GTSProgramInformation::ToExitStatus(result);
}

void WALKSIMKernel::PrintPresentation(UTFileStream& out) {
  GTSProgramInformation::PrintPresentation(out, m_DisplayName, m_Description);
}

void WALKSIMKernel::PrintVersion(UTFileStream& out) {
  GTSProgramInformation::PrintVersion(out, m_Version, m_BuildStamp);
}

void WALKSIMKernel::PrintInformation(UTFileStream& out) {
  GTSProgramInformation::PrintInformation(out, m_DisplayName, m_Description, m_Version,
                                          m_BuildStamp);
}

void WALKSIMKernel::PrintWhere(UTFileStream& out) {
  GTSProgramInformation::PrintWhere(out, m_InvocationName);
}

void WALKSIMKernel::PrintHelp(UTFileStream& out) {
  UTString text("Usage: ");
  text.Append(m_ProgramName);
  text.Append(" [option]* <GTS-file>\n");
  for (char const* line : kHelp) text.Append(line);
  Write(out, text);
}

void WALKSIMKernel::PrintError(UTFileStream& out, char const* message, char const* datum) {
  UTString text("Error: ");
  text.Append(message);
  if (datum) {
    text.Append(" \"");
    text.Append(datum);
    text.Append('"');
  }
  text.Append(".\n");
  Write(out, text);
}

bool WALKSIMKernel::TakeArgument(int argc, char** argv, int& i, UTString& field,
                                 char const* error, UTFileStream& out) {
  if (i + 1 >= argc) {
    PrintError(out, error, nullptr);
    return false;
  }
  field = UTString(argv[++i]);
  return true;
}

// command-line := program word*; the first matching row of the option table decides.
int WALKSIMKernel::ReadCommandLine(int argc, char** argv, UTFileStream& out) {
  if (argc > 0 && argv[0]) m_InvocationName.Append(argv[0]);
  bool model = false;
  for (int i = 1; i < argc; ++i) {
    char const* word = argv[i];
    auto is = [word](char const* text) { return std::strcmp(word, text) == 0; };
    if (is("--information")) {
      PrintInformation(out);
      return 3;
    }
    if (is("--where")) {
      PrintWhere(out);
      return 3;
    }
    if (is("--version")) {
      PrintVersion(out);
      return 3;
    }
    if (is("-h") || is("--help")) {
      PrintPresentation(out);
      PrintHelp(out);
      return 3;
    }
    if (is("-v") || is("--verbose")) {
      m_Trace = true;
      m_Display = true;
    } else if (is("--display")) {
      m_Display = true;
    } else if (is("--trace")) {
      m_Trace = true;
    } else if (is("-O") || is("--Optimize")) {
      if (i + 1 >= argc || std::strcmp(argv[i + 1], "assertion") != 0) {
        PrintError(out, "wrong argument to the option \"-O\" or \"--Optimize\"", nullptr);
        return 1;
      }
      ++i;
      m_Optimization = 2;
    } else if (is("-o") || is("--output")) {
      if (!TakeArgument(argc, argv, i, m_OutputFileName,
                        "wrong argument to the option \"-o\" or \"--output\"", out)) {
        return 1;
      }
    } else if (is("--script")) {
      if (!TakeArgument(argc, argv, i, m_ScriptFileName,
                        "wrong argument to the option \"--script\"", out)) {
        return 1;
      }
    } else if (is("--csv")) {
      if (!TakeArgument(argc, argv, i, m_CSVFileName, "wrong argument to the option \"--csv\"",
                        out)) {
        return 1;
      }
    } else if (is("--gxo")) {
      m_GXO = true;
      if (!TakeArgument(argc, argv, i, m_GXOFileName, "wrong argument to the option \"--gxo\"",
                        out)) {
        return 1;
      }
    } else if (is("--mode")) {
      if (i + 1 < argc && std::strcmp(argv[i + 1], "normal") == 0) {
        m_AdvancedMode = false;
      } else if (i + 1 < argc && std::strcmp(argv[i + 1], "advanced") == 0) {
        m_AdvancedMode = true;
      } else {
        PrintError(out, "wrong argument to the option \"--mode\"", nullptr);
        return 1;
      }
      ++i;
    } else if (is("--no-timed")) {
      m_Timed = false;
    } else if (word[0] == '-') {
      PrintError(out, "unknown option", word);
      return 1;
    } else if (model) {
      // One model per run: a second one would otherwise be silently merged into the name.
      PrintError(out, "more than one input model", word);
      return 1;
    } else {
      m_ModelFileName = UTString(word);
      model = true;
    }
  }
  if (!model) {
    PrintError(out, "no input model", nullptr);
    return 1;
  }
  return 0;
}

bool WALKSIMKernel::OutputIsInput(UTFileStream& out) {
  UTString const* outputs[] = {&m_OutputFileName, &m_CSVFileName, &m_GXOFileName};
  UTString const* inputs[] = {&m_ModelFileName, &m_ScriptFileName};
  for (UTString const* output : outputs) {
    for (UTString const* input : inputs) {
      if (GTSProgramInformation::IsSameFile(*output, *input)) {
        PrintError(out, "the output file is an input file", output->ToCString());
        return true;
      }
    }
  }
  // Two outputs on one file would overwrite each other's lines.
  if (UTString const* twice = GTSProgramInformation::FindOutputNamedTwice(outputs, 3)) {
    PrintError(out, "the output file is another output file", twice->ToCString());
    return true;
  }
  return false;
}

int WALKSIMKernel::Execute(int argc, char** argv) {
  UTFileStream out(false, stdout);
  int result = ReadCommandLine(argc, argv, out);
  out.Flush();
  if (result != 0) return result;
  // Output files are truncated as they open: one that is an input would be destroyed.
  if (OutputIsInput(out)) {
    out.Flush();
    return 1;
  }
  if (m_Display) PrintPresentation(out);

  bool outputFailed = false;
  UTStreamWriter* stdWriter = new UTStreamWriter(out);
  GTSStepperErrorMessenger::SetUp(stdWriter);
  WALKSIMShellMessenger* messenger = new WALKSIMShellMessenger(out, *stdWriter);

  // The -o and --csv files are emptied as they open: they wait for a model that loads, so that
  // a failed run leaves the last run's files. Their first lines wait in memory until then.
  HeldText heldOutput;
  HeldText heldCSV;
  if (!m_OutputFileName.IsEmpty()) {
    messenger->SetOutFile(&heldOutput.Stream(), &heldOutput.Writer());
  }
  if (!m_CSVFileName.IsEmpty()) SetImpactWriter(*messenger, &heldCSV.Writer());

  WALKSIMShell* shell = new WALKSIMShell(*messenger, m_Timed, m_GXO);
  if (!m_GXOFileName.IsEmpty()) shell->SetGXOOutputFileName(m_GXOFileName);
  shell->SetRunOutputs(m_OutputFileName, m_CSVFileName);

  WALKSIMShell::SetTrace(m_Trace);
  WALKSIMShell::SetDisplay(m_Display);
  WALKSIMShell::SetAdvancedMode(m_AdvancedMode);

  int load = shell->Load(m_ModelFileName, m_Optimization);
  UTFileStream* outFile = nullptr;
  UTStreamWriter* outWriter = nullptr;
  UTFileStream* csvFile = nullptr;
  UTStreamWriter* csvWriter = nullptr;
  if (load != 0) {
    messenger->SetOutFile(nullptr, nullptr);
    SetImpactWriter(*messenger, nullptr);
    PrintError(out, "unable to load the GTS", nullptr);
    result = load;
  } else {
    // A start-up script that cannot be read fails the run (said when it is run): the earlier
    // files stay, and the session's copies go no further than memory.
    int unreadable = 0;
    FILE* script = m_ScriptFileName.IsEmpty()
                       ? nullptr
                       : UTFileStream::OpenForReading(m_ScriptFileName, unreadable);
    if (script) std::fclose(script);
    // A copy of the session, read while it goes on: written in place.
    if (!m_OutputFileName.IsEmpty() && unreadable == 0) {
      outFile = OpenHeld(heldOutput, m_OutputFileName, outWriter, out);
      messenger->SetOutFile(outFile, outWriter);
      if (!outFile) outputFailed = true;
    }
    if (!m_CSVFileName.IsEmpty() && unreadable == 0) {
      csvFile = OpenHeld(heldCSV, m_CSVFileName, csvWriter, out);
      SetImpactWriter(*messenger, csvWriter);
      if (!csvFile) outputFailed = true;
    }
    bool scriptFailed = false;
    if (m_ScriptFileName.IsEmpty()) {
      shell->RunCommandsFromStdIn();
    } else {
      int script = shell->RunCommandsFromInputFile(m_ScriptFileName);
      scriptFailed = script == 0;
      if (script != 2) shell->RunCommandsFromStdIn();
    }
    shell->DisplayGoodBye();
    if (scriptFailed || shell->HasGXOWriteFailed()) outputFailed = true;
  }
  // The session goes on after a command's error, but a run that said "Error" does not succeed.
  if (messenger->HasReportedError()) outputFailed = true;
  if (GTSStepperErrorMessenger::Get() && GTSStepperErrorMessenger::Get()->HasReportedError()) {
    outputFailed = true;
  }
  out.Flush();

  SetImpactWriter(*messenger, nullptr);
  // A record still running is ended here, so that its failure is reported like the others.
  shell->StopRecordCommandsFromInputFile();
  if (shell->HasWriteFailed() || shell->HasInputFailed()) outputFailed = true;
  // Text that cannot reach its file fails the run like a file never opened.
  for (UTFileStream* file : {csvFile, outFile}) {
    if (!file || !file->GetFile()) continue;
    if (!file->Commit()) {
      PrintWriteError(out, file == csvFile ? m_CSVFileName : m_OutputFileName,
                      file->GetErrorText());
      outputFailed = true;
    }
  }
  delete csvWriter;
  delete csvFile;
  delete shell;
  delete outWriter;
  delete outFile;
  delete messenger;
  GTSStepperErrorMessenger::TearDown();
  delete stdWriter;
  out.Flush();
  if (result == 0 && outputFailed) result = 1;
  return result;
}
