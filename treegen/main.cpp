// main of treegen: creates the kernel, runs it on the command line and turns its result into
// the exit status.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "gtscore/GTSProgramInformation.h"
#include "treegen/TREEGENKernel.h"
#include "utility/UTFileStream.h"

int main(int argc, char** argv) {
  try {
    TREEGENKernel::SetUp();
    TREEGENKernel* kernel = TREEGENKernel::Get();
    if (kernel == nullptr) {
      TREEGENKernel::TearDown();
      return 2;
    }
    int result = kernel->Execute(argc, argv);
    TREEGENKernel::TearDown();
    return GTSProgramInformation::FinishStandardOutput(TREEGENKernel::ToExitStatus(result));
  } catch (const std::bad_alloc&) {
    // Nothing built can be trusted and tearing it down would need memory again: leave at once
    // with the status of an allocation failure, after what was printed so far.
    UTFileStream::RemoveUnfinished();
    std::fflush(stdout);
    std::fputs("Error: memory exhausted.\n", stderr);
    std::fflush(stderr);
    std::_Exit(2);
  }
}
