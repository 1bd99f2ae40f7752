// guardlint_bench: times the reading and type check of a generated GTS XML model of about the
// requested number of XML elements (default 100000), as the program runs it, report discarded.
// Usage: guardlint_bench [elements] [warning-every-nth-transition]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "guardlint/src/Shell/GTSShell.h"
#include "quil/src/Basics/QUILMemoryManager.h"

namespace {

// One block of Integer and domain variables, events with delays and transitions whose guards
// compare variables and whose actions assign sums; every nth transition tests an Integer for
// equality with a real, which the checker warns about. Returns the element count.
long WriteModel(const char* path, long target, long warnEvery) {
  FILE* out = std::fopen(path, "w");
  if (out == nullptr) return -1;
  long elements = 3;
  std::fputs("<?xml version=\"1.0\"?>\n<orvane>\n<define-domain name=\"State\">"
             "<Symbol value=\"OK\"/><Symbol value=\"KO\"/><Symbol value=\"REPAIR\"/>"
             "</define-domain>\n<define-block name=\"Main\">\n",
             out);
  elements += 5;
  long count = 0;
  // Each group below writes 33 elements.
  for (long i = 0; elements + 33 <= target; ++i, ++count) {
    std::fprintf(out,
                 "<define-variable name=\"n%ld\" type=\"Integer\"><attribute name=\"init\">"
                 "<Integer value=\"0\"/></attribute></define-variable>\n"
                 "<define-variable name=\"s%ld\" type=\"State\"><attribute name=\"init\">"
                 "<Symbol value=\"OK\"/></attribute></define-variable>\n"
                 "<define-event name=\"f%ld\"><attribute name=\"delay\"><exponential>"
                 "<Real value=\"1.0e-4\"/></exponential></attribute></define-event>\n",
                 i, i, i);
    const char* test = warnEvery > 0 && i % warnEvery == 0 ? "eq" : "lt";
    std::fprintf(out,
                 "<transition><event name=\"f%ld\"/><and><eq><variable name=\"s%ld\"/>"
                 "<Symbol value=\"OK\"/></eq><%s><variable name=\"n%ld\"/><Real value=\"2.5\"/></%s></and>"
                 "<block><assignment><variable name=\"n%ld\"/><add><variable name=\"n%ld\"/>"
                 "<Integer value=\"1\"/></add></assignment><assignment><variable name=\"s%ld\"/>"
                 "<Symbol value=\"KO\"/></assignment></block></transition>\n",
                 i, i, test, i, test, i, i, i);
    std::fprintf(out,
                 "<define-observer name=\"o%ld\" type=\"Boolean\"><eq><variable name=\"s%ld\"/>"
                 "<Symbol value=\"KO\"/></eq></define-observer>\n",
                 i, i);
    elements += 33;
  }
  std::fputs("</define-block>\n</orvane>\n", out);
  std::fclose(out);
  std::fprintf(stderr, "%ld groups\n", count);
  return elements;
}

}  // namespace

int main(int argc, char** argv) {
  long target = argc > 1 ? std::atol(argv[1]) : 100000;
  long warnEvery = argc > 2 ? std::atol(argv[2]) : 0;
  const char* path = "guardlint-bench-model.xml";
  long elements = WriteModel(path, target, warnEvery);
  if (elements < 0) {
    std::fprintf(stderr, "cannot write %s\n", path);
    return 1;
  }
  QUILMemoryManager::Start();
  auto start = std::chrono::steady_clock::now();
  guardlint::GTSShell* shell = new guardlint::GTSShell();
  shell->SetOutputFileName("/dev/null");
  shell->SetErrorFileName("/dev/null");
  shell->AppendInputFileName(path);
  int status = 0;
  shell->CheckTypesInInputFiles(status);
  int warnings = shell->GetTypeWarningCount();
  int errors = shell->GetParseErrorCount() + shell->GetTypeErrorCount();
  delete shell;
  auto stop = std::chrono::steady_clock::now();
  QUILMemoryManager::Stop();
  std::remove(path);
  double seconds = std::chrono::duration<double>(stop - start).count();
  std::printf("%ld elements: status %d, %d errors, %d warnings, %.3f s\n", elements, status,
              errors, warnings, seconds);
  return 0;
}
