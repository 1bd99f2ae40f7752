// WALKSIMKernel: the driver of walksim: program identity, the settings read from the command
// line, and the run that sets up the outputs, loads the model and runs the command loops.
#pragma once

#include "utility/UTString.h"

class UTFileStream;

class WALKSIMKernel {
public:
  // Creates the single instance when absent.
  static void SetUp();
  // The instance; null before SetUp or after TearDown.
  static WALKSIMKernel* Get() { return m_Kernel; }
  static void TearDown();

  // The whole run: 0 success; 1 a command-line error, an output file that is an input, a model
  // that cannot be loaded, a start-up script that cannot be read, an output file that could
  // not be written, or any error a command of the session reported (the session still runs to
  // its end); 3 an identity or help text was printed; else the load's code.
  int Execute(int argc, char** argv);
  // 0 a run follows; 3 an identity or help text was printed; 1 the command line is wrong (the
  // error is written).
  int ReadCommandLine(int argc, char** argv, UTFileStream& out);

  void PrintPresentation(UTFileStream& out);
  void PrintVersion(UTFileStream& out);
  void PrintInformation(UTFileStream& out);
  void PrintWhere(UTFileStream& out);
  void PrintHelp(UTFileStream& out);
  // "Error: message.\n", or with a datum "Error: message \"datum\".\n".
  void PrintError(UTFileStream& out, char const* message, char const* datum);

  // 0, 3 and 5 give 0; 1 and 4 give 1; 2 gives 2; any other result 3.
  static int ToExitStatus(int result);

  bool GetTrace() const { return m_Trace; }
  bool GetDisplay() const { return m_Display; }
  int GetOptimization() const { return m_Optimization; }
  bool GetAdvancedMode() const { return m_AdvancedMode; }
  bool GetTimed() const { return m_Timed; }
  bool GetGXO() const { return m_GXO; }
  UTString const& GetModelFileName() const { return m_ModelFileName; }
  UTString const& GetScriptFileName() const { return m_ScriptFileName; }
  UTString const& GetOutputFileName() const { return m_OutputFileName; }
  UTString const& GetCSVFileName() const { return m_CSVFileName; }
  UTString const& GetGXOFileName() const { return m_GXOFileName; }

private:
  WALKSIMKernel();
  ~WALKSIMKernel();
  WALKSIMKernel(WALKSIMKernel const&) = delete;
  WALKSIMKernel& operator=(WALKSIMKernel const&) = delete;

  // The option's argument into field (a repeated option keeps its last value); false, error
  // written, when the option is the last word.
  bool TakeArgument(int argc, char** argv, int& i, UTString& field, char const* error,
                    UTFileStream& out);
  // True (error written) when an output file is the model or the script, however named, or
  // when two outputs name one file.
  bool OutputIsInput(UTFileStream& out);

  static WALKSIMKernel* m_Kernel;

  UTString m_DisplayName;
  UTString m_ProgramName;
  UTString m_Version;
  UTString m_BuildStamp;
  UTString m_Description;
  UTString m_InvocationName;
  bool m_Trace;
  bool m_Display;
  int m_Optimization;
  bool m_AdvancedMode;
  UTString m_ModelFileName;
  UTString m_ScriptFileName;
  UTString m_OutputFileName;
  UTString m_CSVFileName;
  UTString m_GXOFileName;
  bool m_Timed;
  bool m_GXO;
};
