// End-to-end runs of the montec program: identity texts, command-line errors, inputs and outputs
// that cannot be used, verbose and trace output, and the generated files' frame.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/E2ETestSupport.h"

namespace
{
// Runs the montec executable through the shell and checks what its user gets: exit status, printed
// text and generated files. A test first calls Folder, which empties and refills a directory named
// after that test, then starts the program inside it, mostly through Montec, which returns the
// status and the captured output as a ProgramRun. Paths on the command lines are relative to that
// directory, so the expected messages hold on any machine. Tests that loop over cases keep one
// folder for all of them, so files left by one run are seen by the next unless the loop resets
// them.
std::string ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is closed on return, so the text is flushed to the file before a program started
// afterwards reads it. Earlier content is replaced.
void WriteFile(const std::string& path, const std::string& text)
{
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string Data(const std::string& name)
{
  return std::string(OVT_TEST_DATA_DIR) + "/montec/" + name;
}

// A folder of its own for each test, holding model.xml; runs start in it.
std::string Folder()
{
  // There is a current test only while one is running, so this must be called from a test body.
  // The test's name alone makes the folder's name, so two tests calling this must not share a
  // name.
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string folder = std::string(OVT_BINARY_DIR) + "/montec_e2e/" + info->name();
  // Clearing comes first because copy_file below throws when its target exists, and because files
  // of an earlier run would upset the checks on what a run writes or leaves alone.
  std::filesystem::remove_all(folder);
  // montec does not make its output folder: a missing one is an error, as the "nowhere" case
  // further down shows. Tests that pass "-o out" rely on this line.
  std::filesystem::create_directories(folder + "/out");
  std::filesystem::copy_file(Data("systems.xml"), folder + "/model.xml");
  return folder;
}

struct ProgramRun
{
  // The exit status, or -1 when the shell did not end normally.
  int status;
  std::string out;
};

// Within single quotes the shell takes every character literally, which lets a name with a double
// quote or a backslash reach the program unchanged. The word itself must hold no single quote,
// since that would end the quoting.
std::string Quoted(const std::string& word)
{
  return "'" + word + "'";
}

ProgramRun Montec(const std::string& folder, const std::vector<std::string>& words)
{
  std::string command = "cd " + Quoted(folder) + " && " + Quoted(MONTEC_EXE);
  for (const std::string& word : words)
    command += " " + Quoted(word);
  // The order of the redirections matters: standard error joins standard output only after that
  // has been sent to the file, so both land in stdout.txt. The file lies beside "out", not in it,
  // and so does not disturb the checks on that folder's content. Reading from /dev/null keeps a
  // run from waiting for a terminal.
  command += " > stdout.txt 2>&1 < /dev/null";
  const int raw = std::system(command.c_str());
  return ProgramRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(folder + "/stdout.txt")};
}

// Compared whole, so spacing counts, including the narrower indentation of the -O entry.
const char* const kHelp =
  "Montec: A compiler of GTS models for the stochastic simulator.\n"
  "Usage: montec.exe [option]* <GTS-file>\n"
  "Options are the following:\n"
  "  --help, -h:\n"
  "      This help.\n"
  "  --version:\n"
  "      Print version of the tool.\n"
  "  -v, --verbose:\n"
  "      Print runtime information.\n"
  "  --trace:\n"
  "      Print information to the standard output.\n"
  " -O assertion, --Optimize assertion:\n"
  "    Optimize the GTS (reorder and split the assertion).\n"
  "  -o <directory>, --output <directory>:\n"
  "      Save the generated code into <directory> (default ./generatedFiles).\n"
  "  -c <file>, --configuration <file>:\n"
  "      get configuration from <file>.\n";
} // namespace

TEST(MontecProgram, IdentityTextsExitZero)
{
  const std::string folder = Folder();
  EXPECT_EQ(kHelp, Montec(folder, {"-h"}).out);
  // Words before -h are read, those after are not.
  const ProgramRun late = Montec(folder, {"-v", "model.xml", "--help", "--bogus"});
  EXPECT_EQ(0, late.status);
  EXPECT_EQ(kHelp, late.out);
  const ProgramRun version = Montec(folder, {"--version"});
  EXPECT_EQ(0, version.status);
  EXPECT_EQ("Version 1.4.0 (r20220117-052823)\n", version.out);
  const ProgramRun where = Montec(folder, {"--where"});
  EXPECT_EQ(0, where.status);
  EXPECT_EQ(std::string(MONTEC_EXE) + "\n", where.out);
  const ProgramRun information = Montec(folder, {"--information"});
  EXPECT_EQ(0, information.status);
  // Only the start is compared, up to the first list mark, which leaves the libraries themselves
  // open.
  EXPECT_EQ(0u, information.out.find("Montec: A compiler of GTS models for the stochastic "
                                     "simulator.\nVersion 1.4.0 (r20220117-052823)\n"
                                     "Used Libraries:\n - "));
}

TEST(MontecProgram, CommandLineErrorsExitOne)
{
  const std::string folder = Folder();
  // Words are taken from left to right, so "--bogus" fails before "-h" is reached, while the test
  // above shows help winning when it comes first. An option standing last, without its argument,
  // gets the same message as one with a wrong argument.
  struct Case
  {
    std::vector<std::string> words;
    const char* out;
  } cases[] = {
    {{}, "Error: no input model.\n"},
    {{"-v"}, "Error: no input model.\n"},
    {{"--bogus", "-h"}, "Error: unknown option \"--bogus\".\n"},
    {{"-O", "everything", "model.xml"},
     "Error: wrong argument to the option \"-O\" or \"--Optimize\".\n"},
    {{"model.xml", "-O"}, "Error: wrong argument to the option \"-O\" or \"--Optimize\".\n"},
    {{"model.xml", "-o"}, "Error: wrong argument to the option \"-o\" or \"--output\".\n"},
    {{"model.xml", "--configuration"},
     "Error: wrong argument to the option \"-c\" or \"--configuration\".\n"},
    {{"model.xml", "other.xml"}, "Error: a second input model \"other.xml\".\n"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.out);
    const ProgramRun run = Montec(folder, c.words);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(c.out, run.out);
  }
  EXPECT_FALSE(std::filesystem::exists(folder + "/out/STOModel.hpp"));
}

TEST(MontecProgram, VerboseRunPrintsFourLines)
{
  const std::string folder = Folder();
  const ProgramRun run = Montec(folder, {"-v", "-o", "out", "model.xml"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("Montec: A compiler of GTS models for the stochastic simulator.\n"
            "GTS loaded from file \"model.xml\".\n"
            "Empty configuration loaded.\n"
            "All files created in directory \"out\".\n",
            run.out);
  const std::string header = ReadFile(folder + "/out/STOModel.hpp");
  const std::string source = ReadFile(folder + "/out/STOModel.cpp");
  EXPECT_EQ(0u, header.find("\n/*\n * ===="));
  EXPECT_NE(std::string::npos, header.find(" *  File: STOModel.hpp\n *\n *\tFor Model: Systems\n"));
  EXPECT_NE(std::string::npos, header.find("#ifndef HF_STOMODEL_HPP\n#define HF_STOMODEL_HPP\n"));
  // The searched text is 29 characters long, so finding it at size - 29 means that the guard's end
  // closes the file with nothing after it.
  EXPECT_EQ(header.size() - 29, header.rfind("\n#endif // !HF_STOMODEL_HPP\n\n"));
  EXPECT_NE(std::string::npos, source.find(" *  File: STOModel.cpp\n"));
  // The second generated function returns the model's path as typed.
  EXPECT_NE(std::string::npos,
            source.find("MIHZW64OXW( void )\n{\n\treturn OUY6DWYY9I::HGY0E9N7M( \"model.xml\" );"));
}

TEST(MontecProgram, TraceShowsTheModelAndTheDataMemoryBeforeTheConfiguration)
{
  const std::string folder = Folder();
  const ProgramRun run = Montec(folder, {"--trace", "-v", "-o", "out", "model.xml"});
  EXPECT_EQ(0, run.status);
  const std::size_t loaded = run.out.find("GTS loaded from file");
  const std::size_t model = run.out.find("Systems");
  const std::size_t configuration = run.out.find("Empty configuration loaded.\n");
  // A text that is not found gives npos, the largest value. A missing first or second text
  // therefore fails one of these two comparisons, but a missing third one would satisfy the second
  // comparison, hence the separate check at the end.
  EXPECT_LT(loaded, model);
  EXPECT_LT(model, configuration);
  EXPECT_NE(std::string::npos, configuration);
}

TEST(MontecProgram, RepeatedOptionsKeepTheLaterWord)
{
  const std::string folder = Folder();
  std::filesystem::create_directories(folder + "/second");
  // "missing" is never created, so the run can succeed only if the later -o replaces the earlier
  // one before the folder is used.
  const ProgramRun run = Montec(folder, {"-o", "missing", "-o", "second", "model.xml"});
  EXPECT_EQ(0, run.status) << run.out;
  EXPECT_TRUE(std::filesystem::exists(folder + "/second/STOModel.cpp"));
}

TEST(MontecProgram, UnusableInputsAndOutputsExitOne)
{
  const std::string folder = Folder();
  WriteFile(folder + "/notxml.xml", "this is no XML at all\n");
  // A regular file given as the output folder brings out "Not a directory", as opposed to the "No
  // such file or directory" of a name that does not exist.
  WriteFile(folder + "/file", "");
  std::filesystem::copy_file(std::string(OVT_TEST_DATA_DIR) + "/treegen/e2e/non_finite_delay.xml",
                             folder + "/nonfinite.xml");
  struct Case
  {
    std::vector<std::string> words;
    // Only the end of the output is compared, so a run may print other diagnostics before these
    // lines.
    const char* ending;
  } cases[] = {
    {{"-o", "out", "nonfinite.xml"},
     "Error: non-finite real \"nan\" in event \"fail\".\n"
     "Error: GTS not loaded from file \"nonfinite.xml\".\n"},
    {{"-o", "out", "absent.xml"}, "Error: input file not found \"absent.xml\".\n"},
    {{"-o", "out", "out"}, "Error: cannot read the file \"out\": Is a directory.\n"},
    {{"-o", "out", "-c", "out", "model.xml"},
     "Error: cannot read the file \"out\": Is a directory.\nError: cannot load configuration.\n"},
    {{"-o", "out", "notxml.xml"}, "Error: GTS not loaded from file \"notxml.xml\".\n"},
    {{"-o", "nowhere", "model.xml"},
     "Error: files cannot be created into the folder \"nowhere\": No such file or directory.\n"},
    {{"-o", "file", "model.xml"},
     "Error: files cannot be created into the folder \"file\": Not a directory.\n"},
    {{"model.xml"},
     "Error: files cannot be created into the folder \"./generatedFiles\": No such file or "
     "directory.\n"},
    {{"-o", "out", "-c", "absent.xml", "model.xml"},
     "Error: file not found \"absent.xml\".\nError: cannot load configuration.\n"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.ending);
    const ProgramRun run = Montec(folder, c.words);
    EXPECT_EQ(1, run.status);
    // The subtraction below is unsigned: with 10 characters of output and an ending of 50 it would
    // wrap to a huge position and substr would throw. The assertion stops the test first and shows
    // the output.
    ASSERT_GE(run.out.size(), std::string(c.ending).size()) << run.out;
    EXPECT_EQ(c.ending, run.out.substr(run.out.size() - std::string(c.ending).size()));
  }
}

// A configuration that cannot be parsed fails the run before anything is generated: the earlier
// generated files stay as they were.
TEST(MontecProgram, BadConfigurationLeavesTheEarlierFiles)
{
  const std::string folder = Folder();
  WriteFile(folder + "/config.xml", "<?xml version=\"1.0\"?>\n<ov3ccp><nonsense/></ov3ccp>\n");
  WriteFile(folder + "/out/STOModel.hpp", "earlier header\n");
  const ProgramRun run = Montec(folder, {"-c", "config.xml", "-o", "out", "model.xml"});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("Error: unknown tag \"nonsense\" in configuration file.\n"
            "Error: cannot load configuration.\n",
            run.out);
  EXPECT_EQ("earlier header\n", ReadFile(folder + "/out/STOModel.hpp"));
  // One entry, the earlier header, means that no source and no temporary file was added beside it.
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(folder + "/out"),
                             std::filesystem::directory_iterator()));
}

// An expression the generated code cannot hold, in the first of two transitions' guards or
// delays or in an assignment that is not the last one printed, fails the run, and no source is
// left: the earlier files stay byte for byte.
TEST(MontecProgram, RefusedExpressionAnywhereFailsTheRun)
{
  const std::string folder = Folder();
  struct Case
  {
    const char* model;
    const char* message;
  } cases[] = {
    {"refused_first_guard.xml",
     "Error: observer references cannot be written into the code \"count\".\n"},
    {"refused_first_delay.xml",
     "Error: string constants cannot be written into the code \"fast\".\n"},
    {"refused_assertion_assignment.xml", "Error: unknown operator \"neg\".\n"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.model);
    // Each case reuses the name refused.xml, so without the overwrite option the second copy would
    // throw.
    std::filesystem::copy_file(Data(c.model), folder + "/refused.xml",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(folder + "/fresh");
    std::filesystem::create_directories(folder + "/fresh");
    WriteFile(folder + "/out/STOModel.hpp", "earlier header\n");
    WriteFile(folder + "/out/STOModel.cpp", "earlier source\n");
    // The two folders check different things: "out" already holds both files and must keep their
    // content, while "fresh" starts empty and must stay so, which also rules out partial or
    // temporary files.
    for (const char* output : {"out", "fresh"})
    {
      const ProgramRun run = Montec(folder, {"-o", output, "refused.xml"});
      EXPECT_EQ(1, run.status);
      EXPECT_NE(std::string::npos, run.out.find(c.message)) << run.out;
      EXPECT_NE(std::string::npos,
                run.out.find("Error: the simulation model cannot be generated.\n"));
    }
    EXPECT_EQ("earlier header\n", ReadFile(folder + "/out/STOModel.hpp"));
    EXPECT_EQ("earlier source\n", ReadFile(folder + "/out/STOModel.cpp"));
    EXPECT_TRUE(std::filesystem::is_empty(folder + "/fresh"));
  }
}

// A generated file that cannot be written whole (a full device behind a link) fails the run
// with its name and the reason; after a failed header the source is not written either.
TEST(MontecProgram, FailedWriteFailsTheRun)
{
  const std::string folder = Folder();
  for (const char* full : {"STOModel.hpp", "STOModel.cpp"})
  {
    SCOPED_TRACE(full);
    // Removing the folder deletes the link, not the device behind it. Without this the header's
    // link from the first round would remain, and the second round would fail on the header again
    // instead of on the source.
    std::filesystem::remove_all(folder + "/out");
    std::filesystem::create_directories(folder + "/out");
    // /dev/full can be opened for writing but answers writes with "No space left on device", so
    // the failure comes while writing and not while opening.
    std::filesystem::create_symlink("/dev/full", folder + "/out/" + full);
    const ProgramRun run = Montec(folder, {"-o", "out", "model.xml"});
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("Error: cannot write the file \"out/" + std::string(full) +
                  "\": No space left on device.\n",
              run.out);
    // The header is written before the source, so only a failed header tells something about the
    // other file; in the second round the source's name is the link itself.
    if (std::string(full) == "STOModel.hpp")
    {
      EXPECT_FALSE(std::filesystem::exists(folder + "/out/STOModel.cpp"));
    }
  }
}

// Standard output on a full device: the lost text is said on standard error and the run fails.
TEST(MontecProgram, FullStandardOutputFailsTheRun)
{
  const std::string folder = Folder();
  // The Montec helper cannot serve here, because it sends standard output to a file and merges
  // standard error into it.
  const e2etest::FullOutputRun run = e2etest::RunOnFullStandardOutput(
      folder, Quoted(MONTEC_EXE) + " -v -o out model.xml");
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(e2etest::kFullStandardOutputError, run.err);
}

// Memory running out ends the run with its message and the status of an allocation failure,
// never with a signal, and leaves no generated file. The sanitizer's allocator cannot run under
// an address-space limit.
TEST(MontecProgram, ExhaustedMemoryIsReported)
{
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator cannot run under an address-space limit";
#else
  if (std::system("command -v prlimit > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "no prlimit";
  const std::string folder = Folder();
  // Independent components, many times the limit once loaded.
  WriteFile(folder + "/large.xml", e2etest::IndependentComponentsModel(40000));
  // The limit, 40000000 bytes of address space, applies only to the program that prlimit starts
  // and not to the test. The two output streams go to separate files so that the error text can be
  // compared exactly.
  std::string command = "cd " + Quoted(folder) + " && prlimit --as=40000000 " +
                        Quoted(MONTEC_EXE) + " -o out large.xml > out.txt 2> err.txt";
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  // Status 2 sets this end apart from the 1 of ordinary errors. A death by signal would appear as
  // an abnormal end or as a shell status above 128, so it cannot match.
  EXPECT_EQ(2, WEXITSTATUS(raw));
  EXPECT_EQ("Error: memory exhausted.\n", ReadFile(folder + "/err.txt"));
  EXPECT_TRUE(std::filesystem::is_empty(folder + "/out"));
#endif
}

// An output file that is the model would be emptied before the model is read again.
TEST(MontecProgram, OutputFileThatIsAnInputIsRefused)
{
  const std::string folder = Folder();
  // The model now bears the name of the header that the run would generate, so input and output
  // are one file.
  std::filesystem::copy_file(folder + "/model.xml", folder + "/out/STOModel.hpp");
  const ProgramRun run = Montec(folder, {"-o", "out", "out/STOModel.hpp"});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("Error: the output file is an input file \"out/STOModel.hpp\".\n", run.out);
  EXPECT_EQ(ReadFile(folder + "/model.xml"), ReadFile(folder + "/out/STOModel.hpp"));
}

// The model path typed on the command line becomes a string literal: quotes and backslashes
// are escaped there.
TEST(MontecProgram, ModelPathIsEscapedInItsLiteral)
{
  const std::string folder = Folder();
  // The name on disk is a"b\.xml. In the generated literal the quote and the backslash each gain a
  // backslash, giving a\"b\\.xml, and the expected string below escapes that once more for this
  // source.
  std::filesystem::copy_file(folder + "/model.xml", folder + "/a\"b\\.xml");
  const ProgramRun run = Montec(folder, {"-o", "out", "a\"b\\.xml"});
  EXPECT_EQ(0, run.status) << run.out;
  EXPECT_NE(std::string::npos,
            ReadFile(folder + "/out/STOModel.cpp").find("HGY0E9N7M( \"a\\\"b\\\\.xml\" );"));
}
