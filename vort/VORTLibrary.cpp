// The one export of the engine's shared library: a host passes the path of a script and gets
// back the number of errors reported.
#include "vort/script/VORTEntry.h"

extern "C" __attribute__((visibility("default"))) int VORT_EvalScript(const char* path) {
  return VORTEntry::EvalScript(path);
}
