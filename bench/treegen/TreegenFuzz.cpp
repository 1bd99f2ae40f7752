// treegen_fuzz: runs the treegen program in-process on random mutations of the GTS fixtures of
// its tests, on a road drawn at random, for a given number of seconds; meant to run under the
// sanitizers. Progress lines go to /dev/null, outputs to scratch files.
// Usage: treegen_fuzz [seconds] [seed]
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/FuzzText.h"
#include "treegen/TREEGENKernel.h"

namespace {

// Fragments that mutations splice in: the GTS vocabulary and XML punctuation.
const char* const kWords[] = {
    "<", ">", "/>", "</", "\"", "=", "<!--", "-->", "&amp;", "\n", "<assertion/>", "<skip/>",
    "<transition>", "</transition>", "<event name=\"e\"/>", "<variable name=\"x\"/>",
    "<Boolean value=\"true\"/>", "<Integer value=\"-3\"/>", "<Real value=\"1e308\"/>",
    "<not>", "</not>", "<and>", "</and>", "<ite>", "</ite>", "<Dirac><Real value=\"0.0\"/></Dirac>",
    "<define-observer name=\"o\" type=\"Boolean\">", "</define-observer>",
    "<define-variable name=\"x\" type=\"Integer\">", "</define-variable>",
    "<assignment>", "</assignment>", "<count>", "</count>", "type=\"Symbol\""};

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  std::mt19937_64 random(seed);
  std::vector<std::string> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(TREEGEN_FIXTURES)) {
    // The counter explores 100,000 states: too slow a seed.
    if (entry.path().extension() != ".xml" || entry.path().filename() == "counter.xml") continue;
    seeds.push_back(fuzztext::ReadFile(entry.path().string()));
  }
  if (seeds.empty()) {
    std::printf("no GTS fixture found\n");
    return 1;
  }
  std::string folder = std::filesystem::temp_directory_path().string();
  std::string model = folder + "/treegen_fuzz_model.xml";
  std::string xml = folder + "/treegen_fuzz_out.xml";
  std::string text = folder + "/treegen_fuzz_out.txt";
  std::string log = folder + "/treegen_fuzz.log";
  const std::vector<std::vector<std::string>> roads = {
      {}, {"--no-part"}, {"-b"}, {"-b", "--no-part"}, {"--extended-boolean", "--no-prime-implicants"}};
  std::fflush(stdout);
  int saved = dup(1);
  int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  close(null);
  auto stop = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long runs = 0;
  long succeeded = 0;
  while (std::chrono::steady_clock::now() < stop) {
    std::ofstream(model, std::ios::binary)
        << fuzztext::Mutate(seeds[random() % seeds.size()], random, kWords);
    std::vector<std::string> words = {"treegen"};
    for (const std::string& word : roads[random() % roads.size()]) words.push_back(word);
    words.insert(words.end(), {"--print-xml", xml, "--print-txt", text, "--print-log", log, model});
    std::vector<char*> argv2;
    for (std::string& word : words) argv2.push_back(word.data());
    TREEGENKernel::SetUp();
    if (TREEGENKernel::Get()->Execute(static_cast<int>(argv2.size()), argv2.data()) == 0) {
      ++succeeded;
    }
    TREEGENKernel::TearDown();
    ++runs;
  }
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::printf("%ld runs, %ld compiled without error\n", runs, succeeded);
  for (const std::string& file : {model, xml, text, log}) std::filesystem::remove(file);
  return 0;
}
