// main of ov3c: creates the kernel, runs it on the command line and turns its result into the
// exit status.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "gtscore/GTSProgramInformation.h"
#include "ov3c/compiler/OV3CKernel.h"
#include "utility/UTFileStream.h"

int main(int argc, char** argv) {
  try {
    OV3CKernel::SetUp();
    OV3CKernel* kernel = OV3CKernel::Get();
    if (kernel == nullptr) {
      OV3CKernel::TearDown();
      return 2;
    }
    // perf: the process ends here, so the models are left to the system instead of being freed
    // one object at a time (a sixth of a run on a large model). They stay reachable from the
    // kernel and the factories; the standard and log streams are flushed by exit as before, and
    // every output file was closed by the step that wrote it.
    kernel->SetLeavingModelsAtEnd(true);
    int result = kernel->Execute(argc, argv);
    return GTSProgramInformation::FinishStandardOutput(OV3CKernel::ToExitStatus(result));
  } catch (const std::bad_alloc&) {
    // Nothing built so far can be trusted, and tearing it down would need memory again: the
    // process leaves at once, with what it printed so far.
    UTFileStream::RemoveUnfinished();
    std::fflush(stdout);
    std::fputs("Error: memory exhausted.\n", stderr);
    std::fflush(stderr);
    std::_Exit(1);
  }
}
