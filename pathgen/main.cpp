// main of pathgen: creates the kernel, runs it on the command line and turns its result into
// the exit status.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "gtscore/GTSProgramInformation.h"
#include "pathgen/PATHGENKernel.h"
#include "utility/UTFileStream.h"

int main(int argc, char** argv) {
  try {
    PATHGENKernel::SetUp();
    PATHGENKernel* kernel = PATHGENKernel::Get();
    if (kernel == nullptr) {
      PATHGENKernel::TearDown();
      return 2;
    }
    int result = kernel->Execute(argc, argv);
    PATHGENKernel::TearDown();
    return GTSProgramInformation::FinishStandardOutput(PATHGENKernel::ToExitStatus(result));
  } catch (const std::bad_alloc&) {
    // A search as deep as memory allows: nothing built can be trusted, and tearing it down
    // would need memory again, so the process leaves at once with the status of an allocation
    // failure. Every report printed so far was flushed.
    UTFileStream::RemoveUnfinished();
    std::fflush(stdout);
    std::fputs("Error: memory exhausted.\n", stderr);
    std::fflush(stderr);
    std::_Exit(2);
  }
}
