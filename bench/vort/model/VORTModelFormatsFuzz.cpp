// vort_model_formats_fuzz: feeds random mutations of the model fixtures to the native and the
// Open-PSA readers, and of the data-file fixtures to the table reader, in-process, for a given
// number of seconds, and writes every model read in both formats; meant to run under the
// sanitizers. Messages go to /dev/null.
// Usage: vort_model_formats_fuzz [seconds] [seed]
#include <stdio.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "quil/extensions/QUILException.h"
#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/XML/QUILXMLDocument.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTModelParser.h"
#include "vort/model/VORTModelPrinter.h"
#include "vort/script/VORTInterpreter.h"

namespace {

namespace fs = std::filesystem;

// Picks a fixture at random, damages it with a few edits, writes it to a temporary file and lets a
// reader parse it, then prints whatever model came out, until the time is up. The fragments in
// this table are spliced into the text by one kind of edit; they mix keywords, brackets, tags,
// entities and odd numbers of both formats, and any of them may land in a text of either format or
// in a table. Each input gets its own interpreter and model, so one input's state doesn't reach
// the next.
const char* const kWords[] = {
    "gate ", "basic-event ", "house-event ", "parameter ", "block ", "class ", "end", "embeds ",
    "clones ", "extends ", " as ", "CCF-group ", "MGL ", "beta-factor ", "[", "]", "(", ")", "{",
    "}", ",", ";", "=", "==", "and ", "or ", "not ", "atleast 2 ", "cardinality 1, 2 ", "if ",
    "then ", "else ", "switch ", "case ", "exponential(", "empirical-distribution(\"x\")",
    "\"\"\"", "\"", "/*", "*/", "//", "#pure-model\n", "a.b.", "1e+", "99999999999", "\xff",
    "<define-gate name=\"g\">", "</define-gate>", "<and>", "</and>", "<or>", "<not>", "<xor>",
    "<event name=\"a\"/>", "<float value=\"0.1\"/>", "<int value=\"x\"/>", "<label>", "</label>",
    "<define-CCF-group name=\"G\" model=\"MGL\">", "<members>", "<factors>", "<distribution>",
    "<factor level=\"2\">", "<define-component name=\"c\" role=\"private\">", "</define-component>",
    "&amp;", "&#x41;", "&#99999999;", "&", "<!-- c -->", "<![CDATA[x]]>", "<uniform>", "<ifThenElse>"};

// Read in binary so that the bytes arrive unchanged. A file that can't be opened gives an empty
// string, which the mutation accepts.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Works on its own copy, so the stored seed stays intact. One to eight edits are applied in turn,
// each to the result of the one before.
std::string Mutate(std::string text, std::mt19937_64& random) {
  int edits = 1 + static_cast<int>(random() % 8);
  for (int i = 0; i < edits; ++i) {
    // The position may equal the size, so that insertions can also append. Erasing there removes
    // nothing, but overwriting a byte needs the check in case 2.
    size_t at = text.empty() ? 0 : random() % (text.size() + 1);
    switch (random() % 5) {
      case 0: text.insert(at, kWords[random() % (sizeof kWords / sizeof kWords[0])]); break;
      case 1:
        if (!text.empty()) text.erase(at, 1 + random() % 16);
        break;
      case 2:
        if (at < text.size()) text[at] = static_cast<char>(random() % 256);
        break;
      case 3: {
        const char* open[] = {"(", "not ", "-", "<and>", "<not>"};
        std::string run;
        // Up to 1499 copies of a single opening piece, with nothing added to close them, which
        // takes a recursive reader deep.
        int depth = static_cast<int>(random() % 1500);
        const char* piece = open[random() % 5];
        for (int d = 0; d < depth; ++d) run += piece;
        text.insert(at, run);
        break;
      }
      default: {
        // A piece of the text copied elsewhere.
        size_t from = text.empty() ? 0 : random() % text.size();
        // substr returns a copy, cut short at the end of the text, so inserting into the same
        // string is sound.
        text.insert(at, text.substr(from, random() % 64));
        break;
      }
    }
  }
  return text;
}

// Called whatever the error count of the read, so the printers also meet models that were only
// partly filled.
void WriteBoth(VORTInterpreter& interpreter, VORTModel* model) {
  FILE* sink = std::fopen("/dev/null", "w");
  QUILFileStream* stream = new QUILFileStream(false, sink);
  unsigned errors = 0;
  interpreter.GetModelPrinter()->SetDepth(0);
  interpreter.GetModelPrinter()->PrintModel(&errors, model, stream);
  QUILXMLDocument* document = nullptr;
  interpreter.GetModelPrinter()->BuildOpenPSADocument(&errors, model, &document);
  interpreter.GetModelPrinter()->SetDepth(0);
  interpreter.GetModelPrinter()->PrintDocument(document, stream);
  delete document;
  delete stream;
  std::fclose(sink);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
  // The seed fixes the random sequence, but which fixture an index picks also depends on the order
  // in which the folder is listed, and the time limit decides how many inputs are reached.
  std::mt19937_64 random(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1);
  // Text and kind: 0 native, 1 Open-PSA, 2 data file.
  std::vector<std::pair<std::string, int>> seeds;
  for (const auto& entry : fs::directory_iterator(VORT_MODEL_FIXTURES)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".xml") seeds.push_back({ReadFile(entry.path()), 1});
    if (ext == ".sbe") seeds.push_back({ReadFile(entry.path()), 0});
  }
  for (const auto& entry : fs::directory_iterator(fs::path(VORT_MODEL_FIXTURES) / "tables"))
    seeds.push_back({ReadFile(entry.path()), 2});
  // This entry is added unconditionally, so the list is never empty and the remainder taken in the
  // loop has a divisor.
  seeds.push_back({ReadFile(VORT_MODEL_EXAMPLE), 0});
  std::string pattern = (fs::temp_directory_path() / "vort-fuzz-XXXXXX").string();
  if (mkdtemp(&pattern[0]) == nullptr) return 1;
  const fs::path input = fs::path(pattern) / "input";
  const fs::path table = fs::path(pattern) / "table.tsv";
  // For table seeds the model stays fixed and only the table is damaged; it is named twice, so the
  // same data serves both a distribution and a histogram.
  const std::string tableModel = std::string("basic-event e = empirical-distribution(\"") +
                                 table.string() + "\", step) + histogram(\"" + table.string() +
                                 "\");\n";
  // The readers' messages are not the point here.
  if (std::freopen("/dev/null", "w", stderr) == nullptr) return 1;
  // Checked only between inputs: one already started runs to its end, even past the limit.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long runs = 0;
  while (std::chrono::steady_clock::now() < end) {
    const auto& seed = seeds[random() % seeds.size()];
    const std::string text = Mutate(seed.first, random);
    if (seed.second == 2) {
      // The temporary stream is destroyed at the end of the statement, which flushes and closes
      // the file before a reader opens it.
      std::ofstream(table, std::ios::binary) << text;
      std::ofstream(input, std::ios::binary) << tableModel;
    } else {
      std::ofstream(input, std::ios::binary) << text;
    }
    // A QUILException counts as an ordinary outcome for a damaged input, and the loop goes on.
    // Anything else that ends the process also skips the removal of the folder, so the last input
    // stays on disk.
    try {
      VORTInterpreter interpreter;
      VORTModel* model = new VORTModel(false);
      unsigned errors = 0;
      if (seed.second == 1) {
        interpreter.GetModelParser()->ParseOpenPSAFile(&errors, input.c_str(), model);
      } else {
        FILE* file = std::fopen(input.c_str(), "r");
        interpreter.GetModelParser()->ParseTextFile(&errors, file, input.c_str(), model);
        std::fclose(file);
      }
      WriteBoth(interpreter, model);
      delete model;
    } catch (const QUILException&) {
    }
    ++runs;
  }
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
  // The count goes to standard output, which was not redirected, and includes inputs that ended in
  // an exception.
  std::printf("%ld inputs\n", runs);
  return 0;
}
