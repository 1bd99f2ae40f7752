// main of walksim: creates the kernel, runs it on the command line and turns its result into
// the exit status.
#include "walksim/WALKSIMKernel.h"

int main(int argc, char** argv) {
  WALKSIMKernel::SetUp();
  WALKSIMKernel* kernel = WALKSIMKernel::Get();
  if (kernel == nullptr) return 2;
  int result = kernel->Execute(argc, argv);
  WALKSIMKernel::TearDown();
  return WALKSIMKernel::ToExitStatus(result);
}
