// OV3CKernel: the chain of compilation steps run by Execute, from the source files to the
// outputs the command line asks for, with the progress lines printed between the steps.
#include "ov3c/compiler/OV3CKernel.h"

#include <new>

#include "gtscore/GTSModel.h"
#include "gtscore/GTSProgramInformation.h"
#include "gtscore/GTSTxtPrinter.h"
#include "gtscore/GTSXmlPrinter.h"
#include "ov3c/compiler/GTSInformationPrinter.h"
#include "ov3c/compiler/OV3CGraphicalPrinter.h"
#include "ov3c/compiler/OV3CKernelSteps.h"
#include "ov3c/compiler/OV3InformationPrinter.h"
#include "ov3c/compiler/OV3ModelPrinter.h"
#include "ov3c/compiler/OV3StructurePrinter.h"
#include "ov3c/frontend/OV3AttributeFactory.h"
#include "ov3c/frontend/OV3CASTMemoryProcessor.h"
#include "ov3c/frontend/OV3CDataMemory.h"
#include "ov3c/frontend/OV3CGrammarManager.h"
#include "ov3c/frontend/OV3CLoader.h"
#include "ov3c/frontend/OV3CMessenger.h"
#include "ov3c/frontend/OV3CPreLoader.h"
#include "ov3c/frontend/OV3ExpressionFactory.h"
#include "ov3c/frontend/OV3FlatModel.h"
#include "ov3c/frontend/OV3InstructionFactory.h"
#include "ov3c/frontend/OV3Model.h"
#include "ov3c/frontend/OV3StructuralNode.h"
#include "ov3c/frontend/UTASTFactory.h"
#include "ov3c/frontend/UTMessenger.h"
#include "utility/UTAVLTree.h"
#include "utility/UTFileStream.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTStreamWriter.h"

namespace {

bool IsGood(int r) { return r == 0 || r == 3 || r == 5; }

// A step that printed its FAILED line must not end the run as a success, whatever code the
// step handed back: 3 (errors reported, object still built) is a semantic failure, a 0 or 5
// that still stopped the chain is a plain failure.
int FailedStepResult(int r) {
  if (r == 3) return 4;
  if (IsGood(r)) return 1;
  return r;
}

// The system's reason why an output did not open; none for an output without a name.
UTString ReasonOf(const UTFileStream& stream) {
  return stream.GetError() != 0 ? stream.GetErrorText() : UTString();
}

void DeleteStringList(UTList*& list) {
  if (list != nullptr) list->DeleteWithItems(UTString::Free);
  list = nullptr;
}

// Once the model is built nothing reads the syntax tree again (the model holds its own
// strings): dropping it here keeps it out of the peak, about an eighth of it on a large
// model, and frees it while the heap is small instead of at the end, where freeing its blocks
// made malloc sort every small block freed before them (perf: a tenth of the run). The data
// memory's lists point into the tree: they are emptied with it. The table of shared texts goes
// too: its bucket array, freed last, made malloc sort every block freed at the end (a seventh of
// the run on a large model); the model's strings keep their texts.
void DropSyntaxTree() {
  OV3CGrammarManager* grammar = OV3CGrammarManager::Get();
  if (grammar == nullptr) return;
  OV3CLoader* loader = grammar->GetLoader();
  if (loader != nullptr && loader->GetASTFactory() != nullptr) {
    loader->GetASTFactory()->DeleteNodes();
    loader->GetASTFactory()->ClearTexts();
  }
  OV3CDataMemory* memory = grammar->GetDataMemory();
  if (memory == nullptr) return;
  UTList* lists[] = {memory->GetPathIdentifierList(), memory->GetExternParameterList(),
                     memory->GetDomainList(),         memory->GetFunctionList(),
                     memory->GetOperatorList(),       memory->GetRecordList(),
                     memory->GetClassList(),          memory->GetBlockList()};
  for (UTList* list : lists)
    if (list != nullptr) list->RemoveItems();
  // The parameter and variable name tables hold the tree's own texts too (the other tables own
  // copies): a later run of the kernel would compare its names with freed texts.
  for (UTAVLTree* table : {memory->GetParameterNames(), memory->GetVariableNames()})
    if (table != nullptr) table->RemoveItems();
}

}  // namespace

void OV3CKernel::Progress(const char* text) {
  if (!m_Verbose) return;
  OV3CMessenger::Get()->Write(text);
  OV3CMessenger::Get()->Flush();
}

void OV3CKernel::Always(const char* text) {
  OV3CMessenger::Get()->Write(text);
  OV3CMessenger::Get()->Flush();
}

int OV3CKernel::Execute(int argc, char** argv) {
  if (OV3CMessenger::Get() == nullptr || OV3CGrammarManager::Get() == nullptr ||
      UTMessenger::Get() == nullptr)
    return 2;
  OV3CMessenger& messenger = *OV3CMessenger::Get();
  OV3CGrammarManager& grammar = *OV3CGrammarManager::Get();
  OV3CPreLoader& preLoader = *grammar.GetPreLoader();
  OV3CLoader& loader = *grammar.GetLoader();

  UTList* includeFolders = new (std::nothrow) UTList();
  UTList* filesToPreParse = new (std::nothrow) UTList();
  UTList* openedFiles = new (std::nothrow) UTList();
  UTList* filesToParse = nullptr;
  int r = 0;
  if (includeFolders == nullptr || filesToPreParse == nullptr || openedFiles == nullptr) {
    r = 2;
  } else {
    preLoader.SetListOfIncludeFolders(includeFolders);
    preLoader.SetListOfPreParsedFileNames(openedFiles);
    preLoader.SetListOfFileNamesToPreParse(filesToPreParse);
    r = ReadCommandLine(argc, argv);
    messenger.Flush();
  }
  m_OutputFailed = false;
  // Opening an output truncates it: an output that is an input would destroy the model, and one
  // written twice would keep only the later text.
  if (r == 0) r = RefuseOutputsNamingInputs(filesToPreParse, true);
  if (r == 0) r = RefuseOutputsNamedTwice();
  if (r == 0) {
    // The log is opened once the pre-pass has found the included files, which it must not be;
    // what is written meanwhile waits in memory.
    if (!m_LogFileName.IsEmpty()) r = messenger.HoldMessages();
    grammar.SetErrorStream(messenger.GetStream());
    if (m_Verbose) PrintPresentation();
    if (r == 0) filesToParse = filesToPreParse->CopyWithItems(UTString::Copy);
    if (filesToParse == nullptr) r = 2;
  }
  if (r == 0) {
    preLoader.SetListOfFileNamesToParse(filesToParse);
    r = preLoader.ParseInputFiles();
    const bool logIsInput = LogNamesAnInput(filesToParse) || LogNamesAnInput(openedFiles);
    if (logIsInput) {
      messenger.ReleaseHeldMessages();
      messenger.PrintError("the output file is an input file", m_LogFileName.ToCString());
    } else {
      if (messenger.SetLogStream(m_LogFileName) != 0) m_OutputFailed = true;
      grammar.SetErrorStream(messenger.GetStream());
    }
    if (logIsInput) {
      r = 1;
    } else if (r != 0) {
      Always("PreParse Orvane Model(s): FAILED.\n");
      r = FailedStepResult(r);
    } else {
      Progress("PreParse Orvane Model(s): OK.\n");
      openedFiles->InsertItemLast(nullptr);
      loader.SetListOfIncludeFolders(includeFolders);
      loader.SetListOfParsedFileNames(openedFiles);
      loader.SetListOfFileNames(filesToParse);
      r = loader.ParseInputFiles();
      if (r != 0) {
        Always("Parse Orvane Model(s): FAILED.\n");
        r = FailedStepResult(r);
      } else if (loader.GetASTFactory()->GetRootNode() == nullptr) {
        // An empty model is a failed run, not a handled stop.
        messenger.ReportNoRootNode();
        messenger.Flush();
        r = 1;
      } else {
        Progress("Parse Orvane Model(s): OK.\n");
        if (m_Verbose) PrintOpenedFiles(loader.GetListOfParsedFileNames());
        r = ExecuteFromAST();
      }
    }
    // The loaders only borrowed the lists: forget them before they are freed.
    preLoader.SetListOfFileNamesToParse(nullptr);
    loader.SetListOfFileNames(nullptr);
    loader.SetListOfParsedFileNames(nullptr);
    loader.SetListOfIncludeFolders(nullptr);
  }
  DeleteStringList(filesToParse);
  preLoader.SetListOfIncludeFolders(nullptr);
  preLoader.SetListOfPreParsedFileNames(nullptr);
  preLoader.SetListOfFileNamesToPreParse(nullptr);
  DeleteStringList(includeFolders);
  DeleteStringList(filesToPreParse);
  DeleteStringList(openedFiles);
  if (r == 2) messenger.Write("Error: Memory allocation\n");
  if (messenger.CloseLogStream() != 0) m_OutputFailed = true;
  if (m_OutputFailed && IsGood(r)) r = 1;
  messenger.Flush();
  return r;
}

bool OV3CKernel::Finish(UTFileStream& stream, const UTString& name) {
  if (stream.Commit()) return true;
  OV3CMessenger::Get()->ReportErrorFileWrite(name, stream.GetErrorText());
  return false;
}

int OV3CKernel::RefuseOutputsNamingInputs(UTList* inputs, bool withLog) {
  if (inputs == nullptr) return 0;
  const UTString* outputs[] = {&m_LogFileName,     &m_ASTFileName,       &m_OrvaneFileName,
                               &m_FlatFileName,    &m_GTSTextFileName,   &m_GTSXmlFileName,
                               &m_StructureFileName, &m_GraphicalFileName};
  int r = 0;
  for (const UTString* output : outputs) {
    if (output->IsEmpty() || (output == &m_LogFileName && !withLog)) continue;
    for (UTListCell* cell = inputs->GetNthCell(1); cell != nullptr; cell = cell->GetNextCell()) {
      const UTString* input = static_cast<const UTString*>(cell->GetItem());
      if (input == nullptr || !GTSProgramInformation::IsSameFile(*output, *input)) continue;
      OV3CMessenger::Get()->PrintError("the output file is an input file", output->ToCString());
      r = 1;
      break;
    }
  }
  return r;
}

bool OV3CKernel::LogNamesAnInput(UTList* inputs) const {
  if (inputs == nullptr || m_LogFileName.IsEmpty()) return false;
  for (UTListCell* cell = inputs->GetNthCell(1); cell != nullptr; cell = cell->GetNextCell()) {
    const UTString* input = static_cast<const UTString*>(cell->GetItem());
    if (input != nullptr && GTSProgramInformation::IsSameFile(m_LogFileName, *input)) return true;
  }
  return false;
}

int OV3CKernel::RefuseOutputsNamedTwice() {
  // Only the outputs of the chosen mode are written: the others may name anything.
  const UTString* outputs[8] = {&m_LogFileName, &m_ASTFileName, &m_OrvaneFileName};
  int count = 3;
  if (m_Mode == STRUCTURE) {
    outputs[count++] = &m_StructureFileName;
  } else if (m_Mode == GRAPHICAL) {
    outputs[count++] = &m_GraphicalFileName;
  } else {
    outputs[count++] = &m_FlatFileName;
    outputs[count++] = &m_GTSTextFileName;
    outputs[count++] = &m_GTSXmlFileName;
  }
  const UTString* twice = GTSProgramInformation::FindOutputNamedTwice(outputs, count);
  if (twice == nullptr) return 0;
  OV3CMessenger::Get()->PrintError("the output file is another output file", twice->ToCString());
  return 1;
}

int OV3CKernel::ExecuteFromAST() {
  OV3CMessenger& messenger = *OV3CMessenger::Get();
  OV3CLoader& loader = *OV3CGrammarManager::Get()->GetLoader();
  // The included files are known only now; the log was checked against those the pre-pass
  // found before it was opened.
  if (RefuseOutputsNamingInputs(loader.GetListOfParsedFileNames(), false) != 0) return 1;
  if (!m_ASTFileName.IsEmpty()) {
    UTFileStream stream(false, m_ASTFileName);
    if (stream.GetFile() != nullptr) {
      loader.PrintAST(stream, UTString("    "));
      if (!Finish(stream, m_ASTFileName)) m_OutputFailed = true;
    } else {
      messenger.PrintError("unable to create file to print AST", m_ASTFileName.ToCString(),
                           stream.GetErrorText());
      m_OutputFailed = true;
    }
  }
  int r = 0;
  {
    OV3CASTMemoryProcessor processor;
    r = processor.ProcessAST(*loader.GetASTFactory());
  }
  if (!IsGood(r)) {
    Always("PreProcess AST: FAILED.\n");
    return r;
  }
  Progress("PreProcess AST: OK.\n");

  r = OV3InstructionFactory::SetUp();
  if (IsGood(r)) r = OV3ExpressionFactory::SetUp();
  if (IsGood(r)) r = OV3AttributeFactory::SetUp();
  if (IsGood(r)) {
    r = OV3CKernelSteps::BuildModel(m_Model, m_MainElementName);
    if (r != 0) {
      Always("Read Orvane Model: FAILED.\n");
      r = FailedStepResult(r);
    } else if (m_Model == nullptr) {
      Always("Read Orvane Model: FAILED.\n");
      r = 1;
    } else {
      DropSyntaxTree();
      Progress("Read Orvane Model: OK.\n");
      if (m_OrvaneInformation) {
        OV3InformationPrinter printer;
        printer.PrintOV3Information(messenger.GetWriter(), *m_Model);
        messenger.Flush();
      }
      if (!m_OrvaneFileName.IsEmpty()) {
        UTFileStream stream(false, m_OrvaneFileName);
        if (stream.GetFile() != nullptr) {
          UTStreamWriter writer(stream);
          OV3ModelPrinter printer;
          printer.PrintModel(writer, *m_Model);
          if (!Finish(stream, m_OrvaneFileName)) m_OutputFailed = true;
        } else {
          messenger.PrintError("unable to create file to print the loaded Orvane model",
                               m_OrvaneFileName.ToCString(), stream.GetErrorText());
          m_OutputFailed = true;
        }
      }
      OV3StructuralNode* main = m_Model->GetMainElement();
      if (main == nullptr || main->GetName().IsEmpty()) {
        if (m_Verbose) {
          messenger.ReportWarningModelWithoutMainElement();
          messenger.Flush();
        }
      } else {
        r = ExecuteBehavior();
      }
    }
  }
  if (m_LeavingModelsAtEnd)
    m_ModelsLeft = true;
  else
    FreeModels();
  return r;
}

void OV3CKernel::FreeModels() {
  delete m_GTSModel;
  m_GTSModel = nullptr;
  delete m_FlatModel;
  m_FlatModel = nullptr;
  delete m_Model;
  m_Model = nullptr;
  OV3ExpressionFactory::TearDown();
  OV3InstructionFactory::TearDown();
  OV3AttributeFactory::TearDown();
  m_ModelsLeft = false;
}

int OV3CKernel::ExecuteBehavior() {
  if (m_Mode == STRUCTURE) {
    int r = ExecuteStructure();
    // An output that failed earlier (the syntax tree, the re-print, the log) fails the run too.
    Always(IsGood(r) && !m_OutputFailed ? "Print structure: OK\n" : "Print structure: FAILED\n");
    return r;
  }
  return ExecuteCompileOrGraphical();
}

int OV3CKernel::ExecuteStructure() {
  UTFileStream stream(false, m_StructureFileName);
  if (m_StructureFileName.IsEmpty() || stream.GetFile() == nullptr) {
    OV3CMessenger::Get()->PrintError("unable to create file to print the structure model",
                                     m_StructureFileName.ToCString(), ReasonOf(stream));
    return 1;
  }
  UTStreamWriter writer(stream);
  OV3StructurePrinter printer;
  printer.PrintStructure(*m_Model, writer);
  return Finish(stream, m_StructureFileName) ? 0 : 1;
}

int OV3CKernel::ExecuteCompileOrGraphical() {
  int r = OV3CKernelSteps::CheckModel(*m_Model);
  if (r != 0) {
    Always("Check Orvane Model: FAILED.\n");
    return FailedStepResult(r);
  }
  Progress("Check Orvane Model: OK.\n");
  if (m_Mode == GRAPHICAL) {
    r = OV3CKernelSteps::CloneClones(*m_Model);
    if (IsGood(r)) r = ExecuteGraphical();
    return r;
  }
  r = OV3CKernelSteps::ReplaceElements(*m_Model);
  if (!IsGood(r)) {
    Always("Replace elements: FAILED.\n");
    return r;
  }
  Progress("Replace elements: OK.\n");
  return ExecuteCompile();
}

int OV3CKernel::ExecuteGraphical() {
  UTFileStream stream(false, m_GraphicalFileName);
  if (m_GraphicalFileName.IsEmpty() || stream.GetFile() == nullptr) {
    OV3CMessenger::Get()->PrintError("unable to create file to print the graphical representation",
                                     m_GraphicalFileName.ToCString(), ReasonOf(stream));
    return 1;
  }
  UTStreamWriter writer(stream);
  OV3CGraphicalPrinter printer(*m_Model, writer);
  int r = printer.PrintGraphical(m_GraphicalFileName);
  if (IsGood(r) && !Finish(stream, m_GraphicalFileName)) r = 1;
  if (!IsGood(r)) stream.Discard();
  Always(IsGood(r) && !m_OutputFailed ? "Print graphical: OK\n" : "Print graphical: FAILED\n");
  return r;
}

int OV3CKernel::ExecuteCompile() {
  OV3CMessenger& messenger = *OV3CMessenger::Get();
  int a = OV3CKernelSteps::Flatten(*m_Model, m_FlatModel);
  if (m_FlatModel == nullptr) {
    Always("Flatten Orvane Model: FAILED.\n");
    return FailedStepResult(a);
  }
  Progress("Flatten Orvane Model: OK.\n");
  if (!m_FlatFileName.IsEmpty()) {
    UTFileStream stream(false, m_FlatFileName);
    if (stream.GetFile() != nullptr) {
      UTStreamWriter writer(stream);
      OV3ModelPrinter printer;
      printer.PrintFlatModel(writer, *m_FlatModel);
      if (!Finish(stream, m_FlatFileName)) m_OutputFailed = true;
    } else {
      messenger.PrintError("unable to create file to print the flatten Orvane model",
                           m_FlatFileName.ToCString(), stream.GetErrorText());
      m_OutputFailed = true;
    }
  }
  int r = OV3CKernelSteps::GenerateGTSModel(*m_FlatModel, m_GTSModel);
  if (!IsGood(r) || m_GTSModel == nullptr) {
    Always("Generate GTS Model: FAILED.\n");
    return FailedStepResult(r);
  }
  Progress("Generate GTS Model: OK.\n");
  m_GTSModel->SetName(m_Model->GetMainElement()->GetName());
  if (!m_GTSTextFileName.IsEmpty()) {
    UTFileStream stream(false, m_GTSTextFileName);
    if (stream.GetFile() == nullptr) {
      messenger.PrintError("unable to create file to print the GTS model", m_GTSTextFileName.ToCString(),
                           stream.GetErrorText());
      return 1;
    }
    UTStreamWriter writer(stream);
    GTSTxtPrinter printer(false);
    r = printer.PrintGTSModel(*m_GTSModel, writer);
    if (!IsGood(r)) {
      stream.Discard();
      return r;
    }
    if (!Finish(stream, m_GTSTextFileName)) return 1;
  }
  if (!m_GTSXmlFileName.IsEmpty()) {
    UTFileStream stream(false, m_GTSXmlFileName);
    if (stream.GetFile() == nullptr) {
      messenger.PrintError("unable to create file to print the GTS model", m_GTSXmlFileName.ToCString(),
                           stream.GetErrorText());
      return 1;
    }
    UTStreamWriter writer(stream);
    GTSXmlPrinter printer(false);
    r = printer.PrintGTSModel(*m_GTSModel, writer);
    if (!IsGood(r)) {
      stream.Discard();
      return r;
    }
    if (!Finish(stream, m_GTSXmlFileName)) return 1;
  }
  if (m_GTSInformation) {
    GTSInformationPrinter::PrintGTSInformation(messenger.GetWriter(), *m_GTSModel);
    messenger.Flush();
  }
  // An output that could not be made (the flat model, the re-print, the log) fails the run.
  Always(m_OutputFailed ? "Compile Orvane model: FAILED\n" : "Compile Orvane model: OK\n");
  return r;
}

void OV3CKernel::PrintOpenedFiles(UTList* list) {
  OV3CMessenger& messenger = *OV3CMessenger::Get();
  if (list != nullptr) {
    messenger.Write("Opened Files:\n");
    messenger.Write("  PreParser:\n");
    UTListCell* cell = list->GetNthCell(1);
    for (; cell != nullptr && cell->GetItem() != nullptr; cell = cell->GetNextCell()) {
      UTString line("  - ");
      line.Append(*static_cast<UTString*>(cell->GetItem()));
      line.Append("\n");
      messenger.Write(line);
    }
    messenger.Write("  Parser:\n");
    if (cell != nullptr) cell = cell->GetNextCell();
    for (; cell != nullptr; cell = cell->GetNextCell()) {
      if (cell->GetItem() == nullptr) continue;
      UTString line("  - ");
      line.Append(*static_cast<UTString*>(cell->GetItem()));
      line.Append("\n");
      messenger.Write(line);
    }
  }
  messenger.Flush();
}
