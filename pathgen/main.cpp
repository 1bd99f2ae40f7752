// main of pathgen: creates the kernel, runs it on the command line and turns its result into
// the exit status.
#include "pathgen/PATHGENKernel.h"

int main(int argc, char** argv) {
  PATHGENKernel::SetUp();
  PATHGENKernel* kernel = PATHGENKernel::Get();
  if (kernel == nullptr) {
    PATHGENKernel::TearDown();
    return 2;
  }
  int result = kernel->Execute(argc, argv);
  PATHGENKernel::TearDown();
  return PATHGENKernel::ToExitStatus(result);
}
