// GTSProgramInformation: the texts every GTS program prints for its presentation, version,
// information and location options, the exit status of a run, and the test that keeps an
// output file off an input.
#pragma once

class UTFileStream;
class UTString;

class GTSProgramInformation {
public:
  // "<name>: <description>", flushed.
  static void PrintPresentation(UTFileStream& out, UTString const& displayName,
                                UTString const& description);
  // "Version <version> (r<build stamp>)" and a line end, flushed.
  static void PrintVersion(UTFileStream& out, UTString const& version,
                           UTString const& buildStamp);
  // The presentation, the version, then the banners of the libraries the program uses.
  static void PrintInformation(UTFileStream& out, UTString const& displayName,
                               UTString const& description, UTString const& version,
                               UTString const& buildStamp);
  // The name the program was invoked by, on its own line.
  static void PrintWhere(UTFileStream& out, UTString const& invocationName);
  // The process exit status of a run's result code: 0, 3 and 5 succeed (0), 1 and 4 are
  // failures (1), 2 stays 2, anything else is 3.
  static int ToExitStatus(int result);
  // Flushes standard output at the end of a run: when it lost text (a full device, a closed
  // pipe) says so on standard error and turns a successful status into 1.
  static int FinishStandardOutput(int status);
  // Leaves the process at once with status 2 after "Error: memory exhausted.": nothing built can
  // be trusted and tearing it down would need memory again. Outputs not yet complete lose their
  // temporary files, so the earlier files stay; what was printed so far is flushed.
  [[noreturn]] static void ExitOnExhaustedMemory();
  // Reads a limit given on the command line: a whole number of at least 1, in decimal digits
  // only. False, limit unchanged, for anything else (a sign, a blank, an overflow).
  static bool ReadLimit(char const* text, long long& limit);
  // True when both names lead to one existing file, however each is written; false when either
  // is empty or does not exist.
  static bool IsSameFile(UTString const& a, UTString const& b);
  // True when two output names would write one regular file, existing or still to be made
  // ("out.xml", "./out.xml", a link to it): the later output would replace the earlier one.
  // Names are resolved wherever they are written (under /proc too); special files (a terminal,
  // /dev/null, a FIFO, a socket) take both and are never one output; empty names name nothing.
  static bool IsSameOutput(UTString const& a, UTString const& b);
  // The first non-empty name of the array that writes the same file as an earlier one
  // (IsSameOutput); null when every output has a file of its own.
  static UTString const* FindOutputNamedTwice(UTString const* const* names, int count);
};
