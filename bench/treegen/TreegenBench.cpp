// treegen_bench: the reachability graphs and the partition on generated models of n independent
// repairable components (a state variable and a flow variable each): the exploration and
// decoration of the whole model (2^n states), and the partition into n parts with its glue.
// Whole runs of the program (default route, partitioned, Open-PSA file written): n components
// with an observer each (--observers), and n non-repairable components under one observer, a
// series chain (--series) or a 2-out-of-n vote (--vote), whose glue tabulates 2^n tuples.
// Usage: treegen_bench [--no-repair] [--explore n...] [--partition n...] [--observers n...]
//                      [--series n...] [--vote n...]
// With --no-repair the components only fail (n 2^(n-1) edges instead of n 2^n).
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "gtscore/GTSModel.h"
#include "gtscore/GTSXMLReader.h"
#include "gtscore/GTSXMLReaderErrorMessenger.h"
#include "gtsengine/GTSAssertionOptimizer.h"
#include "gtsengine/GTSInterpretedMachine.h"
#include "treegen/TREEGENComposedModel.h"
#include "treegen/TREEGENKernel.h"
#include "treegen/TREEGENPartitionBuilder.h"
#include "treegen/TREEGENReachGraph.h"
#include "treegen/TREEGENReachGraphBuilder.h"
#include "utility/UTFileStream.h"
#include "utility/UTStreamWriter.h"

namespace {

bool g_repair = true;

enum Observers { NONE, EACH, SERIES, VOTE };
Observers g_observers = NONE;

std::string Failed(int i) { return "<variable name=\"f" + std::to_string(i) + "\"/>"; }

// One observer per component, or one over all of them.
std::string ObserverDefinitions(int n) {
  std::string xml;
  if (g_observers == EACH) {
    for (int i = 0; i < n; ++i) {
      xml += "<define-observer name=\"down" + std::to_string(i) + "\" type=\"Boolean\">" +
             Failed(i) + "</define-observer>\n";
    }
  } else if (g_observers == SERIES) {
    std::string any = Failed(0);
    for (int i = 1; i < n; ++i) any = "<or>" + any + Failed(i) + "</or>";
    xml += "<define-observer name=\"down\" type=\"Boolean\">" + any + "</define-observer>\n";
  } else if (g_observers == VOTE) {
    // At least two failed: the count of failed components, as an analyst writes a k-out-of-n.
    std::string all;
    for (int i = 0; i < n; ++i) all += Failed(i);
    xml += "<define-observer name=\"down\" type=\"Boolean\"><geq><count>" + all +
           "</count><Integer value=\"2\"/></geq></define-observer>\n";
  }
  return xml;
}

std::string Components(int n) {
  std::string xml = "<?xml version=\"1.0\"?>\n<orvane>\n<define-block name=\"C\">\n";
  for (int i = 0; i < n; ++i) {
    std::string k = std::to_string(i);
    xml += "<define-variable name=\"f" + k + "\" type=\"Boolean\"><attribute name=\"init\">"
           "<Boolean value=\"false\"/></attribute></define-variable>\n"
           "<define-variable name=\"o" + k + "\" type=\"Boolean\"><attribute name=\"reset\">"
           "<Boolean value=\"true\"/></attribute></define-variable>\n"
           "<define-event name=\"fail" + k + "\"><attribute name=\"delay\"><exponential>"
           "<Real value=\"0.001\"/></exponential></attribute></define-event>\n"
           "<define-event name=\"repair" + k + "\"><attribute name=\"delay\"><exponential>"
           "<Real value=\"0.1\"/></exponential></attribute></define-event>\n";
  }
  xml += ObserverDefinitions(n);
  xml += "<assertion>\n";
  for (int i = 0; i < n; ++i) {
    std::string k = std::to_string(i);
    xml += "<assignment><variable name=\"o" + k + "\"/><not><variable name=\"f" + k +
           "\"/></not></assignment>\n";
  }
  xml += "</assertion>\n";
  for (int i = 0; i < n; ++i) {
    std::string k = std::to_string(i);
    xml += "<transition><event name=\"fail" + k + "\"/><not><variable name=\"f" + k +
           "\"/></not><assignment><variable name=\"f" + k +
           "\"/><Boolean value=\"true\"/></assignment></transition>\n";
    if (!g_repair) continue;
    xml += "<transition><event name=\"repair" + k + "\"/><variable name=\"f" + k +
           "\"/><assignment><variable name=\"f" + k +
           "\"/><Boolean value=\"false\"/></assignment></transition>\n";
  }
  return xml + "</define-block>\n</orvane>\n";
}

GTSModel* Load(std::string const& xml) {
  std::filesystem::path path = std::filesystem::temp_directory_path() / "treegen_bench.xml";
  std::ofstream(path) << xml;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  UTFileStream out(false, stdout);
  UTStreamWriter writer(out);
  GTSXMLReaderErrorMessenger messenger(writer);
  GTSXMLReader reader(messenger);
  GTSModel* model = nullptr;
  int code = file ? reader.LoadGTSFile(*file, model) : 1;
  if (file) std::fclose(file);
  std::filesystem::remove(path);
  if (code != 0) {
    delete model;
    return nullptr;
  }
  return model;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void Explore(int n) {
  GTSModel* model = Load(Components(n));
  if (!model) return;
  auto start = std::chrono::steady_clock::now();
  // As the route without partitioning does: the assertion is optimised first.
  GTSAssertionOptimizer optimizer;
  optimizer.Optimize(*model);
  GTSInterpretedMachine* machine = nullptr;
  GTSInterpretedMachine::Create(model, machine, false);
  machine->Initialize();
  TREEGENReachGraphBuilder builder;
  TREEGENReachGraph* graph = nullptr;
  int code = builder.BuildReachGraph(*machine, graph);
  double explored = Seconds(start);
  if (code == 0) code = graph->Decorate(model->GetEventNumber());
  std::printf("explore n=%2d states=%8d edges=%9d explore=%.3fs explore+decorate=%.3fs "
              "peak=%ld KiB code=%d\n",
              n, graph ? graph->GetVertexNumber() : 0, graph ? graph->GetEdgeNumber() : 0,
              explored, Seconds(start), PeakKiB(), code);
  delete graph;
  delete machine;
  delete model;
}

void Partition(int n) {
  GTSModel* model = Load(Components(n));
  if (!model) return;
  auto start = std::chrono::steady_clock::now();
  TREEGENPartitionBuilder builder;
  TREEGENComposedModel* composed = nullptr;
  int code = builder.Partition(*model, composed);
  std::printf("partition n=%6d parts=%6d time=%.3fs peak=%ld KiB code=%d\n", n,
              composed ? composed->GetPartNumber() : 0, Seconds(start), PeakKiB(), code);
  delete composed;
  delete model;
}

// The whole program on the model, its messages to /dev/null.
void Program(int n) {
  std::filesystem::path model = std::filesystem::temp_directory_path() / "treegen_bench_model.xml";
  std::filesystem::path output = std::filesystem::temp_directory_path() / "treegen_bench_opsa.xml";
  std::ofstream(model) << Components(n);
  std::string modelName = model.string();
  std::string outputName = output.string();
  char program[] = "treegen";
  char option[] = "--print-xml";
  char* argv[] = {program, option, outputName.data(), modelName.data()};
  // The program's progress lines go to /dev/null; the figures to the saved standard output.
  std::fflush(stdout);
  int saved = dup(1);
  int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  close(null);
  auto start = std::chrono::steady_clock::now();
  TREEGENKernel::SetUp();
  int code = TREEGENKernel::Get()->Execute(4, argv);
  TREEGENKernel::TearDown();
  double seconds = Seconds(start);
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::printf("program n=%6d time=%.3fs peak=%ld KiB output=%ld bytes code=%d\n", n,
               seconds, PeakKiB(), static_cast<long>(std::filesystem::file_size(output)), code);
  std::filesystem::remove(model);
  std::filesystem::remove(output);
}

}  // namespace

int main(int argc, char** argv) {
  bool partition = false;
  bool program = false;
  bool any = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-repair") == 0) {
      g_repair = false;
    } else if (std::strcmp(argv[i], "--explore") == 0) {
      partition = false;
      program = false;
    } else if (std::strcmp(argv[i], "--observers") == 0 || std::strcmp(argv[i], "--series") == 0 ||
               std::strcmp(argv[i], "--vote") == 0) {
      program = true;
      g_repair = std::strcmp(argv[i], "--observers") == 0;
      g_observers = argv[i][2] == 'o' ? EACH : argv[i][2] == 's' ? SERIES : VOTE;
    } else if (std::strcmp(argv[i], "--partition") == 0) {
      partition = true;
      program = false;
    } else {
      any = true;
      int n = std::atoi(argv[i]);
      if (program) {
        Program(n);
      } else if (partition) {
        Partition(n);
      } else {
        Explore(n);
      }
    }
  }
  if (!any) {
    for (int n = 12; n <= 16; n += 2) Explore(n);
    Partition(1000);
    Partition(10000);
  }
  return 0;
}
