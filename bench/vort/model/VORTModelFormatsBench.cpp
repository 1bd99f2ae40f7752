// vort_model_formats_bench: times the model readers and writers. A generated fault tree of n
// gates and n basic events is written in both formats and read back from each, for n and 10 n;
// then one script loads every public Open-PSA model found in the given folder.
// Usage: vort_model_formats_bench [n] [folder of public models]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/XML/QUILXMLDocument.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTModelParser.h"
#include "vort/model/VORTModelPrinter.h"
#include "vort/script/VORTInterpreter.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Measures wall-clock time for reading and writing one generated model in two formats, then for a
// script that loads many models. The generated text is parsed first, and the resulting model is
// printed in both formats; the XML written there is the input of the last read, so the steps of a
// size depend on their order. All files live in a temporary folder that is removed at the end.
double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Gate k combines gates 2k+1 and 2k+2 (when they exist) with basic event k: a tree of n gates
// over n basic events, with and and or alternating by level.
void WriteNative(const fs::path& path, int n) {
  std::ofstream out(path);
  for (int k = 0; k < n; ++k) {
    out << "gate g" << k << " = ";
    // The connective goes by the parity of k, so the two gates below a gate differ: g1 is an and,
    // g2 an or.
    const char* connective = (k % 2 == 0) ? " or " : " and ";
    out << "e" << k;
    // With n = 8, gate 3 has g7 but no g8 and is written "e3 and g7"; gates 4 to 7 consist of
    // their event alone.
    if (2 * k + 1 < n) out << connective << "g" << 2 * k + 1;
    if (2 * k + 2 < n) out << connective << "g" << 2 * k + 2;
    out << ";\n";
  }
  // The probabilities cycle through 0.001 .. 0.007.
  for (int k = 0; k < n; ++k) out << "basic-event e" << k << " = " << 1e-3 * (1 + k % 7) << ";\n";
}

void Time(int n, const fs::path& folder) {
  const fs::path native = folder / ("model" + std::to_string(n) + ".sbe");
  const fs::path xml = folder / ("model" + std::to_string(n) + ".xml");
  WriteNative(native, n);
  double readNative = 0;
  double writeNative = 0;
  double writeXML = 0;
  double readXML = 0;
  {
    VORTInterpreter interpreter;
    VORTModel* model = new VORTModel(false);
    unsigned errors = 0;
    FILE* file = std::fopen(native.c_str(), "r");
    auto start = Clock::now();
    // The file is opened before the clock starts, whereas the Open-PSA reader below takes a path,
    // so opening the file falls within its time.
    interpreter.GetModelParser()->ParseTextFile(&errors, file, native.c_str(), model);
    readNative = Seconds(start);
    std::fclose(file);
    if (errors != 0) std::fprintf(stderr, "native read failed\n");

    FILE* out = std::fopen((folder / "again.sbe").c_str(), "w");
    QUILFileStream* stream = new QUILFileStream(false, out);
    start = Clock::now();
    interpreter.GetModelPrinter()->PrintModel(&errors, model, stream);
    // Flushed before the clock is read, so that output still held in the stream is counted.
    stream->Flush();
    writeNative = Seconds(start);
    delete stream;
    std::fclose(out);

    out = std::fopen(xml.c_str(), "w");
    stream = new QUILFileStream(false, out);
    start = Clock::now();
    QUILXMLDocument* document = nullptr;
    interpreter.GetModelPrinter()->BuildOpenPSADocument(&errors, model, &document);
    interpreter.GetModelPrinter()->SetDepth(0);
    interpreter.GetModelPrinter()->PrintDocument(document, stream);
    // Building the document, printing it and freeing it all fall within the time for writing XML.
    delete document;
    stream->Flush();
    writeXML = Seconds(start);
    delete stream;
    std::fclose(out);
    delete model;
  }
  {
    // A second interpreter and an empty model, so that nothing from the first read carries over.
    VORTInterpreter interpreter;
    VORTModel* model = new VORTModel(false);
    unsigned errors = 0;
    auto start = Clock::now();
    interpreter.GetModelParser()->ParseOpenPSAFile(&errors, xml.c_str(), model);
    readXML = Seconds(start);
    if (errors != 0) std::fprintf(stderr, "Open-PSA read failed\n");
    delete model;
  }
  std::printf("%8d gates and basic events: read native %.3f s, read Open-PSA %.3f s, "
              "write native %.3f s, write Open-PSA %.3f s\n",
              n, readNative, readXML, writeNative, writeXML);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  const fs::path publicModels = argc > 2 ? fs::path(argv[2]) : fs::path(VORT_PUBLIC_MODELS);
  std::string pattern = (fs::temp_directory_path() / "vort-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer; afterwards
  // pattern holds the real folder name.
  if (mkdtemp(&pattern[0]) == nullptr) return 1;
  const fs::path folder = pattern;

  Time(n, folder);
  Time(10 * n, folder);

  std::vector<fs::path> models;
  std::error_code ignored;
  // With an error code passed in, a folder that can't be opened gives an empty iteration instead
  // of an exception, and the run goes on to report that no models were found.
  for (const char* sub : {"aralia", "small"})
    for (const auto& entry : fs::directory_iterator(publicModels / sub, ignored))
      if (entry.path().extension() == ".xml") models.push_back(entry.path());
  if (models.empty()) {
    std::printf("no public models in %s\n", publicModels.c_str());
  } else {
    const fs::path script = folder / "all.vs";
    std::ofstream out(script);
    for (const fs::path& model : models)
      out << "load model \"" << model.string() << "\" format = open-psa;\n";
    // Closed before the interpreter opens the script, or the last lines could still be in the
    // buffer.
    out.close();
    unsigned errors = 0;
    VORTInterpreter interpreter;
    auto start = Clock::now();
    interpreter.EvalScript(&errors, script.c_str());
    std::printf("one script loads %zu public models in %.3f s (%u errors)\n", models.size(),
                Seconds(start), errors);
  }
  fs::remove_all(folder, ignored);
  return 0;
}
