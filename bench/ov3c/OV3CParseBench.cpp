// Benchmark of the front end's syntax side: generates an Orvane source of about 10 MB in the
// temporary folder (blocks with variables, events, transitions and assertions), runs the
// include pre-pass, the parse with name building, and the syntax-tree pre-pass, and reports MB/s.
#include <cstdio>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/ov3c/OV3CBenchSource.h"
#include "ov3c/frontend/OV3CASTMemoryProcessor.h"
#include "ov3c/frontend/OV3CGrammarManager.h"
#include "ov3c/frontend/OV3CLoader.h"
#include "ov3c/frontend/OV3CPreLoader.h"
#include "ov3c/frontend/UTASTFactory.h"
#include "ov3c/frontend/UTASTNode.h"
#include "utility/UTFileStream.h"
#include "utility/UTList.h"
#include "utility/UTString.h"

using ov3cbench::GenerateSource;
using ov3cbench::Seconds;

// Takes a generated source through the include pre-pass, the parse and the syntax-tree pass,
// timing each one and then the release of the tree. The pre-loader and the loader both come from
// the grammar manager and work on lists owned by main. The folder list, the list of opened files
// and the list of files to parse are shared between them, so what the first leaves there is what
// the second starts from. A nonzero status skips the remaining passes, but the report is still
// printed.
int main() {
  std::string path = (std::filesystem::temp_directory_path() / "ov3c_syntax_bench.ov").string();
  long bytes = GenerateSource(path);
  if (bytes < 0) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  double megabytes = static_cast<double>(bytes) / (1024.0 * 1024.0);

  OV3CGrammarManager::SetUp();
  UTList folders, opened, toPreParse, toParse;
  OV3CPreLoader* pre = OV3CGrammarManager::Get()->GetPreLoader();
  pre->SetListOfIncludeFolders(&folders);
  pre->SetListOfPreParsedFileNames(&opened);
  pre->SetListOfFileNamesToPreParse(&toPreParse);
  pre->SetListOfFileNamesToParse(&toParse);
  // The source is queued twice: here for the pre-pass, and on the next line in the list that the
  // loader will read.
  pre->AddFileNameToPreParse(path.c_str());
  toParse.InsertItemLast(new UTString(path.c_str()));

  auto start = std::chrono::steady_clock::now();
  int result = pre->ParseInputFiles();
  double prePass = Seconds(start);

  OV3CLoader* loader = OV3CGrammarManager::Get()->GetLoader();
  loader->SetListOfIncludeFolders(&folders);
  loader->SetListOfParsedFileNames(&opened);
  loader->SetListOfFileNames(&toParse);
  start = std::chrono::steady_clock::now();
  if (result == 0) result = loader->ParseInputFiles();
  double parse = Seconds(start);

  // Nodes are counted by following the factory's chain, between two timed spans so that the walk
  // is in no figure. Counting before the syntax-tree pass gives the number the parse itself left
  // behind.
  long nodes = 0;
  for (UTASTNode* node = loader->GetASTFactory()->GetFirstNode(); node;
       node = node->GetNextInFactory())
    ++nodes;

  start = std::chrono::steady_clock::now();
  OV3CASTMemoryProcessor processor;
  if (result == 0) result = processor.ProcessAST(*loader->GetASTFactory());
  double astPass = Seconds(start);

  start = std::chrono::steady_clock::now();
  // This teardown is the timed release of the tree. The pointers pre and loader came from the
  // manager and must not be used afterwards, which is why the node count was taken earlier.
  OV3CGrammarManager::TearDown();
  double release = Seconds(start);

  std::printf("source: %.1f MB, %ld syntax-tree nodes, result %d\n", megabytes, nodes, result);
  std::printf("include pre-pass:  %.3f s  %.1f MB/s\n", prePass, megabytes / prePass);
  std::printf("parse and names:   %.3f s  %.1f MB/s\n", parse, megabytes / parse);
  std::printf("syntax-tree pass:  %.3f s\n", astPass);
  std::printf("tree release:      %.3f s\n", release);
  // The total adds the four timed spans; writing the source and counting the nodes are left out.
  std::printf("total:             %.3f s  %.1f MB/s\n", prePass + parse + astPass + release,
              megabytes / (prePass + parse + astPass + release));
  // The lists are emptied after the manager is gone, since its loaders were given their addresses.
  folders.DeleteItems(UTString::Free);
  opened.DeleteItems(UTString::Free);
  toPreParse.DeleteItems(UTString::Free);
  toParse.DeleteItems(UTString::Free);
  std::remove(path.c_str());
  return result == 0 ? 0 : 1;
}
