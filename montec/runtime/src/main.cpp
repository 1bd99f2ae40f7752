// The simulator's entry: runs the generated model's histories on the stand-in runtime and prints
// the indicators' statistics.
//   <simulator> [-n histories] [-t mission-time] [-s seed] | -h | --help
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "LUMG65JQUMHPW/U4VQ1T37DMQ3.hpp"
#include "PZ9A1S5JZ1/ZTJRNFI0LMB.hpp"
#include "X16IF6C9PG/X16IF6C9PG.hpp"
#include "X16IF6C9PG/XNYMULL5J6.hpp"
#include "XSW6XBAAJQ/PFMG6IM97.hpp"

// The entry points every generated model defines.
OUY6DWYY9I::HGY0E9N7M XXYJOSM4W(void);
OUY6DWYY9I::HGY0E9N7M MIHZW64OXW(void);
int IWZSG4SH2JW(void);
int DPW42LW110XGF(void* A);
void Z2IGA7Y4PZG0(void);
void QXHIUBLIBVM(int i);
void RK2ZAGAGVN(void);
void RH6TFG8SDP(void);
void T4PRCUZG(void);
void NN2ZQBIYK2DY(void* a, int i);

namespace
{
struct Options
{
  long histories = 10000;
  double missionTime = 1000.0;
  unsigned long seed = 1;
};

int Fail(const std::string& message)
{
  // Adds the prefix and the full stop itself, so messages are passed without them. Its 1 serves
  // directly as the exit code in main.
  std::printf("Error: %s.\n", message.c_str());
  return 1;
}

bool ReadCount(const char* text, long& value)
{
  // strtol sets errno on overflow but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  const long read = std::strtol(text, &end, 10);
  // end == text catches a word without digits and *end catches trailing characters, as in "10x".
  // The upper bound keeps the history number within the int that main passes to QXHIUBLIBVM.
  if (errno || end == text || *end || read < 1 || read > 2147483647L)
    return false;
  value = read;
  return true;
}

bool ReadTime(const char* text, double& value)
{
  errno = 0;
  char* end = nullptr;
  const double read = std::strtod(text, &end);
  // strtod also accepts "inf" and "nan". An infinite limit would let FireNext fire the entries
  // that SSNS9ZELYHG7 parks at an infinite date.
  if (errno || end == text || *end || !std::isfinite(read) || read < 0.0)
    return false;
  value = read;
  return true;
}

bool ReadSeed(const char* text, unsigned long& value)
{
  errno = 0;
  char* end = nullptr;
  // strtoull accepts a minus sign and wraps the result to an unsigned value, so a leading one is
  // refused beforehand.
  if (*text == '-')
    return false;
  const unsigned long long read = std::strtoull(text, &end, 10);
  // Keeps the seed within 32 bits, so the cast loses nothing even where unsigned long is that
  // narrow.
  if (errno || end == text || *end || read > 4294967295ULL)
    return false;
  value = static_cast<unsigned long>(read);
  return true;
}

// The options and their defaults, as Options holds them.
int PrintUsage(const char* program)
{
  const Options defaults;
  const int written = std::printf(
    "Usage: %s [-n histories] [-t mission-time] [-s seed]\n"
    "Simulates histories of the model and prints the statistics of its indicators.\n"
    "  -n <histories>     number of histories, 1 to 2147483647 (default %ld)\n"
    "  -t <mission-time>  mission time of each history, 0 or more (default %s)\n"
    "  -s <seed>          seed of the random numbers, 0 to 4294967295 (default %lu)\n"
    "  -h, --help         this help\n",
    program, defaults.histories, U4VQ1T37DMQ3::Number(defaults.missionTime).c_str(),
    defaults.seed);
  // The output is buffered, so a failed write may only show when it is flushed.
  if (written < 0 || std::fflush(stdout) != 0)
  {
    std::fprintf(stderr, "Error: unable to write the standard output: %s.\n",
                 std::strerror(errno));
    return 1;
  }
  return 0;
}

// 0 when the options are read; 2 when the usage was asked for and printed (1 if it could not be
// written); otherwise 1, the error printed.
int ReadOptions(int argc, char** argv, Options& options)
{
  for (int i = 1; i < argc; ++i)
  {
    const std::string word = argv[i];
    // Help ends the reading at once: later words are not looked at, while an error in an earlier
    // word has already been reported.
    if (word == "-h" || word == "--help")
      return PrintUsage(argc > 0 && argv[0] ? argv[0] : "simulator") == 0 ? 2 : 1;
    if (word != "-n" && word != "-t" && word != "-s")
      return Fail("unknown option \"" + word + "\"");
    if (i + 1 >= argc)
      return Fail("missing value after the option \"" + word + "\"");
    // The next word is taken as the value whatever it looks like: "-n -t" fails because "-t" is
    // not a count. A repeated option keeps its last value.
    const char* value = argv[++i];
    bool read = false;
    if (word == "-n")
      read = ReadCount(value, options.histories);
    else if (word == "-t")
      read = ReadTime(value, options.missionTime);
    else
      read = ReadSeed(value, options.seed);
    if (!read)
      return Fail("wrong value \"" + std::string(value) + "\" of the option \"" + word + "\"");
  }
  return 0;
}
} // namespace

int main(int argc, char** argv)
{
  Options options;
  const int read = ReadOptions(argc, argv, options);
  if (read == 2)
    return 0;
  if (read != 0)
    return 1;

  X16IF6C9PG runtime(options.seed);
  ZTJRNFI0LMB& schedule = *runtime.SFXGG5P7CBF;
  // The count is static, shared by the whole program rather than held by the runtime object, so it
  // is reset before the model is created.
  OUY6DWYY9I::VariableReaders::ResetConflictCount();
  if (IWZSG4SH2JW() != 0)
    return Fail("the objects of the model cannot be created");
  if (DPW42LW110XGF(&runtime) != 0)
  {
    // From here on each exit calls Z2IGA7Y4PZG0 first; a failed creation above returns without it.
    Z2IGA7Y4PZG0();
    return Fail("the model cannot be initialised");
  }

  for (long h = 0; h < options.histories; ++h)
  {
    // Drops the firings left from the previous history and sets the date back to 0, so it must
    // come before the calls that start the new one.
    schedule.Clear();
    QXHIUBLIBVM(static_cast<int>(h));
    RH6TFG8SDP();
    // FireNext does all the work. It returns false when nothing is due by the mission time or when
    // the schedule has stalled; a firing exactly at the mission time still takes place.
    while (schedule.FireNext(options.missionTime))
    {
    }
    if (schedule.IsStalled())
    {
      // A model whose immediate transitions never stop has no history to estimate from.
      const std::string date = U4VQ1T37DMQ3::Number(schedule.IM54Q6ZI5RLAN);
      schedule.Clear();
      Z2IGA7Y4PZG0();
      return Fail("immediate transitions still fire after " +
                  std::to_string(ZTJRNFI0LMB::kImmediateFiringBound) +
                  " immediate firings at the date " + date + " of history " +
                  std::to_string(h + 1));
    }
    // The last firing may lie before the end, say at 990 of 1000. Moving the date to the mission
    // time lets the two closing calls find the end of the history there.
    schedule.IM54Q6ZI5RLAN = options.missionTime;
    T4PRCUZG();
    RK2ZAGAGVN();
  }

  U4VQ1T37DMQ3 results;
  NN2ZQBIYK2DY(&results, 1);
  NN2ZQBIYK2DY(&results, 2);
  NN2ZQBIYK2DY(&results, 3);
  std::printf("# model: %s\n", XXYJOSM4W().GetText().c_str());
  std::printf("# file: %s\n", MIHZW64OXW().GetText().c_str());
  std::printf("# generator: %s\n", results.GetVersion().c_str());
  std::printf("# histories: %ld\n", options.histories);
  std::printf("# mission-time: %s\n", U4VQ1T37DMQ3::Number(options.missionTime).c_str());
  std::printf("# seed: %lu\n", options.seed);
  // Clear leaves this counter alone, so it is the total over the histories.
  std::printf("# firings: %llu\n", schedule.GetFiringCount());
  const long long conflicts = OUY6DWYY9I::VariableReaders::GetConflictCount();
  // The line appears only when there were conflicts; a reader of the output must take its absence
  // as zero.
  if (conflicts > 0)
    std::printf("# conflicts: %lld\n", conflicts);
  std::fputs(results.GetText().c_str(), stdout);
  schedule.Clear();
  Z2IGA7Y4PZG0();
  return 0;
}
