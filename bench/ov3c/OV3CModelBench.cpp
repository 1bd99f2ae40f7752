// Benchmark of the model builder: generates an Orvane source of about 10 MB in the temporary
// folder (thousands of top-level blocks with variables, events, transitions and assertions),
// parses and pre-passes it, builds the model and reports the builder's MB/s.
#include <cstdio>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/ov3c/OV3CBenchSource.h"
#include "ov3c/frontend/OV3AttributeFactory.h"
#include "ov3c/frontend/OV3CASTMemoryProcessor.h"
#include "ov3c/frontend/OV3CGrammarManager.h"
#include "ov3c/frontend/OV3CLoader.h"
#include "ov3c/frontend/OV3CMessenger.h"
#include "ov3c/frontend/OV3CModelGenerator.h"
#include "ov3c/frontend/OV3CPreLoader.h"
#include "ov3c/frontend/OV3ExpressionFactory.h"
#include "ov3c/frontend/OV3InstructionFactory.h"
#include "ov3c/frontend/OV3Model.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTString.h"

using ov3cbench::GenerateSource;
using ov3cbench::Seconds;

// Runs the front end once over a generated source and times three spans: parsing with the
// syntax-tree pass, model building, and release. One status variable links the steps, so a nonzero
// code from one makes the next be skipped while the report and the teardown still take place. The
// managers and factories are static, and the model is deleted before the factories are torn down.
int main() {
  std::string path = (std::filesystem::temp_directory_path() / "ov3c_model_bench.ov").string();
  long bytes = GenerateSource(path);
  // A negative size signals that the source could not be written. Leaving here is simple because
  // nothing has been set up yet.
  if (bytes < 0) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  double megabytes = static_cast<double>(bytes) / (1024.0 * 1024.0);

  OV3CMessenger::SetUp();
  OV3CGrammarManager::SetUp();
  UTList folders, opened, toParse;
  toParse.InsertItemLast(new UTString(path.c_str()));
  OV3CLoader* loader = OV3CGrammarManager::Get()->GetLoader();
  loader->SetListOfIncludeFolders(&folders);
  loader->SetListOfParsedFileNames(&opened);
  loader->SetListOfFileNames(&toParse);
  auto start = std::chrono::steady_clock::now();
  int result = loader->ParseInputFiles();
  OV3CASTMemoryProcessor processor;
  if (result == 0) result = processor.ProcessAST(*loader->GetASTFactory());
  double parse = Seconds(start);

  // The factories are set up after the parse time is taken and before the clock restarts, so their
  // cost falls in neither figure.
  OV3InstructionFactory::SetUp();
  OV3ExpressionFactory::SetUp();
  OV3AttributeFactory::SetUp();
  OV3Model* model = nullptr;
  start = std::chrono::steady_clock::now();
  if (result == 0) {
    OV3CModelGenerator generator;
    result = generator.GenerateOVModel(model, UTString());
  }
  double build = Seconds(start);
  // Zero stands for a model that was not built; a model with an empty block collection already
  // gives 1.
  int blocks = model ? model->GetBlocks()->GetItemNumber() + 1 : 0;

  start = std::chrono::steady_clock::now();
  // Release covers both the model and the three factories, so memory given back by either side is
  // in the same figure.
  delete model;
  OV3ExpressionFactory::TearDown();
  OV3InstructionFactory::TearDown();
  OV3AttributeFactory::TearDown();
  double release = Seconds(start);

  std::printf("source: %.1f MB, %d blocks, result %d\n", megabytes, blocks, result);
  // A megabyte is 1024 * 1024 bytes here: 10 MB parsed in 0.5 s prints 20.0 MB/s. The rates are
  // printed after a failure too, so read them together with the result code above.
  std::printf("parse and pre-pass: %.3f s  %.1f MB/s\n", parse, megabytes / parse);
  std::printf("model building:     %.3f s  %.1f MB/s\n", build, megabytes / build);
  std::printf("model release:      %.3f s\n", release);
  OV3CGrammarManager::TearDown();
  OV3CMessenger::TearDown();
  folders.DeleteItems(UTString::Free);
  opened.DeleteItems(UTString::Free);
  toParse.DeleteItems(UTString::Free);
  std::remove(path.c_str());
  return result == 0 ? 0 : 1;
}
