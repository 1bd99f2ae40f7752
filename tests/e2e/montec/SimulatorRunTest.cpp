// End-to-end runs of simulators built on the stand-in runtime: command line, output format and
// closed-form results within their confidence intervals.
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
struct Outcome
{
  int status = -1;
  std::string out;
};

Outcome RunSimulator(const std::string& name, const std::string& arguments)
{
  Outcome run;
  const std::string command = std::string(MONTEC_SIM_DIR) + "/" + name + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return run;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The fields of the results line "observer TAB indicator TAB statistic ...".
std::vector<std::string> FindLine(const std::string& out, const std::string& prefix)
{
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line))
    if (line.compare(0, prefix.size(), prefix) == 0)
    {
      std::vector<std::string> fields;
      std::istringstream in(line);
      std::string field;
      while (std::getline(in, field, '\t'))
        fields.push_back(field);
      return fields;
    }
  return {};
}
} // namespace

TEST(MontecSimulator, HeaderLinesAndStatistics)
{
  const Outcome run = RunSimulator("handmade", "-n 2000 -t 1000 -s 3");
  ASSERT_EQ(0, run.status) << run.out;
  EXPECT_EQ(0u, run.out.find("# model: handmade\n# file: handmade.xml\n# generator: 1.4.0\n"
                             "# histories: 2000\n# mission-time: 1000\n# seed: 3\n# firings: "))
    << run.out;
  EXPECT_EQ(4u, FindLine(run.out, "down\thas-value-true\tmean\t").size()) << run.out;
  EXPECT_EQ(4u, FindLine(run.out, "down\thas-value-true\tstandard-deviation\t").size());
  EXPECT_EQ(6u, FindLine(run.out, "down\thas-value-true\tconfidence\t0.999\t").size());
  EXPECT_EQ(6u, FindLine(run.out, "down\thas-value-true\tbin\t0\t").size());
}

// Two components failing at rate 1e-3 in series: down at t = 1000 with probability 1 - e^-2.
TEST(MontecSimulator, SeriesSystemHitsItsClosedForm)
{
  const Outcome run = RunSimulator("handmade", "-n 20000 -t 1000 -s 1");
  ASSERT_EQ(0, run.status) << run.out;
  const std::vector<std::string> ci = FindLine(run.out, "down\thas-value-true\tconfidence\t");
  ASSERT_EQ(6u, ci.size()) << run.out;
  const double expected = 1.0 - std::exp(-2.0);
  EXPECT_LE(std::atof(ci[4].c_str()), expected) << run.out;
  EXPECT_GE(std::atof(ci[5].c_str()), expected) << run.out;
}

TEST(MontecSimulator, SameSeedSameResults)
{
  const Outcome a = RunSimulator("handmade", "-n 500 -s 11");
  const Outcome b = RunSimulator("handmade", "-n 500 -s 11");
  const Outcome c = RunSimulator("handmade", "-n 500 -s 12");
  ASSERT_EQ(0, a.status);
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out, c.out);
}

TEST(MontecSimulator, BadCommandLinesGiveOneErrorLine)
{
  const struct
  {
    const char* arguments;
    const char* message;
  } cases[] = {
    {"-x", "Error: unknown option \"-x\".\n"},
    {"-n", "Error: missing value after the option \"-n\".\n"},
    {"-n 0", "Error: wrong value \"0\" of the option \"-n\".\n"},
    {"-n 12abc", "Error: wrong value \"12abc\" of the option \"-n\".\n"},
    {"-t -1", "Error: wrong value \"-1\" of the option \"-t\".\n"},
    {"-t inf", "Error: wrong value \"inf\" of the option \"-t\".\n"},
    {"-s -4", "Error: wrong value \"-4\" of the option \"-s\".\n"},
    {"model.xml", "Error: unknown option \"model.xml\".\n"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.arguments);
    const Outcome run = RunSimulator("handmade", c.arguments);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(c.message, run.out);
  }
}

// -h and --help print the options with their defaults and run nothing, wherever they stand.
TEST(MontecSimulator, HelpPrintsTheUsage)
{
  const std::string program = std::string(MONTEC_SIM_DIR) + "/handmade";
  const std::string usage =
    "Usage: " + program + " [-n histories] [-t mission-time] [-s seed]\n"
    "Simulates histories of the model and prints the statistics of its indicators.\n"
    "  -n <histories>     number of histories, 1 to 2147483647 (default 10000)\n"
    "  -t <mission-time>  mission time of each history, 0 or more (default 1000)\n"
    "  -s <seed>          seed of the random numbers, 0 to 4294967295 (default 1)\n"
    "  -h, --help         this help\n";
  for (const char* arguments : {"-h", "--help", "-n 5 -h -x"})
  {
    SCOPED_TRACE(arguments);
    const Outcome run = RunSimulator("handmade", arguments);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(usage, run.out);
  }
}

namespace
{
// The confidence interval of an observer's "down" indicator contains the value.
void ExpectWithin(const std::string& out, const std::string& observer, double expected)
{
  const std::vector<std::string> ci = FindLine(out, observer + "\tdown\tconfidence\t0.999\t");
  ASSERT_EQ(6u, ci.size()) << observer << "\n" << out;
  EXPECT_LE(std::atof(ci[4].c_str()), expected) << observer << "\n" << out;
  EXPECT_GE(std::atof(ci[5].c_str()), expected) << observer << "\n" << out;
}
} // namespace

// Components failing at rate 1e-3, observed at t = 1000, with and without the optimiser.
TEST(MontecSimulator, GeneratedSystemsHitTheirClosedForms)
{
  const double p = 1.0 - std::exp(-1.0);
  for (const char* simulator : {"systems", "systems_optimized"})
  {
    SCOPED_TRACE(simulator);
    const Outcome run = RunSimulator(simulator, "-n 20000 -t 1000 -s 1");
    ASSERT_EQ(0, run.status) << run.out;
    ExpectWithin(run.out, "series_down", 1.0 - std::exp(-2.0));
    ExpectWithin(run.out, "parallel_down", p * p);
    ExpectWithin(run.out, "voting_down", 3 * p * p - 2 * p * p * p);
    ExpectWithin(run.out, "flow_down", p * p);
    // x := y; y := x reads the state before the firing: the values are exchanged.
    EXPECT_EQ(4u, FindLine(run.out, "swapped\tdown\tmean\t1").size()) << run.out;
  }
}

TEST(MontecSimulator, OptimizedAssertionGivesTheSameEstimates)
{
  const Outcome plain = RunSimulator("systems", "-n 3000 -t 1000 -s 5");
  const Outcome optimized = RunSimulator("systems_optimized", "-n 3000 -t 1000 -s 5");
  ASSERT_EQ(0, plain.status);
  const std::size_t body = plain.out.find("\n# firings");
  EXPECT_EQ(plain.out.substr(body), optimized.out.substr(optimized.out.find("\n# firings")));
}

// The demo's model: the plant is rarely lost, and the first failure does not lose it.
TEST(MontecSimulator, PumpsPlantIsRarelyLost)
{
  const Outcome run = RunSimulator("pumps", "-n 2000 -t 1000 -s 1");
  ASSERT_EQ(0, run.status) << run.out;
  const std::vector<std::string> mean = FindLine(run.out, "lost\thas-value-true\tmean\t");
  ASSERT_EQ(4u, mean.size()) << run.out;
  EXPECT_LT(std::atof(mean[3].c_str()), 0.01) << run.out;
}

// Names holding "*/", "/*", backslashes, a line feed and non-ASCII bytes reach the generated code
// only as escaped literals and neutralised comments, and come back unchanged.
TEST(MontecSimulator, ModelTextsComeBackByteForByte)
{
  const Outcome run = RunSimulator("injection", "-n 1000 -t 10 -s 1");
  ASSERT_EQ(0, run.status) << run.out;
  EXPECT_EQ(0u, run.out.find("# model: m */ int x = 1; /* \\\n\xc3\xa9\\\n# file: ")) << run.out;
  // The event fires at rate 0.5 before t = 10 with probability 1 - e^-5.
  const std::vector<std::string> off = FindLine(run.out, "is off\\\toff\\\tmean\t");
  ASSERT_EQ(4u, off.size()) << run.out;
  EXPECT_NEAR(1.0 - std::exp(-5.0), std::atof(off[3].c_str()), 0.01);
  EXPECT_EQ(off[3], FindLine(run.out, "which\\\tv\\\tmean\t")[3]);
}

// Every simulation ends: at the mission time, or with an error when immediate transitions keep
// firing at one date (events without delay whose transitions stay enabled).
TEST(MontecSimulator, SimulationsAlwaysEnd)
{
  const std::string endless =
    "Error: immediate transitions still fire after 100000 immediate firings at the date 0 of "
    "history 1.\n";
  const struct
  {
    const char* simulator;
    int status;
    const char* out; // the whole output when not null
  } cases[] = {
    {"opt_cycle", 0, nullptr},
    {"no_observers", 1, endless.c_str()},
    {"names", 1, endless.c_str()},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.simulator);
    const Outcome run = RunSimulator(c.simulator, "-n 50 -t 100 -s 2");
    EXPECT_EQ(c.status, run.status) << run.out;
    if (c.out)
      EXPECT_EQ(c.out, run.out);
    else
      EXPECT_EQ(0u, run.out.find("# model: OptCycle\n")) << run.out;
  }
}
