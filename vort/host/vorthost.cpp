// vorthost: loads the engine's shared library, finds VORT_EvalScript and calls it once per
// argument in one process; its exit status is the number of errors of all the calls together.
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
const int kWrongCommandLine = 1;

void PrintUsage(std::FILE* stream, const char* program) {
  std::fprintf(stream,
               "Usage: %s [--library PATH] (SCRIPT | --null)...\n"
               "Runs each vort script in turn through VORT_EvalScript in one process.\n"
               "Exit status: 0 when every script ran without error; otherwise the number of\n"
               "errors all the scripts reported together (at most 124); 125 when the engine\n"
               "cannot be loaded or run; 1 for a wrong command line.\n"
               "  --library PATH  the engine library to load (default: the one installed beside\n"
               "                  this program)\n"
               "  --null          one call with no script name\n"
               "  -h, --help      print this text\n"
               "  --version       print the version\n",
               program);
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
    if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
      PrintUsage(stdout, argv[0]);
      return 0;
    } else if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("vorthost %s\n", VORTHOST_VERSION);
      return 0;
    } else if (std::strcmp(argv[i], "--library") == 0) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vorthost: --library needs a path\n");
        PrintUsage(stderr, argv[0]);
        return kWrongCommandLine;
      }
      library = argv[++i];
    } else if (argv[i][0] == '-' && argv[i][1] == '-' && std::strcmp(argv[i], "--null") != 0) {
      // A script name may start with a dash, but not with two: those are options.
      std::fprintf(stderr, "vorthost: unknown option %s\n", argv[i]);
      PrintUsage(stderr, argv[0]);
      return kWrongCommandLine;
    } else if (std::strcmp(argv[i], "--null") == 0) {
      scripts.push_back(nullptr);
      anyScript = true;
    } else {
      scripts.push_back(argv[i]);
      anyScript = true;
    }
  }
  if (!anyScript) {
    PrintUsage(stderr, argv[0]);
    return kWrongCommandLine;
  }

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
  // Every script runs even after one failed; the status adds up the errors of all of them, so
  // a failed first script is never hidden by a clean last one.
  int total = 0;
  bool cannotRun = false;
  for (const char* script : scripts) {
    int result = evalScript(script);
    if (result < 0) {
      std::fprintf(stderr, "vorthost: VORT_EvalScript returned %d\n", result);
      cannotRun = true;
    } else {
      total = result > kLargestStatus - total ? kLargestStatus : total + result;
    }
  }
  dlclose(handle);
  if (cannotRun) return kCannotRun;
  return total;
}
