// Benchmark of the generation: montec on n independent repairable components (2n transitions,
// one Boolean observer each), for each n given (default 10000 and 100000); prints the seconds.
//   montec_generate_bench [n ...]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/montec/RepairableModel.h"
#include "montec/MONTECKernel.h"

int main(int argc, char** argv)
{
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i)
    sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty())
    sizes = {10000, 100000};
  const std::string folder =
    (std::filesystem::temp_directory_path() / "montec_generate_bench").string();
  std::filesystem::create_directories(folder);
  for (int n : sizes)
  {
    const std::string model = folder + "/model.xml";
    if (!WriteRepairableModel(model, n, 1e-3, 1e-1))
      return 1;
    std::string words[] = {"montec", "-o", folder, model};
    char* args[] = {&words[0][0], &words[1][0], &words[2][0], &words[3][0]};
    const auto start = std::chrono::steady_clock::now();
    MONTECKernel::SetUp();
    const int result = MONTECKernel::Get()->Execute(4, args);
    MONTECKernel::TearDown();
    const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("components %d transitions %d result %d seconds %.3f\n", n, 2 * n, result,
                seconds);
  }
  return 0;
}
