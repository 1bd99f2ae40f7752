// TREEGENKernel: the driver of treegen: program identity, the settings read from the command
// line, and the run: load the GTS model, turn its observers into flow variables, compile it on
// one of four roads (default or Boolean-equation route, with or without partition), report.
#pragma once

#include "utility/UTString.h"

class GTSModel;
class UTFileStream;
class UTTextWriter;

class TREEGENKernel {
public:
  // Creates the single instance when absent.
  static void SetUp();
  // The instance; null before SetUp and after TearDown.
  static TREEGENKernel* Get() { return m_Kernel; }
  static void TearDown();

  // The whole run. 0 success; 1 an error (a wrong command line, a model that cannot be read, a
  // failed compilation, an output file that cannot be written); 2 allocation failure; 3 an
  // identity or help text was printed. A road's 3 or 5 is a success and gives 0.
  int Execute(int argc, char** argv);
  // 0 the run may go on; 3 an identity or help text was printed; 1 the command line is wrong
  // (reported on out).
  int ReadCommandLine(int argc, char** argv, UTFileStream& out);

  void PrintPresentation(UTFileStream& out);
  void PrintVersion(UTFileStream& out);
  void PrintInformation(UTFileStream& out);
  void PrintWhere(UTFileStream& out);
  void PrintHelp(UTFileStream& out);
  // "Error: " and the message, then ".\n", or a blank, the datum in double quotes and ".\n".
  static void PrintError(UTFileStream& out, char const* message, char const* datum = nullptr);
  // "Error: <message> \"<log file>\": <the file's failure reason>.\n".
  void PrintFileError(UTFileStream& out, char const* message, UTFileStream const& file);
  // "-> Number of variables: <n>\n-> Number of events: <n>\n\n".
  static void PrintGTSInformation(GTSModel& model, UTTextWriter& out);

  // An error naming the first observer that an observer or a guard refers to, if any: the
  // exploration has no value for it, the observers being variables computed by the assertion.
  static void NameObserverReference(GTSModel& model, UTFileStream& out);
  // Every observer becomes a flow variable (identifiers after the variables', observer-name
  // order) computed by an assignment added to the assertion. 1 and nothing changed when the
  // model lacks a variable tree or array, an observer tree, an assertion or an instruction
  // manager; a failed copy of an observer's expression ends it with that code.
  static int TransformObservers(GTSModel& model);

  // The default route; the Open-PSA file and, when a text file is named, the "block FaultTree"
  // text. 1 when an output file cannot be written.
  int CompileWithoutPartitition(GTSModel& model, UTTextWriter& out, UTTextWriter* log,
                                const UTString& xmlFile, const UTString& textFile);
  int CompileWithPartition(GTSModel& model, UTTextWriter& out, UTTextWriter* log,
                           const UTString& xmlFile, const UTString& textFile);

  // 0, 3 and 5 give 0; 1 and 4 give 1; 2 gives 2; any other value gives 3.
  static int ToExitStatus(int result);

private:
  TREEGENKernel();
  ~TREEGENKernel();
  TREEGENKernel(TREEGENKernel const&) = delete;
  TREEGENKernel& operator=(TREEGENKernel const&) = delete;

  // Load, transformation and road, once the command line is read; the closing line follows.
  int Run(UTFileStream& out);

  static TREEGENKernel* m_Kernel;

  UTString m_DisplayName;
  UTString m_ProgramFileName;
  UTString m_Version;
  UTString m_BuildStamp;
  UTString m_Description;
  UTString m_InvocationName;
  UTString m_ModelFileName;
  UTString m_TextFileName;
  UTString m_XmlFileName;
  UTString m_LogFileName;
  bool m_Trace;
  bool m_Partition;
  bool m_Boolean;
  bool m_ExtendedBoolean;
  bool m_NoPrimeImplicants;
  // Most states of one exploration (--state-limit).
  long long m_StateLimit;
};
