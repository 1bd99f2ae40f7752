// main of walksim: creates the kernel, runs it on the command line and turns its result into
// the exit status.
#include <new>

#include "gtscore/GTSProgramInformation.h"
#include "walksim/WALKSIMKernel.h"

int main(int argc, char** argv) {
  try {
    WALKSIMKernel::SetUp();
    WALKSIMKernel* kernel = WALKSIMKernel::Get();
    if (kernel == nullptr) return 2;
    int result = kernel->Execute(argc, argv);
    WALKSIMKernel::TearDown();
    return GTSProgramInformation::FinishStandardOutput(WALKSIMKernel::ToExitStatus(result));
  } catch (const std::bad_alloc&) {
    GTSProgramInformation::ExitOnExhaustedMemory();
  }
}
