// OV3CKernel: the driver of ov3c: program identity, the settings read from the command line and
// the three models of one run, with the chain of compilation steps that Execute runs.
#pragma once
#include "utility/UTString.h"

class GTSModel;
class OV3FlatModel;
class OV3Model;
class UTFileStream;
class UTList;

class OV3CKernel {
public:
  // 0 compile, 1 structure printing, 2 block-diagram printing, 3 unset.
  enum Mode { COMPILE = 0, STRUCTURE = 1, GRAPHICAL = 2, UNSET = 3 };

  // Creates the single instance when absent.
  static void SetUp();
  // The instance; null before SetUp, after TearDown or when creation failed.
  static OV3CKernel* Get() { return m_Kernel; }
  static void TearDown();

  int GetMode() const { return m_Mode; }
  bool IsVerbose() const { return m_Verbose; }
  const UTString& GetInvocationName() const { return m_InvocationName; }
  const UTString& GetGTSTextFileName() const { return m_GTSTextFileName; }
  const UTString& GetGTSXmlFileName() const { return m_GTSXmlFileName; }
  const UTString& GetASTFileName() const { return m_ASTFileName; }
  const UTString& GetOrvaneFileName() const { return m_OrvaneFileName; }
  const UTString& GetFlatFileName() const { return m_FlatFileName; }
  const UTString& GetLogFileName() const { return m_LogFileName; }
  const UTString& GetStructureFileName() const { return m_StructureFileName; }
  const UTString& GetGraphicalFileName() const { return m_GraphicalFileName; }
  const UTString& GetMainElementName() const { return m_MainElementName; }
  bool IsGTSInformationWanted() const { return m_GTSInformation; }
  bool IsOrvaneInformationWanted() const { return m_OrvaneInformation; }
  // When set, Execute leaves the models and the expression, instruction and attribute
  // factories alive at its end (still reachable from the kernel and the factories): a program
  // about to exit then skips freeing millions of objects one by one. TearDown frees them.
  void SetLeavingModelsAtEnd(bool leave) { m_LeavingModelsAtEnd = leave; }
  bool IsLeavingModelsAtEnd() const { return m_LeavingModelsAtEnd; }

  // The whole run. Results: 0 success (also a model without block or class); 1 a failure
  // (command-line error, a step that printed its FAILED line, an output file that cannot be
  // created, an empty model); 2 allocation failure or a missing singleton; 3 an identity or
  // help text was printed; 4 semantic errors found by the model check or the model building.
  int Execute(int argc, char** argv);
  // 0 read, the run may go on; 3 an identity text was printed; 1 the command line is wrong
  // (reported); 2 a file or folder name could not be stored.
  int ReadCommandLine(int argc, char** argv);

  void PrintPresentation();
  void PrintVersion();
  void PrintInformation();
  void PrintWhere();
  void PrintHelp();

  // A new empty list owned by the caller: no standard-library folder is defined.
  static UTList* AddStandardLibraryFolders();

  // Steps of the chain run by Execute once the model is built.
  int ExecuteBehavior();
  int ExecuteStructure();
  int ExecuteCompileOrGraphical();
  int ExecuteGraphical();
  int ExecuteCompile();
  // Verbose only: the files of the include pre-pass, then those of the parse (the two parts of
  // the list are divided by a null item).
  void PrintOpenedFiles(UTList* list);

  // The exit status of a kernel result: 0 and 5 give 0; 3 (identity text) gives 0; 1 and 4
  // give 1; 2 gives 2; any other value gives 3.
  static int ToExitStatus(int result);

private:
  OV3CKernel();
  ~OV3CKernel();
  OV3CKernel(const OV3CKernel&) = delete;
  OV3CKernel& operator=(const OV3CKernel&) = delete;

  // Prints text through the messenger when verbose, then flushes.
  void Progress(const char* text);
  // Prints text through the messenger in every mode, then flushes.
  void Always(const char* text);
  // Reads the argument of an option; false (error reported) when the option is the last word.
  bool TakeArgument(int argc, char** argv, int& i, UTString& field, const char* error);
  // Builds the model from the syntax tree and runs the mode's branch; frees the models.
  int ExecuteFromAST();
  // 1 (each clash reported) when an output file named on the command line is one of the files
  // of `inputs` (UTString items, null items skipped), however named; the log is checked only
  // when withLog is set. Nothing is opened.
  int RefuseOutputsNamingInputs(UTList* inputs, bool withLog);
  // True when the log is one of the files of `inputs` (UTString items, null items skipped).
  bool LogNamesAnInput(UTList* inputs) const;
  // 1 (reported) when two outputs that the mode writes name one file: the later would replace
  // the earlier. Nothing is opened.
  int RefuseOutputsNamedTwice();
  // Deletes the models still held, then every expression, instruction and attribute.
  void FreeModels();
  // Gives a written output its final name; false after reporting the failed write (the earlier
  // file is left as it was).
  static bool Finish(UTFileStream& stream, const UTString& name);

  static OV3CKernel* m_Kernel;

  int m_Mode;
  UTString m_DisplayName;
  UTString m_ProgramFileName;
  UTString m_Version;
  UTString m_BuildStamp;
  UTString m_Description;
  UTString m_InvocationName;
  UTString m_GTSTextFileName;
  UTString m_GTSXmlFileName;
  UTString m_ASTFileName;
  UTString m_OrvaneFileName;
  UTString m_FlatFileName;
  UTString m_LogFileName;
  UTString m_StructureFileName;
  UTString m_GraphicalFileName;
  UTString m_MainElementName;
  bool m_Verbose;
  bool m_GTSInformation;
  bool m_OrvaneInformation;
  // A requested output could not be written: the run goes on but cannot end as a success.
  bool m_OutputFailed;
  bool m_LeavingModelsAtEnd;
  // The last Execute left its models and the factories alive.
  bool m_ModelsLeft;
  OV3Model* m_Model;
  OV3FlatModel* m_FlatModel;
  GTSModel* m_GTSModel;
};
