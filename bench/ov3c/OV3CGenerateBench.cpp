// Benchmark of flattening and GTS generation: an Orvane model whose main block holds n lines,
// each a class instance, two nested blocks and a synchronisation of the instance with a nested
// block; reports the time of each step for n and 10 n, to show how the steps grow.
#include <cstdio>
#include <cstdlib>

#include <chrono>
#include <filesystem>
#include <string>

#include "gtscore/GTSModel.h"
#include "gtscore/GTSTxtPrinter.h"
#include "ov3c/compiler/OV3CGTSModelGenerator.h"
#include "ov3c/compiler/OV3CModelFlattener.h"
#include "ov3c/frontend/OV3AttributeFactory.h"
#include "ov3c/frontend/OV3CASTMemoryProcessor.h"
#include "ov3c/frontend/OV3CGrammarManager.h"
#include "ov3c/frontend/OV3CLoader.h"
#include "ov3c/frontend/OV3CMessenger.h"
#include "ov3c/frontend/OV3CModelGenerator.h"
#include "ov3c/frontend/OV3ExpressionFactory.h"
#include "ov3c/frontend/OV3FlatModel.h"
#include "ov3c/frontend/OV3InstructionFactory.h"
#include "ov3c/frontend/OV3Model.h"
#include "utility/UTList.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"

namespace {

// Writes a synthetic source to the temporary folder and drives it through parsing, syntax-tree
// processing, model building, flattening, generation and printing. main calls Run, which has
// Generate write the source and then passes each step's output pointer to the next. A step that
// yields nothing leaves its pointer null, and the steps that depend on it are skipped. Printed
// text goes to a writer that just adds up lengths, so no file output weighs on the print time. The
// static factories and managers are set up and torn down within Run, so a second Run starts from
// fresh ones.
class CountingWriter : public UTTextWriter {
public:
  void Write(char const&) override { ++bytes; }
  void Write(UTString const& text) override { bytes += text.GetLength(); }
  long bytes = 0;
};

// If the file cannot be opened this returns with no message or status, and Run carries on with the
// path as it stands. The "wb" mode truncates, so the second, larger run replaces whatever the
// first one left.
void Generate(const std::string& path, int lines) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  std::fprintf(file,
               "domain Mode {WORKING, FAILED}\n"
               "parameter Real lambda = 1.0e-4;\n"
               "class Pump\n"
               "  Mode mode (init = WORKING);\n"
               "  Boolean out (reset = false);\n"
               "  parameter Real mu = 0.01;\n"
               "  event fail (delay = exponential(lambda));\n"
               "  event repair (delay = exponential(mu));\n"
               "  transition\n"
               "    fail: mode == WORKING -> mode := FAILED;\n"
               "    repair: mode == FAILED -> mode := WORKING;\n"
               "  assertion\n"
               "    out := mode == WORKING;\n"
               "end\n"
               "block System\n");
  for (int i = 0; i < lines; ++i) {
    // Each pass adds one block with its own number, Line0 to Line(lines-1), so block names stay
    // distinct. The instance overrides the class's mu of 0.01 with 0.02. The guard in Sub reads
    // owner.p.out, so a nested block depends on the instance beside it, and cc ties p.fail to
    // Sub.e, which gives the flattener references across blocks to resolve.
    std::fprintf(file,
                 "  block Line%d\n"
                 "    Pump p (mu = 0.02);\n"
                 "    block Sub\n"
                 "      Boolean x (init = false);\n"
                 "      event e (delay = exponential(0.1));\n"
                 "      transition\n"
                 "        e: not x and owner.p.out -> x := true;\n"
                 "    end\n"
                 "    event cc (delay = exponential(1.0e-5));\n"
                 "    transition\n"
                 "      cc: !p.fail & ?Sub.e;\n"
                 "  end\n",
                 i);
  }
  std::fprintf(file, "end\n");
  std::fclose(file);
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int Run(int lines) {
  std::string path = (std::filesystem::temp_directory_path() / "ov3c_generate_bench.ov").string();
  Generate(path, lines);
  // The messenger comes up before the grammar manager, which owns the loader, and the teardown at
  // the end runs these two in the opposite order.
  OV3CMessenger::SetUp();
  OV3CGrammarManager::SetUp();
  // The loader is given the addresses of these lists, so they have to outlive its use. Their items
  // are heap strings, freed at the end of Run.
  UTList folders, opened, toParse;
  toParse.InsertItemLast(new UTString(path.c_str()));
  OV3CLoader* loader = OV3CGrammarManager::Get()->GetLoader();
  loader->SetListOfIncludeFolders(&folders);
  loader->SetListOfParsedFileNames(&opened);
  loader->SetListOfFileNames(&toParse);
  // The read time runs from here through parsing, syntax-tree processing, the set-up of three
  // factories and the building of the model.
  auto start = std::chrono::steady_clock::now();
  int result = loader->ParseInputFiles();
  OV3CASTMemoryProcessor processor;
  if (result == 0) result = processor.ProcessAST(*loader->GetASTFactory());
  OV3InstructionFactory::SetUp();
  OV3ExpressionFactory::SetUp();
  OV3AttributeFactory::SetUp();
  OV3Model* model = nullptr;
  if (result == 0) {
    OV3CModelGenerator builder;
    // The name must match the outer block that Generate writes.
    result = builder.GenerateOVModel(model, UTString("System"));
  }
  double read = Seconds(start);

  OV3FlatModel* flat = nullptr;
  // The clock is restarted outside the test, so a skipped step reports a time near zero instead of
  // carrying over the previous one.
  start = std::chrono::steady_clock::now();
  if (result == 0 && model) {
    OV3CModelFlattener flattener;
    // No status is taken from this call: whether flat is still null decides if generation runs.
    flattener.Flatten(*model, flat);
  }
  double flatten = Seconds(start);

  GTSModel* gts = nullptr;
  start = std::chrono::steady_clock::now();
  if (flat) {
    OV3CGTSModelGenerator generator;
    result = generator.GenerateGTSModel(*flat, gts);
  }
  double generate = Seconds(start);

  CountingWriter writer;
  start = std::chrono::steady_clock::now();
  if (gts) {
    GTSTxtPrinter printer(false);
    printer.PrintGTSModel(*gts, writer);
  }
  double print = Seconds(start);

  // A line counts as three instances: its own block, the pump and Sub, so 1000 lines show as 3000.
  // The result printed is 0 or 1 according to whether a GTS model exists, not the code held in the
  // variable result.
  std::printf("%6d lines (%6d instances): read %.3f s, flatten %.3f s, generate %.3f s, "
              "print %.3f s; %d transitions, %ld bytes, result %d\n",
              lines, 3 * lines, read, flatten, generate, print,
              gts ? gts->GetTransitionNumber() : 0, writer.bytes, gts ? 0 : 1);
  // The models go first, newest to oldest, while the factories are still up. Deleting a null
  // pointer does nothing, so this also holds after a failed step.
  delete gts;
  delete flat;
  delete model;
  OV3ExpressionFactory::TearDown();
  OV3InstructionFactory::TearDown();
  OV3AttributeFactory::TearDown();
  OV3CGrammarManager::TearDown();
  OV3CMessenger::TearDown();
  folders.DeleteItems(UTString::Free);
  opened.DeleteItems(UTString::Free);
  toParse.DeleteItems(UTString::Free);
  std::remove(path.c_str());
  return gts ? 0 : 1;
}

}  // namespace

// With no argument or one argument there are two runs: "500" measures 500 lines, then 5000. A
// second argument, whatever its value, suppresses the larger run, as does a failure of the first.
// The exit status is that of the last run made.
int main(int argc, char** argv) {
  int lines = argc > 1 ? std::atoi(argv[1]) : 1000;
  int result = Run(lines);
  if (result == 0 && argc < 3) result = Run(10 * lines);
  return result;
}
