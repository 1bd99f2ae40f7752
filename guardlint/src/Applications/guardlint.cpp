// guardlint: program entry: reads the command line into the shell, runs the type check of the
// named GTS XML files and turns the outcome into the exit status.
#include <cstdio>
#include <cstring>
#include <new>

#include "guardlint/src/Shell/GTSShell.h"
#include "quil/src/Basics/QUILMemoryManager.h"

namespace guardlint {

void GTSLintEngine_PrintInLineHelp(int argc, char** argv, FILE* output) {
  const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : GTSShell::GetTypeCheckerName();
  std::fprintf(output, "%s: a type checker for guarded transitions systems\n", program);
  std::fprintf(output, "version %s\n", GTSShell::GetApplicationVersion());
  std::fprintf(output, "%s [Options] <file>\n", program);
  std::fputs("-e, --error <file>: redirect execution error messages onto the give file.\n", output);
  std::fputs("-h, --help: this help.\n", output);
  std::fputs("-o, --output <file>: redirect type error messages and warnings onto the give file.\n",
             output);
  std::fputs(
      "-t, --text: to get type error messages and warnings at textual format (default).\n",
      output);
  std::fputs("-x, --xml: to get type error messages and warnings at XML format.\n", output);
  std::fprintf(output, "%s exit codes:\n", program);
  std::fputs("0: if the analysis can be completed and no type error is detected.\n", output);
  std::fputs("1: if the analysis cannot be completed.\n", output);
  std::fputs("2: if the analysis can be completed and type errors are detected.\n", output);
}

// 0 when the command line was read, 1 when it is wrong. "-h" ends the reading without error.
int GTSLintEngine_ReadCommandLine(int argc, char** argv, GTSShell* shell) {
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    if (std::strcmp(word, "-e") == 0 || std::strcmp(word, "--error") == 0) {
      if (i + 1 >= argc) {
        std::fputs("Error file missing\n", stderr);
        return 1;
      }
      shell->SetErrorFileName(argv[++i]);
    } else if (std::strcmp(word, "-h") == 0 || std::strcmp(word, "--help") == 0) {
      GTSLintEngine_PrintInLineHelp(argc, argv, stdout);
      return 0;
    } else if (std::strcmp(word, "-o") == 0 || std::strcmp(word, "--output") == 0) {
      if (i + 1 >= argc) {
        std::fputs("Output file missing\n", stderr);
        return 1;
      }
      shell->SetOutputFileName(argv[++i]);
    } else if (std::strcmp(word, "-t") == 0 || std::strcmp(word, "--text") == 0) {
      shell->SetOutputFormat(GTSShell::TEXT);
    } else if (std::strcmp(word, "-x") == 0 || std::strcmp(word, "--xml") == 0) {
      shell->SetOutputFormat(GTSShell::XML);
    } else {
      shell->AppendInputFileName(word);
    }
  }
  return 0;
}

}  // namespace guardlint

int main(int argc, char** argv) {
  int status = 1;
  try {
    QUILMemoryManager::Start();
    QUILMemoryManager::SetTraceAllocations(false);
    guardlint::GTSShell* shell = new guardlint::GTSShell();
    status = guardlint::GTSLintEngine_ReadCommandLine(argc, argv, shell);
    if (status == 0) shell->CheckTypesInInputFiles(status);
    delete shell;
    QUILMemoryManager::Stop();
  } catch (const std::bad_alloc&) {
    // The memory manager has already dumped its "MemoryOverflow" report to its file; the user
    // reads the reason on the error stream.
    std::fflush(stdout);
    std::fputs("Error: memory exhausted.\n", stderr);
    std::fflush(stderr);
    status = 1;
  }
  std::fputs("bye\n", stdout);
  std::fflush(stdout);
  return status;
}
