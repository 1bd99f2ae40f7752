// Benchmark of the XML reader and printer: generates a model-like XML file of about 50 MB in
// the temporary folder, reads it into a document, prints it back, and reports MB/s.
#include <cstdio>
#include <ctime>

#include <chrono>
#include <filesystem>
#include <string>

#include "utility/UTFileStream.h"
#include "utility/UTXMLDocument.h"
#include "utility/UTXMLTerm.h"

namespace {
// Drives the XML library through one round trip, with main running the phases in a fixed order on
// one document: write the input, load it, print it, then empty it. Each phase restarts the shared
// start time, and the read and print phases restart the processor clock too, so a figure covers
// only its own phase. Both rates divide by the size of the input file.
constexpr double kTargetBytes = 50.0 * 1024 * 1024;

// Components with attributes, nested elements, text and comments, as a GTS model would have.
long Generate(std::string const& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return -1;
  std::fputs("<?xml version=\"1.0\"?>\n<!DOCTYPE orvane>\n<orvane name=\"bench\">\n", file);
  long bytes = 0;
  // Only the bytes of components count towards the target, so the file exceeds it by the header,
  // the footer and at most one component.
  for (int i = 0; bytes < kTargetBytes; ++i) {
    // The rate cycles with i: 1e-05 for i = 0, 0.00097 for i = 96, then 1e-05 again for i = 97.
    bytes += std::fprintf(file,
                          "  <component name=\"c%d\" rate=\"%g\" kind=\"pump\">\n"
                          "    <!-- component %d -->\n"
                          "    <variable name=\"c%d.state\" type=\"Boolean\" init=\"true\"/>\n"
                          "    <transition event=\"c%d.fail\" guard=\"c%d.state == true\">\n"
                          "      c%d.state := false\n"
                          "    </transition>\n"
                          "  </component>\n",
                          i, 1e-5 * (i % 97 + 1), i, i, i, i, i);
  }
  std::fputs("</orvane>\n", file);
  std::fclose(file);
  // The size is read after fclose, since text still buffered would be missing from it.
  return static_cast<long>(std::filesystem::file_size(path));
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Processor time as well as wall time: the figure that a busy machine disturbs least.
double CpuSeconds(std::clock_t start) {
  // The cast keeps fractions: 250000 ticks at 1000000 per second give 0.25, where integer division
  // would give 0.
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}
}  // namespace

int main() {
  std::filesystem::path folder = std::filesystem::temp_directory_path();
  std::string input = (folder / "utility_xml_bench_input.xml").string();
  std::string output = (folder / "utility_xml_bench_output.xml").string();

  long size = Generate(input);
  // Catches the -1 that Generate returns when the file cannot be opened.
  if (size <= 0) {
    std::fprintf(stderr, "cannot write %s\n", input.c_str());
    return 1;
  }
  double megabytes = size / (1024.0 * 1024.0);

  UTXMLDocument document;
  FILE* file = std::fopen(input.c_str(), "r");
  auto start = std::chrono::steady_clock::now();
  std::clock_t cpuStart = std::clock();
  document.Load(file, false);
  double readSeconds = Seconds(start);
  double readCpu = CpuSeconds(cpuStart);
  std::fclose(file);
  // The result of Load is not examined, so finding the root element stands as the check that
  // reading worked.
  UTXMLTerm* root = document.FindRoot("orvane");
  if (root == nullptr) {
    std::fprintf(stderr, "the generated file was not read\n");
    return 1;
  }
  int components = root->GetNumberOfNodeChildren();

  UTFileStream stream(false, UTString(output.c_str()));
  start = std::chrono::steady_clock::now();
  cpuStart = std::clock();
  document.Print(stream, 2);
  double printSeconds = Seconds(start);
  double printCpu = CpuSeconds(cpuStart);

  // Only wall time is taken here; cpuStart still holds the start of printing.
  start = std::chrono::steady_clock::now();
  document.Reset();
  double freeSeconds = Seconds(start);

  std::printf("file: %.1f MB, %d components\n", megabytes, components);
  std::printf("read:  %.2f s, %.1f MB/s (processor %.2f s, %.1f MB/s)\n", readSeconds,
              megabytes / readSeconds, readCpu, megabytes / readCpu);
  std::printf("print: %.2f s, %.1f MB/s (processor %.2f s, %.1f MB/s)\n", printSeconds,
              megabytes / printSeconds, printCpu, megabytes / printCpu);
  std::printf("free:  %.2f s\n", freeSeconds);
  std::remove(input.c_str());
  std::remove(output.c_str());
  return 0;
}
