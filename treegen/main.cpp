// main of treegen: creates the kernel, runs it on the command line and turns its result into
// the exit status.
#include <new>

#include "gtscore/GTSProgramInformation.h"
#include "treegen/TREEGENKernel.h"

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
    GTSProgramInformation::ExitOnExhaustedMemory();
  }
}
