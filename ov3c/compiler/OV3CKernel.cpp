// OV3CKernel: construction of the driver, the command-line reader and the identity and help
// texts of ov3c.
#include "ov3c/compiler/OV3CKernel.h"

#include <new>

#include "gtscore/GTSProgramInformation.h"
#include "gtscore/OV3CLInterface.h"
#include "ov3c/frontend/OV3CGrammarManager.h"
#include "ov3c/frontend/OV3CMessenger.h"
#include "ov3c/frontend/OV3CPreLoader.h"
#include "ov3c/frontend/UTMessenger.h"
#include "utility/UTInterface.h"
#include "utility/UTList.h"

// Null before SetUp, after TearDown and when the allocation in SetUp fails.
OV3CKernel* OV3CKernel::m_Kernel = nullptr;

// A repeated call keeps the existing kernel. The allocation does not throw, so on exhausted memory
// the pointer stays null and has to be tested before use.
void OV3CKernel::SetUp() {
  if (m_Kernel == nullptr) m_Kernel = new (std::nothrow) OV3CKernel();
}

// Resetting the pointer lets a later SetUp build a new kernel. Without a kernel the call does
// nothing, since deleting null has no effect.
void OV3CKernel::TearDown() {
  delete m_Kernel;
  m_Kernel = nullptr;
}

// The mode stays UNSET until the command line has been read, which is how ReadCommandLine can tell
// that no option chose one.
OV3CKernel::OV3CKernel()
    : m_Mode(UNSET),
      m_DisplayName("OV3Compiler"),
      m_ProgramFileName("ov3c.exe"),
      m_Version("1.4.0"),
      m_BuildStamp("20220117-052533"),
      m_Description("A compiler from Orvane 3.0 models to Guarded Transition Systems.\n"),
      m_Verbose(false),
      m_GTSInformation(false),
      m_OrvaneInformation(false),
      m_OutputFailed(false),
      m_LeavingModelsAtEnd(false),
      m_ModelsLeft(false),
      m_Model(nullptr),
      m_FlatModel(nullptr),
      m_GTSModel(nullptr) {
  // These shared services must exist before ReadCommandLine runs, because it fetches the messenger
  // and the preloader through them. Their lifetime is tied to the kernel.
  OV3CMessenger::SetUp();
  OV3CGrammarManager::SetUp();
  UTMessenger::SetUp();
}

OV3CKernel::~OV3CKernel() {
  // The models are freed only if they were left in place, and while the messenger and the grammar
  // manager are still up.
  if (m_ModelsLeft) FreeModels();
  OV3CMessenger::TearDown();
  OV3CGrammarManager::TearDown();
  UTMessenger::TearDown();
}

UTList* OV3CKernel::AddStandardLibraryFolders() { return new (std::nothrow) UTList(); }

int OV3CKernel::ToExitStatus(int result) { return GTSProgramInformation::ToExitStatus(result); }

// The index is passed by reference and moved onto the argument, so the caller's loop then steps
// past it. With argc 3 and the option at index 1, index 2 is taken; with argc 2 there is nothing
// left, and index and field stay unchanged. The next word is taken as it stands, even with a
// leading dash: in "--log --ast", the log file is named "--ast".
bool OV3CKernel::TakeArgument(int argc, char** argv, int& i, UTString& field,
                              const char* error) {
  if (i + 1 >= argc) {
    OV3CMessenger::Get()->PrintError(error, nullptr);
    return false;
  }
  ++i;
  // A repeated option names one file or element: the later word replaces the earlier one.
  field = UTString(argv[i]);
  return true;
}

// Gives 0 to go on, 1 for a usage error, 2 when the preloader reports 2, and 3 when a text was
// printed and nothing remains to be done. Words are handled from left to right and the first one
// that ends the reading decides: "--version --bad" gives 3, "--bad --version" gives 1.
int OV3CKernel::ReadCommandLine(int argc, char** argv) {
  OV3CMessenger& messenger = *OV3CMessenger::Get();
  OV3CPreLoader* preLoader = OV3CGrammarManager::Get()->GetPreLoader();
  // Stored before the options are read because --where prints it.
  if (argc >= 1 && argv[0] != nullptr) m_InvocationName.Append(argv[0]);
  if (argc <= 1) {
    messenger.PrintError("no input model", nullptr);
    return 1;
  }
  // Set only by a word that is not an option or an option's argument, so a line made of options
  // alone is refused after the loop.
  bool inputMet = false;
  for (int i = 1; i < argc; ++i) {
    const UTString word(argv[i] != nullptr ? argv[i] : "");
    const char* w = word.ToCString();
    // This option and the next three return at once, before the check for an input model, so they
    // work without one.
    if (word == "--information") {
      PrintInformation();
      return 3;
    }
    if (word == "--where") {
      PrintWhere();
      return 3;
    }
    if (word == "--version") {
      PrintVersion();
      return 3;
    }
    if (word == "-h" || word == "--help") {
      PrintPresentation();
      PrintHelp();
      return 3;
    }
    if (word == "-v" || word == "--verbose") {
      m_Verbose = true;
    } else if (word == "-i" || word == "--include") {
      UTString folder;
      if (!TakeArgument(argc, argv, i, folder,
                        "wrong argument to the option \"-i\" or \"--include\""))
        return 1;
      // Only the result 2 ends the reading; after other results the loop goes on with the next
      // word.
      if (preLoader->AddIncludeFolderPath(folder) == 2) return 2;
    } else if (word == "--log") {
      if (!TakeArgument(argc, argv, i, m_LogFileName, "wrong argument to the option \"--log\""))
        return 1;
    } else if (word == "--gts-txt") {
      // Options that just store a file name leave the mode alone, so a line with these and an
      // input model ends in COMPILE.
      if (!TakeArgument(argc, argv, i, m_GTSTextFileName,
                        "wrong argument to the option \"--gts-txt\""))
        return 1;
    } else if (word == "--gts-xml") {
      if (!TakeArgument(argc, argv, i, m_GTSXmlFileName,
                        "wrong argument to the option \"--gts-xml\""))
        return 1;
    } else if (word == "--structure") {
      if (!TakeArgument(argc, argv, i, m_StructureFileName,
                        "wrong argument to the option \"--structure\""))
        return 1;
      // --structure and --graphical share the mode and the later one wins. After "--structure s
      // --graphical g" the mode is GRAPHICAL, although both file names are stored.
      m_Mode = STRUCTURE;
    } else if (word == "--graphical") {
      if (!TakeArgument(argc, argv, i, m_GraphicalFileName,
                        "wrong argument to the option \"--graphical\""))
        return 1;
      m_Mode = GRAPHICAL;
    } else if (word == "--ast") {
      if (!TakeArgument(argc, argv, i, m_ASTFileName, "wrong argument to the option \"--ast\""))
        return 1;
    } else if (word == "--orvane") {
      if (!TakeArgument(argc, argv, i, m_OrvaneFileName,
                        "wrong argument to the option \"--orvane\""))
        return 1;
    } else if (word == "-f" || word == "--flatten") {
      if (!TakeArgument(argc, argv, i, m_FlatFileName,
                        "wrong argument to the option \"-f\" or \"--flatten\""))
        return 1;
    } else if (word == "--main-element") {
      if (!TakeArgument(argc, argv, i, m_MainElementName,
                        "wrong argument to the option \"--main-element\""))
        return 1;
    } else if (word == "--orvane-information") {
      m_OrvaneInformation = true;
    } else if (word == "--gts-information") {
      m_GTSInformation = true;
    } else if (w[0] == '-') {
      // This branch has to stay behind the known options, since a leading dash matches them too. A
      // lone "-" is refused here as well.
      messenger.PrintError("unknown option", w);
      return 1;
    } else {
      inputMet = true;
      // Input files reach the preloader in command-line order.
      if (preLoader->AddFileNameToPreParse(word) == 2) return 2;
    }
  }
  if (!inputMet) {
    messenger.PrintError("no input model", nullptr);
    return 1;
  }
  if (m_Mode == UNSET) m_Mode = COMPILE;
  return 0;
}

// The description ends with its own newline, so none is added here.
void OV3CKernel::PrintPresentation() {
  OV3CMessenger& messenger = *OV3CMessenger::Get();
  UTString text(m_DisplayName);
  text.Append(": ");
  text.Append(m_Description);
  messenger.Write(text);
  messenger.Flush();
}

void OV3CKernel::PrintVersion() {
  OV3CMessenger& messenger = *OV3CMessenger::Get();
  UTString text("Version ");
  text.Append(m_Version);
  text.Append(" (r");
  text.Append(m_BuildStamp);
  text.Append(")\n");
  messenger.Write(text);
  messenger.Flush();
}

// Text leaves by two ways, through the messenger and directly on its stream. Flushing before each
// library writes keeps the dash in front of that library's own text.
void OV3CKernel::PrintInformation() {
  OV3CMessenger& messenger = *OV3CMessenger::Get();
  PrintPresentation();
  PrintVersion();
  messenger.Write("Used Libraries:\n");
  messenger.Write(" - ");
  messenger.Flush();
  UTInterface::PrintInformation(messenger.GetStream());
  messenger.Write(" - ");
  messenger.Flush();
  OV3CLInterface::PrintInformation(messenger.GetStream());
  messenger.Flush();
}

// Prints the program name as it was given on the command line, not a resolved path. It relies on
// ReadCommandLine having stored it.
void OV3CKernel::PrintWhere() {
  OV3CMessenger& messenger = *OV3CMessenger::Get();
  UTString text(m_InvocationName);
  text.Append("\n");
  messenger.Write(text);
  messenger.Flush();
}

// The table is independent of the parser, so an option added to ReadCommandLine needs its own
// entry here. Each string carries its newline, as the loop adds none.
void OV3CKernel::PrintHelp() {
  static const char* const lines[] = {
      " -h, --help:\n",
      "    This help.\n",
      " --version:\n",
      "    Print version of the tool.\n",
      " -v, --verbose:\n",
      "    Print runtime information.\n",
      " -i <directory>, --include <directory>:\n",
      "    Add <directory> to the compiler's search paths.\n",
      " --log <file>:\n",
      "    Print runtime information in <file> (default stdout).\n",
      " --gts-txt <file>:\n",
      "    Print the GTS model at text format in <file>.\n",
      " --gts-xml <file>:\n",
      "    Print the GTS model at XML format in <file>.\n",
      " --main-element <element-name>:\n",
      "    Define the main element named <element-name> of the model (a block or a class).\n",
      "    By default: the last declared block.\n",
      " --structure <file>:\n",
      "    Print the structure of the model at XML format in <file>.\n",
      " --ast <file>:\n",
      "    Print the Abstract Syntax Tree of the model in <file>.\n",
      " --orvane <file>:\n",
      "    Print the Orvane model in <file>.\n",
      " -f <file>, --flatten <file>:\n",
      "    Print the flattened model in <file>.\n",
      " --orvane-information:\n",
      "    Print the quantitative information about the designed Orvane model.\n",
      " --gts-information:\n",
      "    Print the quantitative information about the flattened model.\n",
  };
  OV3CMessenger& messenger = *OV3CMessenger::Get();
  UTString usage("Usage: ");
  usage.Append(m_ProgramFileName);
  usage.Append(" [option]* <Orvane-file>*\n");
  messenger.Write(usage);
  messenger.Write("Options are the following:\n");
  for (const char* line : lines) messenger.Write(line);
  messenger.Flush();
}
