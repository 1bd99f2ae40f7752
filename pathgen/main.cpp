// main of pathgen: creates the kernel, runs it on the command line and turns its result into
// the exit status.
#include <new>

#include "gtscore/GTSProgramInformation.h"
#include "pathgen/PATHGENKernel.h"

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
    GTSProgramInformation::ExitOnExhaustedMemory();
  }
}
