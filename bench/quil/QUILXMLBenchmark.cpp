// Benchmark of the QUIL XML reader and printer on a generated Open-PSA fault tree of about 50 MB:
// read, print, read the printed text again and check that it prints the same.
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

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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
  while (ftell(out) < targetBytes * 3 / 4) {
    ++gate;
    const char* kind = kinds[gate % 3];
    fprintf(out, "    <define-gate name=\"G%07ld\" label=\"gate %ld of the tree\">\n", gate, gate);
    fprintf(out, "      <!-- generated gate -->\n");
    if (gate % 3 == 2) {
      fprintf(out, "      <%s min=\"2\">\n", kind);
    } else {
      fprintf(out, "      <%s>\n", kind);
    }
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
    fprintf(out, "      <float value=\"%g\"/>\n    </define-basic-event>\n", 1.0e-3 / (1 + event % 97));
  }
  fprintf(out, "  </model-data>\n</open-psa>\n");
}

bool Read(QUILXMLDocument* document, FILE* file, double& seconds) {
  QUILXMLParser parser;
  auto start = std::chrono::steady_clock::now();
  int result = parser.ParseFile(document, file);
  seconds = Seconds(start);
  return result == 0;
}

double Print(QUILXMLDocument* document, FILE* file) {
  QUILFileStream stream(false, file);
  QUILXMLPrinter printer;
  auto start = std::chrono::steady_clock::now();
  printer.PrintDocument(document, &stream);
  return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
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
  if (!Read(document, source, readSeconds)) {
    fprintf(stderr, "generated document does not read\n");
    return 1;
  }
  double printSeconds = Print(document, printed);
  long printedSize = FileSize(printed);
  auto start = std::chrono::steady_clock::now();
  delete document;
  double deleteSeconds = Seconds(start);

  QUILXMLDocument* again = new QUILXMLDocument();
  double rereadSeconds = 0;
  if (!Read(again, printed, rereadSeconds)) {
    fprintf(stderr, "printed document does not read\n");
    return 1;
  }
  Print(again, reprinted);
  delete again;
  bool same = printedSize == FileSize(reprinted);
  rewind(printed);
  for (int a = 0, b = 0; same && a != EOF; ) {
    a = fgetc(printed);
    b = fgetc(reprinted);
    same = a == b;
  }

  printf("document %.1f MB, printed %.1f MB\n", mb, printedSize / 1.0e6);
  printf("read    %.3f s  %.1f MB/s\n", readSeconds, mb / readSeconds);
  printf("print   %.3f s  %.1f MB/s\n", printSeconds, printedSize / 1.0e6 / printSeconds);
  printf("delete  %.3f s\n", deleteSeconds);
  printf("reread  %.3f s  %.1f MB/s\n", rereadSeconds, printedSize / 1.0e6 / rereadSeconds);
  printf("read, print, read again prints the same: %s\n", same ? "yes" : "NO");
  fclose(source);
  fclose(printed);
  fclose(reprinted);
  return same ? 0 : 1;
}
