// main of ov3c: creates the kernel, runs it on the command line and turns its result into the
// exit status.
#include "ov3c/compiler/OV3CKernel.h"

int main(int argc, char** argv) {
  OV3CKernel::SetUp();
  OV3CKernel* kernel = OV3CKernel::Get();
  if (kernel == nullptr) {
    OV3CKernel::TearDown();
    return 2;
  }
  int result = kernel->Execute(argc, argv);
  OV3CKernel::TearDown();
  return OV3CKernel::ToExitStatus(result);
}
