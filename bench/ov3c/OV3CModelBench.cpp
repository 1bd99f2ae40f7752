// Benchmark of the model builder: generates an Orvane source of about 10 MB in the temporary
// folder (thousands of top-level blocks with variables, events, transitions and assertions),
// parses and pre-passes it, builds the model and reports the builder's MB/s.
#include <cstdio>

#include <chrono>
#include <filesystem>
#include <string>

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

namespace {

constexpr double kTargetBytes = 10.0 * 1024 * 1024;

long Generate(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return -1;
  long bytes = std::fprintf(file, "domain Mode { WORKING, FAILED, REPAIR }\n"
                                  "parameter Real lambda = 1.0e-4;\n");
  for (int i = 0; bytes < kTargetBytes; ++i) {
    bytes += std::fprintf(
        file,
        "block Component%d\n"
        "  Mode mode (init = WORKING);\n"
        "  Boolean input, output (reset = false);\n"
        "  parameter Real mu%d = 0.01 * 2.5e-1;\n"
        "  event failure (delay = exponential(lambda));\n"
        "  event repair (delay = exponential(mu%d));\n"
        "  transition\n"
        "    failure: mode == WORKING and input -> mode := FAILED;\n"
        "    repair: mode == FAILED -> { mode := WORKING; }\n"
        "  assertion\n"
        "    output := if mode == WORKING then input else false;\n"
        "    switch { case mode == REPAIR: skip;\n"
        "             default: owner.flag%d := not (input or output); }\n"
        "    main.total := main.total + %d - 1;\n"
        "end\n",
        i, i, i, i, i);
  }
  std::fclose(file);
  return bytes;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  std::string path = (std::filesystem::temp_directory_path() / "ov3c_model_bench.ov").string();
  long bytes = Generate(path);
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
  int blocks = model ? model->GetBlocks()->GetItemNumber() + 1 : 0;

  start = std::chrono::steady_clock::now();
  delete model;
  OV3ExpressionFactory::TearDown();
  OV3InstructionFactory::TearDown();
  OV3AttributeFactory::TearDown();
  double release = Seconds(start);

  std::printf("source: %.1f MB, %d blocks, result %d\n", megabytes, blocks, result);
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
