// montec_fuzz: runs the montec program on random mutations of the GTS fixtures of the test data
// (with the pumps configuration fixtures now and then) for a given number of seconds, each run a
// process of its own with a time limit; meant for a sanitizer build. A run fails when montec
// ends by a signal, a sanitizer report or the time limit, or exits with a status other than 0
// or 1. Failing inputs are kept as montec-fuzz-failure-<n>.xml in the working folder.
// Usage: montec_fuzz [seconds] [seed]
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Fragments that mutations splice in: the GTS vocabulary, values at the edges of their ranges,
// and the characters that generated C++ must never receive raw.
const char* const kWords[] = {
  "<define-variable name=\"v\" type=\"Boolean\">", "<attribute name=\"init\">",
  "<attribute name=\"reset\">", "<attribute name=\"delay\">", "<attribute name=\"policy\">",
  "<attribute name=\"expectation\">", "</attribute>", "<define-event name=\"e\">",
  "</define-event>", "<define-observer name=\"o\" type=\"event\">", "<event name=\"e\"/>",
  "<variable name=\"v\"/>", "<parameter name=\"p\"/>", "<Boolean value=\"true\"/>",
  "<Integer value=\"2147483648\"/>", "<Real value=\"1e999\"/>", "<Real value=\"nan\"/>",
  "<Symbol value=\"*/\"/>", "<String value=\"MEMORY\"/>", "<String value=\"0 ); } (\"/>",
  "<exponential>", "</exponential>", "<Weibull>", "<uniform>", "<constant>", "<Dirac>",
  "<curve><point><Real value=\"1\"/></point></curve>", "<neg>", "<min>", "<count>", "<ite>",
  "<fixpoint>", "</fixpoint>", "<block>", "</block>", "<assignment>", "</assignment>",
  "<conditional-assignment>", "<skip/>", "<transition>", "</transition>", "<assertion>",
  "</assertion>", "<procedure name=\"p0\"/>", "\"", "\\", "*/", "/*", "\n", "<", ">", "/>",
  "&#0;"};

std::string ReadText(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Mutate(const std::string& source, std::mt19937_64& random)
{
  std::string text = source;
  const int steps = 1 + static_cast<int>(random() % 4);
  for (int step = 0; step < steps; ++step)
  {
    const size_t size = text.size();
    const size_t at = size == 0 ? 0 : random() % size;
    switch (random() % 6)
    {
    case 0:
      if (size > 0)
        text[at] = static_cast<char>(random() % 256);
      break;
    case 1:
      if (size > 0)
        text.erase(at, 1 + random() % 32);
      break;
    case 2:
    case 3:
      text.insert(at, kWords[random() % (sizeof kWords / sizeof kWords[0])]);
      break;
    case 4:
      if (size > 0)
        text.insert(random() % text.size(), text.substr(at, 1 + random() % 128));
      break;
    default:
      text.resize(at);
      break;
    }
  }
  return text;
}

// The sanitizers' own exit status, told apart from montec's statuses.
constexpr int kSanitizerStatus = 86;
constexpr int kTimeoutStatus = 124;
} // namespace

int main(int argc, char** argv)
{
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
  const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 12345;
  std::vector<std::string> models;
  std::vector<std::string> configurations;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(MONTEC_FIXTURES))
  {
    if (!entry.is_regular_file() || entry.path().extension() != ".xml")
      continue;
    const std::string text = ReadText(entry.path());
    if (text.find("<orvane>") != std::string::npos)
      models.push_back(text);
    else if (text.find("<ov3ccp") != std::string::npos)
      configurations.push_back(text);
  }
  if (models.empty())
  {
    std::fprintf(stderr, "no GTS fixture in %s\n", MONTEC_FIXTURES);
    return 1;
  }
  setenv("ASAN_OPTIONS", "detect_leaks=1:exitcode=86", 1);
  setenv("UBSAN_OPTIONS", "halt_on_error=1:exitcode=86", 1);
  std::filesystem::create_directories("montec-fuzz-out");
  std::mt19937_64 random(seed);
  const auto start = std::chrono::steady_clock::now();
  long runs = 0;
  int failures = 0;
  int generated = 0;
  while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
         seconds)
  {
    const std::string& model = models[random() % models.size()];
    std::ofstream("montec-fuzz.xml", std::ios::binary)
      << (random() % 8 == 0 ? model : Mutate(model, random));
    std::string command = "timeout 20 '" MONTEC_EXE "' -o montec-fuzz-out";
    if (random() % 2 == 0)
      command += " -O assertion";
    if (!configurations.empty() && random() % 3 == 0)
    {
      std::ofstream("montec-fuzz-config.xml", std::ios::binary)
        << Mutate(configurations[random() % configurations.size()], random);
      command += " -c montec-fuzz-config.xml";
    }
    command += " montec-fuzz.xml > montec-fuzz.log 2>&1";
    const int raw = std::system(command.c_str());
    ++runs;
    std::string problem;
    if (!WIFEXITED(raw))
      problem = "ended by a signal";
    else if (WEXITSTATUS(raw) == kSanitizerStatus)
      problem = "sanitizer report";
    else if (WEXITSTATUS(raw) == kTimeoutStatus)
      problem = "time limit";
    else if (WEXITSTATUS(raw) > 1)
      problem = "exit status " + std::to_string(WEXITSTATUS(raw));
    else if (WEXITSTATUS(raw) == 0)
      ++generated;
    if (!problem.empty())
    {
      const std::string kept = "montec-fuzz-failure-" + std::to_string(++failures) + ".xml";
      std::filesystem::copy_file("montec-fuzz.xml", kept,
                                 std::filesystem::copy_options::overwrite_existing);
      std::printf("run %ld: %s (input kept as %s)\n", runs, problem.c_str(), kept.c_str());
      std::fflush(stdout);
    }
  }
  std::printf("%ld runs, %d generated, %d failures\n", runs, generated, failures);
  return failures == 0 ? 0 : 1;
}
