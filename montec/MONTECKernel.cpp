// MONTECKernel: command line, identity texts and the chain of a montec run.
#include "montec/MONTECKernel.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "gtscore/GTSModel.h"
#include "gtscore/GTSTxtPrinter.h"
#include "gtscore/GTSXMLReader.h"
#include "gtscore/GTSXMLReaderErrorMessenger.h"
#include "gtscore/GTSProgramInformation.h"
#include "gtsengine/GTSAssertionOptimizer.h"
#include "montec/MONTECMessenger.h"
#include "montec/MONTEConfiguration.h"
#include "montec/MONTEDataMemory.h"
#include "montec/MONTEFilesGeneratorManager.h"
#include "montec/MONTEGenerator.h"
#include "montec/MONTEItems.h"
#include "montec/MONTEPrintInformation.h"
#include "montec/MONTEStoreDataMemory.h"
#include "utility/UTFileStream.h"
#include "utility/UTStreamWriter.h"

// Runs the compiler from the command line to the generated files. Execute opens the output, reads
// the options into the members and calls Run only on result 0. Run then loads the model, optimizes
// its assertion on request, fills the data memory from it, loads a configuration and lets the
// generator write the files. The order matters, as each step uses what earlier ones prepared, and
// the output paths are checked before the files are created. A failing step skips those after it,
// and each path out of Run deletes what it had created.
MONTECKernel* MONTECKernel::m_Kernel = nullptr;

namespace {
// A plain literal converts to UTString on the way in, so the helpers below can pass either form.
void Write(UTFileStream& out, UTString const& text) {
  UTStreamWriter writer(out);
  writer.Write(text);
}

// A folder opens for reading and then reads as an empty file: it is refused with its reason.
FILE* OpenForReading(UTString const& name, int& error) {
  return UTFileStream::OpenForReading(name, error);
}

// "Error: <text> "name"." for a missing file, "Error: cannot read the file "name": reason."
// for one that exists but cannot be read.
void ReportUnreadable(UTFileStream& out, char const* missing, UTString const& name, int error) {
  if (error == ENOENT) {
    Write(out, "Error: ");
    Write(out, missing);
    Write(out, " \"");
    Write(out, name);
    Write(out, "\".\n");
  } else {
    Write(out, "Error: cannot read the file \"");
    Write(out, name);
    Write(out, "\": ");
    Write(out, UTFileStream::ErrorText(error));
    Write(out, ".\n");
  }
  out.Flush();
}

void Quoted(UTFileStream& out, char const* text, UTString const& datum) {
  Write(out, text);
  Write(out, " \"");
  Write(out, datum);
  Write(out, "\".\n");
}
} // namespace

void MONTECKernel::SetUp() {
  // A second call keeps the existing kernel and the options it has read.
  if (!m_Kernel)
    m_Kernel = new MONTECKernel();
}

void MONTECKernel::TearDown() {
  delete m_Kernel;
  // Resetting the pointer lets a later SetUp create a fresh kernel.
  m_Kernel = nullptr;
}

MONTECKernel::MONTECKernel()
    : m_DisplayName("Montec"), m_ProgramFileName("montec.exe"), m_Version("1.4.0"),
      m_BuildStamp("20220117-052823"),
      m_Description("A compiler of GTS models for the stochastic simulator.\n"), m_Verbose(false),
      m_Trace(false), m_OptimizationLevel(0) {}

MONTECKernel::~MONTECKernel() {}

int MONTECKernel::ToExitStatus(int result) {
  return GTSProgramInformation::ToExitStatus(result);
}

void MONTECKernel::PrintPresentation(UTFileStream& out) {
  GTSProgramInformation::PrintPresentation(out, m_DisplayName, m_Description);
}

void MONTECKernel::PrintVersion(UTFileStream& out) {
  GTSProgramInformation::PrintVersion(out, m_Version, m_BuildStamp);
}

void MONTECKernel::PrintInformation(UTFileStream& out) {
  GTSProgramInformation::PrintInformation(out, m_DisplayName, m_Description, m_Version,
                                          m_BuildStamp);
}

void MONTECKernel::PrintWhere(UTFileStream& out) {
  GTSProgramInformation::PrintWhere(out, m_InvocationName);
}

void MONTECKernel::PrintHelp(UTFileStream& out) {
  UTString usage("Usage: ");
  usage.Append(m_ProgramFileName);
  usage.Append(" [option]* <GTS-file>\n");
  Write(out, usage);
  Write(out, "Options are the following:\n"
             "  --help, -h:\n"
             "      This help.\n"
             "  --version:\n"
             "      Print version of the tool.\n"
             "  -v, --verbose:\n"
             "      Print runtime information.\n"
             "  --trace:\n"
             "      Print information to the standard output.\n"
             " -O assertion, --Optimize assertion:\n"
             "    Optimize the GTS (reorder and split the assertion).\n"
             "  -o <directory>, --output <directory>:\n"
             "      Save the generated code into <directory> (default ./generatedFiles).\n"
             "  -c <file>, --configuration <file>:\n"
             "      get configuration from <file>.\n");
  out.Flush();
}

void MONTECKernel::PrintError(UTFileStream& out, char const* message, char const* datum) {
  Write(out, "Error: ");
  Write(out, message);
  if (datum) {
    Write(out, " \"");
    Write(out, datum);
    Write(out, "\".\n");
  } else {
    Write(out, ".\n");
  }
}

// A command-line error fails the run (result 1). A repeated option: the later word wins; a
// second model file is refused.
int MONTECKernel::ReadCommandLine(int argc, char** argv, UTFileStream& out) {
  if (argc < 2) {
    PrintError(out, "no input model");
    return 1;
  }
  for (int i = 1; i < argc; ++i) {
    // A null word is read as empty text, so the comparisons below can dereference it.
    char const* word = argv[i] ? argv[i] : "";
    auto Is = [word](char const* option) { return std::strcmp(word, option) == 0; };
    if (Is("--information")) {
      PrintInformation(out);
      // 3 makes Execute skip Run without an error message. The words after this option are not
      // read, so they are not checked either.
      return 3;
    } else if (Is("--where")) {
      PrintWhere(out);
      return 3;
    } else if (Is("--version")) {
      PrintVersion(out);
      return 3;
    } else if (Is("-h") || Is("--help")) {
      PrintPresentation(out);
      PrintHelp(out);
      return 3;
    } else if (Is("-v") || Is("--verbose")) {
      m_Verbose = true;
    } else if (Is("--trace")) {
      m_Trace = true;
    } else if (Is("-o") || Is("--output")) {
      // The next word is taken whatever it looks like: in "-o -v model" the folder is named -v and
      // verbose stays off.
      if (i + 1 >= argc) {
        PrintError(out, "wrong argument to the option \"-o\" or \"--output\"");
        return 1;
      }
      m_OutputFolder = UTString(argv[++i]);
    } else if (Is("-c") || Is("--configuration")) {
      if (i + 1 >= argc) {
        PrintError(out, "wrong argument to the option \"-c\" or \"--configuration\"");
        return 1;
      }
      m_ConfigurationFileName = UTString(argv[++i]);
    } else if (Is("-O") || Is("--Optimize")) {
      // The bound is tested first, so argv[i + 1] is read only when it exists; the word is
      // consumed below only once it has matched.
      if (i + 1 >= argc || std::strcmp(argv[i + 1], "assertion") != 0) {
        PrintError(out, "wrong argument to the option \"-O\" or \"--Optimize\"");
        return 1;
      }
      ++i;
      m_OptimizationLevel = 2;
    } else if (word[0] == '-') {
      // The known options were tested before, so any other word with a leading dash ends here, a
      // lone dash included. A model file with such a name needs a path in front, as in ./-m.
      PrintError(out, "unknown option", word);
      return 1;
    } else if (!m_ModelFileName.IsEmpty()) {
      PrintError(out, "a second input model", word);
      return 1;
    } else {
      m_ModelFileName = UTString(word);
      // An empty word gets this far because it has no leading dash.
      if (m_ModelFileName.IsEmpty()) {
        PrintError(out, "no input model");
        return 1;
      }
    }
  }
  // Reached without a model when only options were given: "-v" alone makes argc 2 and passes the
  // first test.
  if (m_ModelFileName.IsEmpty()) {
    PrintError(out, "no input model");
    return 1;
  }
  return 0;
}

int MONTECKernel::Execute(int argc, char** argv) {
  UTFileStream out(false, stdout);
  UTStreamWriter writer(out);
  if (argc > 0 && argv[0])
    m_InvocationName.Append(argv[0]);
  // The messenger is given the local writer, so it is torn down below before that writer goes out
  // of scope.
  MONTECMessenger::SetUp(writer);
  int result = ReadCommandLine(argc, argv, out);
  // Only 0 goes on: 1 is a command-line error, and 3 means that an information option has already
  // answered.
  if (result == 0) {
    if (m_Verbose)
      PrintPresentation(out);
    result = Run(out);
  }
  MONTECMessenger::TearDown();
  // Run sets 2 without a message of its own when no generator is created; the text for that code
  // is written here, whichever step returned it.
  if (result == 2)
    Write(out, "Error: Memory allocation\n");
  out.Flush();
  return result;
}

int MONTECKernel::Run(UTFileStream& out) {
  UTStreamWriter writer(out);
  int openError = 0;
  FILE* file = OpenForReading(m_ModelFileName, openError);
  if (!file) {
    ReportUnreadable(out, "input file not found", m_ModelFileName, openError);
    return 1;
  }
  int result = 0;
  GTSModel* model = nullptr;
  {
    // The reader and its messenger live only in this block, so they are gone before the file is
    // closed.
    GTSXMLReaderErrorMessenger readerMessenger(writer);
    GTSXMLReader reader(readerMessenger);
    // The generated code computes the time of the simulation, which no other program knows.
    reader.AddComputedOperator(UTString("time"));
    result = reader.LoadGTSFile(*file, model, m_ModelFileName);
  }
  std::fclose(file);
  // The model is deleted even after a bad result, in case the reader had already set it; delete
  // accepts null.
  if (!MONTEIsGood(result) || !model) {
    delete model;
    Quoted(out, "Error: GTS not loaded from file", m_ModelFileName);
    out.Flush();
    // A good result without a model would look like success to the caller, so it becomes 1.
    return MONTEIsGood(result) ? 1 : result;
  }
  if (m_Verbose)
    Quoted(out, "GTS loaded from file", m_ModelFileName);

  if (m_OutputFolder.IsEmpty())
    m_OutputFolder = UTString("./generatedFiles");

  if (m_OptimizationLevel == 2) {
    // The same model object is optimized before the data memory is filled from it, so the later
    // steps work on the optimized assertion. Level 2 is set only by "-O assertion".
    GTSAssertionOptimizer optimizer;
    result = optimizer.Optimize(*model);
    if (!MONTEIsGood(result)) {
      PrintError(out, "the assertion cannot be optimized");
      delete model;
      return result;
    }
  }

  MONTEFilesGeneratorManager files(m_OutputFolder);
  // The generated files are emptied when created: neither may be an input of the run.
  for (char const* name : {"STOModel.hpp", "STOModel.cpp"}) {
    UTString path = files.GetPath(name);
    // With "-o ." and a model STOModel.cpp in that folder, the second pass of this loop stops the
    // run before CreateFiles could empty the model.
    if (GTSProgramInformation::IsSameFile(path, m_ModelFileName) ||
        GTSProgramInformation::IsSameFile(path, m_ConfigurationFileName)) {
      PrintError(out, "the output file is an input file", path.ToCString());
      delete model;
      return 1;
    }
  }
  // From here on there is no early return: result carries the outcome down to the deletes at the
  // end, and the null pointers make those harmless for objects that were not created.
  MONTEDataMemory* memory = new MONTEDataMemory();
  MONTEGenerator* generator = nullptr;
  MONTEConfiguration* configuration = nullptr;
  if (files.CreateFiles() != 0) {
    result = 1;
  } else if (!(generator = files.CreateGTSGenerator(*memory, model))) {
    result = 2;
  } else {
    if (m_Trace) {
      GTSTxtPrinter(false).PrintGTSModel(*model, writer);
      out.Flush();
    }
    // The generator was created with this memory while it was still unfilled, so this call must
    // succeed before CreateAllFiles.
    result = MONTEStoreDataMemory::storeData(*memory, model);
    if (!MONTEIsGood(result)) {
      PrintError(out, "the model cannot be prepared for the generation");
    } else {
      if (m_Trace) {
        // The second trace has to wait for storeData, which fills the memory printed here.
        memory->print(writer);
        MONTEPrintInformation::printInstructions(writer, model);
        out.Flush();
      }
      if (m_ConfigurationFileName.IsEmpty()) {
        result = MONTEConfiguration::LoadDefaultConfiguration(configuration, model);
      } else {
        int openError = 0;
        FILE* configurationFile = OpenForReading(m_ConfigurationFileName, openError);
        if (!configurationFile) {
          ReportUnreadable(out, "file not found", m_ConfigurationFileName, openError);
          result = 1;
        } else {
          UTFileStream stream(true, configurationFile);
          result = MONTEConfiguration::LoadConfiguration(configuration, model, stream);
          std::fclose(configurationFile);
        }
      }
      // These three codes fail the run and are returned as they are. Others, such as 3 or 5, go on
      // when a configuration was loaded; without one the result is replaced by 1, so that it
      // cannot pass for success.
      if (result == 1 || result == 2 || result == 4) {
        PrintError(out, "cannot load configuration");
      } else if (!configuration) {
        PrintError(out, "cannot load configuration");
        result = 1;
      } else {
        if (m_Verbose) {
          if (m_ConfigurationFileName.IsEmpty())
            Write(out, "Empty configuration loaded.\n");
          else
            Quoted(out, "Configuration loaded from file", m_ConfigurationFileName);
        }
        // The name given is that of the model file, even when the configuration came from a file
        // of its own.
        configuration->SetFileName(m_ModelFileName);
        generator->SetConfiguration(configuration);
        // Needs the configuration set just above. Finish is tried only when this result is good,
        // and a failure there replaces the result with 1.
        result = generator->CreateAllFiles();
        if (!MONTEIsGood(result)) {
          PrintError(out, "the simulation model cannot be generated");
        } else if (files.Finish(true) != 0) {
          result = 1;
        } else if (m_Verbose) {
          Quoted(out, "All files created in directory", m_OutputFolder);
        }
      }
    }
  }
  // The generator was given the configuration, the memory and the model, so it is deleted before
  // all three.
  delete generator;
  delete configuration;
  // Files not kept above are dropped with the manager: a failed run leaves the earlier ones.
  delete memory;
  delete model;
  out.Flush();
  return result;
}
