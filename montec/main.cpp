// main of montec: creates the kernel, runs it on the command line and turns its result into the
// exit status.
#include "montec/MONTECKernel.h"

int main(int argc, char** argv) {
  MONTECKernel::SetUp();
  MONTECKernel* kernel = MONTECKernel::Get();
  if (!kernel) {
    MONTECKernel::TearDown();
    return 2;
  }
  int result = kernel->Execute(argc, argv);
  MONTECKernel::TearDown();
  return MONTECKernel::ToExitStatus(result);
}
