// MONTECKernel: the driver of montec: program identity, the settings read from the command
// line, and the run: model, optimiser, output files, data memory, configuration, generation.
#pragma once

#include "utility/UTString.h"

class UTFileStream;

class MONTECKernel {
public:
  // Creates the single instance when absent.
  static void SetUp();
  // The instance; null before SetUp and after TearDown.
  static MONTECKernel* Get() { return m_Kernel; }
  static void TearDown();

  // The whole run: 0 success; 1 an error (a wrong command line, a file that cannot be read or
  // written, a model or configuration refused, a failed generation); 2 allocation failure; 3 an
  // identity or help text was printed; a failing step's own code otherwise.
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
  static void PrintError(UTFileStream& out, char const* message, char const* datum = nullptr);

  UTString const& GetModelFileName() const { return m_ModelFileName; }
  UTString const& GetOutputFolder() const { return m_OutputFolder; }
  UTString const& GetConfigurationFileName() const { return m_ConfigurationFileName; }
  bool IsVerbose() const { return m_Verbose; }
  bool IsTrace() const { return m_Trace; }
  int GetOptimizationLevel() const { return m_OptimizationLevel; }

  // 0, 3 and 5 give 0; 1 and 4 give 1; 2 gives 2; any other value gives 3.
  static int ToExitStatus(int result);

private:
  MONTECKernel();
  ~MONTECKernel();
  MONTECKernel(MONTECKernel const&) = delete;
  MONTECKernel& operator=(MONTECKernel const&) = delete;

  // Steps 3 to 19 of a run, once the command line is read.
  int Run(UTFileStream& out);

  static MONTECKernel* m_Kernel;

  UTString m_DisplayName;
  UTString m_ProgramFileName;
  UTString m_Version;
  UTString m_BuildStamp;
  UTString m_Description;
  UTString m_InvocationName;
  UTString m_ModelFileName;
  UTString m_OutputFolder;
  UTString m_ConfigurationFileName;
  bool m_Verbose;
  bool m_Trace;
  int m_OptimizationLevel;
};
