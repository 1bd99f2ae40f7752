// Benchmark of the QUIL XML reader and printer on a generated Open-PSA fault tree of about 50 MB:
// read, print, read the printed text again and check that it prints the same.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Messengers/QUILMessenger.h"
#include "quil/src/XML/QUILXMLDocument.h"
#include "quil/src/XML/QUILXMLParser.h"
#include "quil/src/XML/QUILXMLPrinter.h"

namespace {

// Generates a large document in a temporary file, then reads it, prints it, deletes it, reads the
// printed text and prints that again. The two printed texts are compared, not the source with the
// first print, so the printer is free to lay the text out differently from the generator. Read and
// Print take wall time, processor time and page faults around the call alone. FileSize both
// measures a file and rewinds it, and the steps in main rely on that rewind.
double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Leaves the file at its start, so the same call prepares it for reading. It moves the position,
// so it must not be called in the middle of a read or write.
long FileSize(FILE* file) {
  fseek(file, 0, SEEK_END);
  long size = ftell(file);
  rewind(file);
  return size;
}

// Gates of alternating kinds over basic events, then the events with their probabilities.
void Generate(FILE* out, long targetBytes) {
  fprintf(out, "<?xml version=\"1.0\"?>\n<!DOCTYPE open-psa>\n<open-psa>\n");
  fprintf(out, "  <define-fault-tree name=\"FT\">\n");
  const char* kinds[] = {"or", "and", "atleast"};
  long gate = 0;
  // Gates fill three quarters of the target and events the rest: for 50 MB, gates are written up
  // to 37.5 MB. The size is tested before an element is begun, so the file ends slightly above the
  // target.
  while (ftell(out) < targetBytes * 3 / 4) {
    ++gate;
    // The remainder picks the kind: gate 1 is "and", gate 2 "atleast", gate 3 "or". Remainder 2 is
    // also what adds the min attribute below, so the two must stay in step with the kinds array.
    const char* kind = kinds[gate % 3];
    fprintf(out, "    <define-gate name=\"G%07ld\" label=\"gate %ld of the tree\">\n", gate, gate);
    fprintf(out, "      <!-- generated gate -->\n");
    if (gate % 3 == 2) {
      fprintf(out, "      <%s min=\"2\">\n", kind);
    } else {
      fprintf(out, "      <%s>\n", kind);
    }
    // Children are numbered 2g and 2g + 1, always above the gate itself, so the references form no
    // cycle. The events are 3g to 3g + 2: gate 2 names gates 4 and 5 and events 6, 7 and 8.
    fprintf(out, "        <gate name=\"G%07ld\"/>\n", gate * 2);
    fprintf(out, "        <gate name=\"G%07ld\"/>\n", gate * 2 + 1);
    for (int k = 0; k < 3; ++k) fprintf(out, "        <basic-event name=\"E%07ld\"/>\n", gate * 3 + k);
    fprintf(out, "      </%s>\n    </define-gate>\n", kind);
  }
  fprintf(out, "  </define-fault-tree>\n  <model-data>\n");
  long event = 0;
  while (ftell(out) < targetBytes) {
    ++event;
    fprintf(out, "    <define-basic-event name=\"E%07ld\">\n", event);
    fprintf(out, "      <label>\n        basic event %ld\n      </label>\n", event);
    // The divisor runs from 1 to 97, so values vary between about 1.03e-5 and 1e-3: event 1 gets
    // 5e-4 and event 97 gets 1e-3.
    fprintf(out, "      <float value=\"%g\"/>\n    </define-basic-event>\n", 1.0e-3 / (1 + event % 97));
  }
  fprintf(out, "  </model-data>\n</open-psa>\n");
}

// Processor time and first touches of memory of a step: steadier than the wall clock on a busy
// machine, and the page faults show the footprint of the tree being built.
struct Usage {
  double cpuSeconds = 0;
  long pageFaults = 0;
};

// Adds user and system time, and minor and major faults. These are totals since the process began,
// so only the difference of two readings describes a step; Since takes that difference.
Usage Now() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  Usage now;
  now.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                   (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1.0e6;
  now.pageFaults = usage.ru_minflt + usage.ru_majflt;
  return now;
}

Usage Since(const Usage& start) {
  Usage now = Now();
  now.cpuSeconds -= start.cpuSeconds;
  now.pageFaults -= start.pageFaults;
  return now;
}

// Parses from the file's current position, so the caller rewinds first. The time and usage are
// filled in even when the parse fails and false is returned.
bool Read(QUILXMLDocument* document, FILE* file, double& seconds, Usage& usage) {
  QUILXMLParser parser;
  Usage before = Now();
  auto start = std::chrono::steady_clock::now();
  int result = parser.ParseFile(document, file);
  seconds = Seconds(start);
  usage = Since(before);
  return result == 0;
}

// The stream object is gone when this returns, but main goes on using the FILE, which it closes
// itself at the end.
double Print(QUILXMLDocument* document, FILE* file, Usage& usage) {
  QUILFileStream stream(false, file);
  QUILXMLPrinter printer;
  Usage before = Now();
  auto start = std::chrono::steady_clock::now();
  printer.PrintDocument(document, &stream);
  double seconds = Seconds(start);
  usage = Since(before);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  // The argument is in millions of bytes: 5 asks for about 5 MB.
  long targetBytes = argc > 1 ? atol(argv[1]) * 1000000L : 50000000L;
  FILE* source = tmpfile();
  FILE* printed = tmpfile();
  FILE* reprinted = tmpfile();
  if (!source || !printed || !reprinted) {
    fprintf(stderr, "cannot create temporary files\n");
    return 1;
  }
  Generate(source, targetBytes);
  long size = FileSize(source);
  double mb = size / 1.0e6;

  QUILXMLDocument* document = new QUILXMLDocument();
  double readSeconds = 0;
  Usage readUsage, printUsage, rereadUsage, reprintUsage;
  if (!Read(document, source, readSeconds, readUsage)) {
    fprintf(stderr, "generated document does not read\n");
    return 1;
  }
  double printSeconds = Print(document, printed, printUsage);
  // Needed for the reread as well as for the report: its rewind puts the printed text back at its
  // start for the second Read.
  long printedSize = FileSize(printed);
  auto start = std::chrono::steady_clock::now();
  delete document;
  double deleteSeconds = Seconds(start);

  QUILXMLDocument* again = new QUILXMLDocument();
  double rereadSeconds = 0;
  if (!Read(again, printed, rereadSeconds, rereadUsage)) {
    fprintf(stderr, "printed document does not read\n");
    return 1;
  }
  Print(again, reprinted, reprintUsage);
  delete again;
  // Texts of different sizes are unequal at once and skip the loop below. The call also rewinds
  // the second text, while the first needs its own rewind after having been parsed.
  bool same = printedSize == FileSize(reprinted);
  rewind(printed);
  // Ends at the first difference or when both files reach their end together, since EOF equals EOF
  // and leaves same true.
  for (int a = 0, b = 0; same && a != EOF; ) {
    a = fgetc(printed);
    b = fgetc(reprinted);
    same = a == b;
  }

  // Megabytes are decimal here. The first read's rate uses the size of the source, while the print
  // and reread rates use the printed size, because that is the text they handle.
  printf("document %.1f MB, printed %.1f MB\n", mb, printedSize / 1.0e6);
  printf("read    %.3f s  %.1f MB/s  (cpu %.3f s, %ld page faults)\n", readSeconds,
         mb / readSeconds, readUsage.cpuSeconds, readUsage.pageFaults);
  printf("print   %.3f s  %.1f MB/s  (cpu %.3f s)\n", printSeconds,
         printedSize / 1.0e6 / printSeconds, printUsage.cpuSeconds);
  printf("delete  %.3f s\n", deleteSeconds);
  printf("reread  %.3f s  %.1f MB/s  (cpu %.3f s, %ld page faults)\n", rereadSeconds,
         printedSize / 1.0e6 / rereadSeconds, rereadUsage.cpuSeconds, rereadUsage.pageFaults);
  printf("read, print, read again prints the same: %s\n", same ? "yes" : "NO");
  fclose(source);
  fclose(printed);
  fclose(reprinted);
  return same ? 0 : 1;
}
