// pathgen_fuzz: feeds random mutations of the configuration fixtures to pathgen's configuration
// reader and echoes what it read, in-process, for a given number of seconds; meant to run
// under the sanitizers. Messages go to a scratch log file.
// Usage: pathgen_fuzz [seconds] [seed]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/FuzzText.h"
#include "pathgen/PATHGENCalculationData.h"
#include "pathgen/PATHGENConfiguration.h"
#include "pathgen/PATHGENMessenger.h"
#include "utility/UTFileStream.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"

namespace {

// Fragments that mutations splice in: the configuration's own words and XML punctuation.
const char* const kWords[] = {
    "<", ">", "/>", "</", "\"", "=", "<!--", "-->", "&amp;", "\n", "<calculation>",
    "</calculation>", "<property>", "</property>", "<target observer=\"o\" value=\"1\"/>",
    "<constraint type=\"max-length\" value=\"-7\"/>", "<constraint type=\"never\" observer=\"o\" value=\"x\"/>",
    "<sequences number=\"99999999999\" propagate=\"true\" propagation-number=\"-1\"/>",
    "<filter event=\"true\">", "</filter>", "<event name=\"e\"/>", "<event/>",
    "<prefix type=\"sequence\">", "<prefix type=\"script\"><script file=\"s\"/></prefix>",
    "</prefix>", "<results type=\"SIMU\" file=\"/nonexistent/r\"/>", "type=\"XML\"", "%1",
    "\\\\", "\\n", "<?xml version=\"1.0\"?>"};

}  // namespace

// Loops until the time is up: picks a fixture, mutates it, writes it to a scratch file, has the
// configuration reader load it and prints the calculations that were read. The fixtures are read
// once into memory, and a mutation works from one of them, not from the previous mutant.
int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  // A given seed repeats the same stream of random numbers. The order of directory_iterator is
  // unspecified, so the fixture that an index picks may still differ between file systems.
  std::mt19937_64 random(seed);
  std::vector<std::string> seeds;
  // The macro must be a string literal, since it is joined to "/e2e" at compile time. Subfolders
  // are not entered, and files without the expected root tag are passed over.
  for (const auto& entry : std::filesystem::directory_iterator(PATHGEN_FIXTURES "/e2e")) {
    std::string text = fuzztext::ReadFile(entry.path().string());
    if (text.find("<ov3seqgen>") != std::string::npos) seeds.push_back(text);
  }
  // Besides telling the user, this protects the loop below, where the random number is taken
  // modulo the number of seeds.
  if (seeds.empty()) {
    std::printf("no configuration fixture found\n");
    return 1;
  }
  std::string folder = std::filesystem::temp_directory_path().string();
  std::string input = folder + "/pathgen_fuzz_config.xml";
  std::string log = folder + "/pathgen_fuzz.log";
  std::string echo = folder + "/pathgen_fuzz_echo.txt";
  // The time is checked between runs, so a run that has begun is finished even if it passes the
  // limit.
  auto stop = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long runs = 0;
  long loaded = 0;
  std::freopen("/dev/null", "w", stderr);
  while (std::chrono::steady_clock::now() < stop) {
    std::string text = fuzztext::Mutate(seeds[random() % seeds.size()], random, kWords);
    std::ofstream(input, std::ios::binary) << text;
    // The messenger is set up and torn down around each input. The inner block makes the
    // configuration and the echo stream go out of scope while the messenger is still there.
    PATHGENMessenger::SetUp(UTString(log.c_str()));
    {
      PATHGENConfiguration configuration;
      // The status just feeds the counter. After a failed read the calculations that the
      // configuration holds are printed all the same, so half-read data is exercised too.
      if (configuration.LoadConfiguration(UTString(input.c_str())) == 0) ++loaded;
      UTFileStream out(false, UTString(echo.c_str()));
      for (UTListCell* cell = configuration.GetCalculations().GetNthCell(1); cell;
           cell = cell->GetNextCell()) {
        static_cast<PATHGENCalculationData*>(cell->GetItem())->Print(out);
      }
    }
    PATHGENMessenger::TearDown();
    ++runs;
  }
  std::printf("%ld runs, %ld configurations read without error\n", runs, loaded);
  std::filesystem::remove(input);
  std::filesystem::remove(log);
  std::filesystem::remove(echo);
  return 0;
}
