// main of montec: creates the kernel, runs it on the command line and turns its result into the
// exit status.
#include <new>

#include "gtscore/GTSProgramInformation.h"
#include "montec/MONTECKernel.h"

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
    GTSProgramInformation::ExitOnExhaustedMemory();
  }
}
