// pathgen_bench: the sequence search and the printing of its results on generated models:
// n independent non-repairable components with the target "all failed" (n! sequences), and
// a counter whose one target sequence holds a given number of transitions.
// With --unreachable the components' target is never met: every firing is made, no sequence
// is stored, which shows the memory of the search apart from that of the trie.
// Usage: pathgen_bench [components...] [--unreachable components] [--counter length]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "gtscore/GTSModel.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSXMLReader.h"
#include "gtscore/GTSXMLReaderErrorMessenger.h"
#include "pathgen/GTSSequenceGenerator.h"
#include "pathgen/GTSSequenceNodeFactory.h"
#include "pathgen/GTSSequenceProperty.h"
#include "pathgen/PATHGENPrinter.h"
#include "utility/UTAVLTree.h"
#include "utility/UTFileStream.h"
#include "utility/UTList.h"
#include "utility/UTStreamWriter.h"

namespace {

// Builds models as XML text, loads them with the GTS reader, searches for the sequences that reach
// a target and prints these to a scratch file, with counts, times and peak memory on the console.
// main turns the arguments into calls of Run, whose text comes from Components or Counter. Both
// builders have to name their observer "all", because Run looks it up by that name. The sequences
// pass from the search to the printer through the static node factory, so Run sets it up before
// the search and tears it down after the report.
std::string Components(int n) {
  std::string xml = "<?xml version=\"1.0\"?>\n<orvane>\n<define-block name=\"C\">\n";
  for (int i = 0; i < n; ++i) {
    std::string k = std::to_string(i);
    xml += "<define-variable name=\"f" + k + "\" type=\"Boolean\"><attribute name=\"init\">"
           "<Boolean value=\"false\"/></attribute></define-variable>\n"
           "<define-event name=\"fail" + k + "\"><attribute name=\"delay\"><exponential>"
           "<Real value=\"0.001\"/></exponential></attribute></define-event>\n";
  }
  xml += "<define-observer name=\"all\" type=\"Boolean\">";
  // The observer starts from f0 unconditionally, so n must be at least 1. The conjunction is then
  // nested to the left with two operands per level: n = 3 gives and(and(f0, f1), f2).
  std::string all = "<variable name=\"f0\"/>";
  for (int i = 1; i < n; ++i) all = "<and>" + all + "<variable name=\"f" + std::to_string(i) + "\"/></and>";
  xml += all + "</define-observer>\n<assertion/>\n";
  // The guard requires the component's variable to be false and the assignment makes it true, so a
  // component fails once and stays failed. With n = 3 the target is met after three firings, in
  // any of 3! = 6 orders.
  for (int i = 0; i < n; ++i) {
    std::string k = std::to_string(i);
    xml += "<transition><event name=\"fail" + k + "\"/><not><variable name=\"f" + k +
           "\"/></not><assignment><variable name=\"f" + k +
           "\"/><Boolean value=\"true\"/></assignment></transition>\n";
  }
  return xml + "</define-block>\n</orvane>\n";
}

// There is one event, with the guard c < length, so there is a single path. For length 3, c goes
// 0, 1, 2, 3; at 3 the observer becomes true and the guard false, which gives one sequence of
// exactly three transitions.
std::string Counter(int length) {
  std::string limit = std::to_string(length);
  return "<?xml version=\"1.0\"?>\n<orvane>\n<define-block name=\"Counter\">\n"
         "<define-variable name=\"c\" type=\"Integer\"><attribute name=\"init\">"
         "<Integer value=\"0\"/></attribute></define-variable>\n"
         "<define-event name=\"tick\"><attribute name=\"delay\"><exponential>"
         "<Real value=\"1.0\"/></exponential></attribute></define-event>\n"
         "<define-observer name=\"all\" type=\"Boolean\"><eq><variable name=\"c\"/>"
         "<Integer value=\"" + limit + "\"/></eq></define-observer>\n<assertion/>\n"
         "<transition><event name=\"tick\"/><lt><variable name=\"c\"/><Integer value=\"" +
         limit + "\"/></lt><assignment><variable name=\"c\"/><add><variable name=\"c\"/>"
         "<Integer value=\"1\"/></add></assignment></transition>\n</define-block>\n</orvane>\n";
}

// This is the high-water mark of the whole process, in kilobytes on Linux. It never falls, so when
// several models run in one command a later line shows at least the peak of the earlier ones.
// Compare memory between separate processes.
long PeakKilobytes() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Goes from XML text to a report line. maxLength is handed to the search as its length limit, and
// reachable = false swaps the target value for one the observer cannot take.
void Run(char const* label, std::string const& xml, int maxLength, bool reachable = true) {
  std::string folder = std::filesystem::temp_directory_path().string();
  std::string path = folder + "/pathgen_bench_model.xml";
  // The stream is a temporary that is destroyed at the end of this statement, so the file is
  // flushed and closed before it is opened for reading.
  std::ofstream(path) << xml;
  FILE* file = fopen(path.c_str(), "r");
  UTFileStream err(false, stderr);
  UTStreamWriter writer(err);
  GTSXMLReaderErrorMessenger messenger(writer);
  GTSXMLReader reader(messenger);
  GTSModel* model = nullptr;
  int code = reader.LoadGTSFile(*file, model);
  fclose(file);
  if (code != 0 || !model) {
    std::printf("%s: model not loaded (%d)\n", label, code);
    return;
  }
  UTString name("all");
  GTSObserver* observer = static_cast<GTSObserver*>(
      model->GetObservers()->SearchItem(GTSTypedElement::CompareToName, &name));
  // A Boolean observer never equals an int.
  GTSSequenceProperty target(GTSSequenceProperty::TARGET, observer,
                             reachable ? UTVariant(true) : UTVariant(2));
  UTList constraints;
  GTSSequenceNodeFactory::SetUp();
  auto start = std::chrono::steady_clock::now();
  long long firings = 0;
  {
    // The block ends the generator's life before the clock is read, so freeing its memory counts
    // as search time. The firing number has to be copied out before that.
    GTSSequenceGenerator search(maxLength, -1, false, -1);
    code = search.GenerateSequences(*model, target, constraints, *GTSSequenceNodeFactory::Get());
    firings = search.GetFiringNumber();
  }
  auto searched = std::chrono::steady_clock::now();
  std::string results = folder + "/pathgen_bench_results.simu";
  {
    // The printer and its stream are destroyed before the clock is read, so closing the results
    // file is part of the printing time.
    UTFileStream out(false, UTString(results.c_str()));
    PATHGENPrinter printer(*model, *GTSSequenceNodeFactory::Get(), out, PATHGENResultsType::SIMU,
                           false, nullptr);
    printer.PrintSequences();
  }
  auto written = std::chrono::steady_clock::now();
  double search = std::chrono::duration<double>(searched - start).count();
  double print = std::chrono::duration<double>(written - searched).count();
  // The sequence number is read from the factory here, so this report must come before the
  // teardown. The rate is given as 0 when the measured time is zero, to avoid a division by zero.
  std::printf("%s: code %d, %d sequences, %lld firings, search %.3f s (%.0f firings/s), "
              "printing %.3f s, peak %ld kB\n",
              label, code, GTSSequenceNodeFactory::Get()->GetSequenceNumber(), firings, search,
              search > 0 ? firings / search : 0.0, print, PeakKilobytes());
  GTSSequenceNodeFactory::TearDown();
  delete model;
  std::filesystem::remove(path);
  std::filesystem::remove(results);
}

}  // namespace

// Arguments are handled from left to right, and a model runs as soon as its argument is read. An
// option takes the next argument as its number by advancing i, so "8 --counter 500" makes two
// runs.
int main(int argc, char** argv) {
  bool any = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--unreachable") == 0 && i + 1 < argc) {
      int n = std::atoi(argv[++i]);
      // The limit of 100000 does not bind for component counts below it, because a path holds at
      // most one failure per component.
      Run((std::to_string(n) + " components, unreachable").c_str(), Components(n), 100000, false);
    } else if (std::strcmp(argv[i], "--counter") == 0 && i + 1 < argc) {
      int length = std::atoi(argv[++i]);
      // The limit is the larger of 100000 and the length: 500 gives 100000 and 200000 gives
      // 200000. It is thus never shorter than the one sequence that reaches the target.
      Run(("counter " + std::to_string(length)).c_str(), Counter(length), 100000 > length ? 100000 : length);
    } else {
      int n = std::atoi(argv[i]);
      Run((std::to_string(n) + " components").c_str(), Components(n), 100000);
    }
    any = true;
  }
  if (!any) {
    Run("8 components", Components(8), 100000);
    Run("counter 100000", Counter(100000), 100000);
  }
  return 0;
}
