// main of montec: creates the kernel, runs it on the command line and turns its result into the
// exit status.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "gtscore/GTSProgramInformation.h"
#include "montec/MONTECKernel.h"
#include "utility/UTFileStream.h"

int main(int argc, char** argv) {
  try {
    MONTECKernel::SetUp();
    MONTECKernel* kernel = MONTECKernel::Get();
    if (!kernel) {
      MONTECKernel::TearDown();
      return 2;
    }
    int result = kernel->Execute(argc, argv);
    MONTECKernel::TearDown();
    return GTSProgramInformation::FinishStandardOutput(MONTECKernel::ToExitStatus(result));
  } catch (const std::bad_alloc&) {
    // Nothing built can be trusted and tearing it down would need memory again: leave at once
    // with the status of an allocation failure. The generated files never got their names:
    // their temporary files go, and the earlier files stay.
    UTFileStream::RemoveUnfinished();
    std::fflush(stdout);
    std::fputs("Error: memory exhausted.\n", stderr);
    std::fflush(stderr);
    std::_Exit(2);
  }
}
