// PATHGENKernel: the driver of pathgen: program identity, the settings read from the command
// line, and the run: messenger, configuration, model, calculations, running time.
#pragma once

#include "utility/UTString.h"

class UTFileStream;
class UTList;

class PATHGENKernel {
public:
  // Creates the single instance when absent.
  static void SetUp();
  // The instance; null before SetUp and after TearDown.
  static PATHGENKernel* Get() { return m_Kernel; }
  static void TearDown();

  // The whole run. 0 success; 1 an error (a wrong command line, a file that cannot be read or
  // written, a failed load or calculation); 2 allocation failure; 3 an identity or help text
  // was printed.
  int Execute(int argc, char** argv);
  // 0 the run may go on; 3 an identity or help text was printed; 1 the command line is wrong
  // (reported on out).
  int ReadCommandLine(int argc, char** argv, UTFileStream& out);

  void PrintPresentation(UTFileStream& out);
  void PrintVersion(UTFileStream& out);
  void PrintInformation(UTFileStream& out);
  void PrintWhere(UTFileStream& out);
  void PrintHelp(UTFileStream& out);
  // "Error: " text, then either ".\n" or a blank, the datum between double quotes and ".\n".
  // No flush.
  static void PrintError(UTFileStream& out, char const* text, char const* datum = nullptr);

  UTString const& GetModelFileName() const { return m_ModelFileName; }
  UTString const& GetConfigurationFileName() const { return m_ConfigurationFileName; }
  UTString const& GetLogFileName() const { return m_LogFileName; }
  bool IsVerbose() const { return m_Verbose; }
  bool IsExecutionTimeWanted() const { return m_ExecutionTime; }
  long long GetStepLimit() const { return m_StepLimit; }

  // 0, 3 and 5 give 0; 1 and 4 give 1; 2 gives 2; any other value gives 3.
  static int ToExitStatus(int result);

private:
  PATHGENKernel();
  ~PATHGENKernel();
  PATHGENKernel(PATHGENKernel const&) = delete;
  PATHGENKernel& operator=(PATHGENKernel const&) = delete;

  // The run once the messenger exists: configuration, model, calculations.
  int Run();
  // Opens the log of a held messenger once the configuration is read, which tells the results
  // files: 1 (reported on standard output, with the reports held so far) when the log names
  // one of them or cannot be opened, the file then left as it was.
  int OpenLog(UTList& calculations);

  static PATHGENKernel* m_Kernel;

  UTString m_DisplayName;
  UTString m_ProgramFileName;
  UTString m_Version;
  UTString m_BuildStamp;
  UTString m_Description;
  UTString m_InvocationName;
  UTString m_ModelFileName;
  UTString m_ConfigurationFileName;
  UTString m_LogFileName;
  bool m_Verbose;
  bool m_ExecutionTime;
  // The steps each search may take (--search-limit).
  long long m_StepLimit;
};
