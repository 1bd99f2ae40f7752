// vorthost: loads the engine's shared library, finds VORT_EvalScript and calls it once per
// argument in one process; its exit status is the last call's value.
#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int kCannotRun = 125;
const int kLargestStatus = 124;

int Usage(const char* program) {
  std::fprintf(stderr, "Usage: %s [--library PATH] (SCRIPT | --null)...\n", program);
  return kCannotRun;
}

// The library beside the program: in the installed lib folder, else in the build tree. Found
// from the program's own path, never from the working directory.
std::string DefaultLibrary() {
  char self[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return VORTHOST_BUILT_LIBRARY;
  self[length] = '\0';
  std::string folder(self);
  folder.erase(folder.rfind('/') + 1);
  struct stat status;
  for (const char* relative : {VORTHOST_INSTALLED_LIBRARY, VORTHOST_BUILT_LIBRARY}) {
    std::string candidate = folder + relative;
    if (stat(candidate.c_str(), &status) == 0) return candidate;
  }
  return folder + VORTHOST_INSTALLED_LIBRARY;
}

}  // namespace

int main(int argc, char** argv) {
  std::string defaultLibrary = DefaultLibrary();
  const char* library = defaultLibrary.c_str();
  std::vector<const char*> scripts;
  bool anyScript = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--library") == 0) {
      if (i + 1 >= argc) return Usage(argv[0]);
      library = argv[++i];
    } else if (std::strcmp(argv[i], "--null") == 0) {
      scripts.push_back(nullptr);
      anyScript = true;
    } else {
      scripts.push_back(argv[i]);
      anyScript = true;
    }
  }
  if (!anyScript) return Usage(argv[0]);

  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    std::fprintf(stderr, "vorthost: cannot load %s: %s\n", library, why != nullptr ? why : "");
    return kCannotRun;
  }
  using EvalScript = int (*)(const char*);
  EvalScript evalScript = reinterpret_cast<EvalScript>(dlsym(handle, "VORT_EvalScript"));
  if (evalScript == nullptr) {
    std::fprintf(stderr, "vorthost: %s has no VORT_EvalScript\n", library);
    dlclose(handle);
    return kCannotRun;
  }
  int result = 0;
  for (const char* script : scripts) result = evalScript(script);
  dlclose(handle);
  if (result < 0) {
    std::fprintf(stderr, "vorthost: VORT_EvalScript returned %d\n", result);
    return kCannotRun;
  }
  return result > kLargestStatus ? kLargestStatus : result;
}
