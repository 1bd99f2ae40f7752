// Tests of the calculation driver: properties built from the configuration's texts, the
// messages of bad calculations, one trie per calculation, filtered events and results files.
#include "pathgen/PATHGENGenerator.h"

#include <gtest/gtest.h>

#include "pathgen/PATHGENConfiguration.h"
#include "tests/pathgen/PathgenTestSupport.h"

using namespace pathgentest;

namespace {

// The code is the result of Generate, or -1 when the model did not load, which none of the cases
// expects.
struct Outcome {
  int code;
  std::string messages;
};

// Runs the calculations of the configuration body on the model, in folder (results files are
// named relative to it through %D).
Outcome Generate(std::string const& folder, char const* model, std::string body,
                 bool verbose = false, UTList* inputs = nullptr) {
  // Each search starts from the beginning again, so the path of the folder must not contain %D, or
  // the loop would not end.
  for (size_t at = body.find("%D"); at != std::string::npos; at = body.find("%D"))
    body.replace(at, 2, folder);
  std::string file = folder + "/config.xml";
  WriteFile(file, "<?xml version=\"1.0\"?>\n<ov3seqgen>" + body + "</ov3seqgen>\n");
  ModelPtr loaded = LoadModel(model);
  // ASSERT_TRUE cannot stand here, since it returns without a value. The expectation records the
  // failure and the next line leaves.
  EXPECT_TRUE(loaded);
  if (!loaded) return {-1, ""};
  // Made after the model is loaded, so the text holds the messages of the configuration and the
  // generation.
  CapturedMessenger messages(folder);
  PATHGENConfiguration configuration;
  EXPECT_EQ(0, configuration.LoadConfiguration(UTString(file.c_str())));
  PATHGENGenerator generator(*loaded, configuration.GetCalculations(), verbose, inputs);
  int code = generator.Generate();
  return {code, messages.Text()};
}

// The target text may hold further property children. A max-length in it comes later and replaces
// the 4, so the integer case below runs with 2.
std::string Calc(std::string const& target, std::string const& rest = "") {
  // A length bound first, which the target's own may replace: repairs make paths endless.
  return "<calculation><property><constraint type=\"max-length\" value=\"4\"/>" + target +
         "</property><sequences/>" + rest +
         "</calculation>";
}

}  // namespace

TEST(PATHGENGenerator, BadCalculationsAreReported) {
  struct Case {
    char const* name;
    std::string body;
    int code;
    std::string messages;
  } cases[] = {
      {"no property", "<calculation><sequences/></calculation>" + Calc("<target observer=\"down\" value=\"true\"/>"), 1,
       "Error: target property not defined.\n"},
      {"observer the model lacks", Calc("<target observer=\"lost\" value=\"true\"/>"), 1,
       "Error: not found observer \"lost\".\n"},
      {"constraint observer the model lacks",
       Calc("<target observer=\"down\" value=\"true\"/><constraint type=\"never\" observer=\"x\" value=\"1\"/>"),
       1, "Error: not found observer \"x\".\n"},
      {"no results", Calc("<target observer=\"down\" value=\"true\"/>"), 0, ""},
      {"empty list", "", 0, ""},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case puts a complete calculation behind the bad one and still expects code 1 and a
    // single message.
    Outcome outcome = Generate(Scratch(), "repairable.xml", c.body);
    EXPECT_EQ(c.code, outcome.code);
    EXPECT_EQ(c.messages, outcome.messages);
  }
}

TEST(PATHGENGenerator, ValuesAreReadByTheObserverType) {
  std::string folder = Scratch();
  struct Case {
    char const* name;
    char const* model;
    std::string target;
    // One line for each sequence, each step as the event name and the transition index, then an
    // empty line that closes the file. In the boolean case the first line end is therefore the
    // empty sequence, which is held alone because the target is met at the start.
    std::string results;
  } cases[] = {
      // Only "true" is true: "True" expects false, which the initial state satisfies.
      {"boolean with a capital", "repairable.xml", "<target observer=\"down\" value=\"True\"/>", "\n\n"},
      {"integer", "repairable.xml",
       "<target observer=\"failures\" value=\"2\"/><constraint type=\"max-length\" value=\"2\"/>",
       "failA (0) failB (1) \nfailB (1) failA (0) \n\n"},
      {"domain", "level.xml", "<target observer=\"level\" value=\"LOW\"/>",
       "leak (0) leak (1) \nleak (0) burst (2) \nburst (2) \n\n"},
      {"symbol", "level.xml", "<target observer=\"mood\" value=\"sad\"/>",
       "leak (0) leak (1) \nleak (0) burst (2) \nburst (2) \n\n"},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome outcome = Generate(folder, c.model,
                               Calc(c.target, "<results type=\"TXT\" file=\"%D/r.txt\"/>"));
    EXPECT_EQ(0, outcome.code);
    // A sequence stops where it first meets the target: in level.xml burst alone is enough, so no
    // line goes on after it.
    EXPECT_EQ(c.results, ReadFile(folder + "/r.txt"));
  }
}

TEST(PATHGENGenerator, EachCalculationHasItsOwnTrie) {
  std::string folder = Scratch();
  std::string calc1 =
      "<calculation><property><target observer=\"down\" value=\"true\"/>"
      "<constraint type=\"max-length\" value=\"2\"/></property><sequences/></calculation>";
  std::string calc2 =
      "<calculation><property><target observer=\"aDown\" value=\"true\"/>"
      "<constraint type=\"max-length\" value=\"1\"/></property><sequences/></calculation>";
  Outcome outcome = Generate(folder, "repairable.xml", calc1 + calc2, true);
  EXPECT_EQ(0, outcome.code);
  // Within two steps down is reached by failA then failB and by failB then failA; within one step
  // aDown is reached by failA alone. Sequences carried over from the first calculation would show
  // in the second count.
  EXPECT_NE(std::string::npos, outcome.messages.find("Number of generated sequences: 2\n"));
  EXPECT_NE(std::string::npos, outcome.messages.find("Number of generated sequences: 1\n"));
  // Position 0 means that the verbose echo of the first calculation comes before any other
  // message.
  EXPECT_EQ(0u, outcome.messages.find("calculation\n  target(down,true)\n"));
}

TEST(PATHGENGenerator, FilteredEventsOfTheModelAndTheConfiguration) {
  std::string folder = Scratch();
  std::string target = "<target observer=\"down\" value=\"true\"/>";
  struct Case {
    char const* name;
    // A filter changes what is printed, not how many sequences there are: all three cases give
    // four lines. With the model attribute, failA repairA failA failB loses its repairA. With
    // failB named as well, lines that have become equal are still printed separately.
    std::string filter;
    std::string results;
  } cases[] = {
      {"flag off", "<filter><event name=\"failB\"/></filter>",
       "failA (0) failB (1) \nfailA (0) repairA (2) failA (0) failB (1) \n"
       "failA (0) repairA (2) failB (1) failA (0) \nfailB (1) failA (0) \n\n"},
      {"model attribute", "<filter event=\"true\"/>",
       "failA (0) failB (1) \nfailA (0) failA (0) failB (1) \n"
       "failA (0) failB (1) failA (0) \nfailB (1) failA (0) \n\n"},
      {"model attribute and a name", "<filter event=\"true\"><event name=\"failB\"/></filter>",
       "failA (0) \nfailA (0) failA (0) \nfailA (0) failA (0) \nfailA (0) \n\n"},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome outcome = Generate(
        folder, "repairable.xml",
        Calc(target, "<sequences number=\"-1\"/>" + c.filter +
                         "<results type=\"TXT\" file=\"%D/r.txt\"/>"));
    EXPECT_EQ(0, outcome.code);
    EXPECT_EQ(c.results, ReadFile(folder + "/r.txt"));
  }
}

TEST(PATHGENGenerator, UnwritableResultsFileFailsTheRunAfterTheOthers) {
  std::string folder = Scratch();
  std::string target = "<target observer=\"aDown\" value=\"true\"/>";
  std::string body =
      Calc(target, "<results type=\"TXT\" file=\"%D/missing/r.txt\"/>"
                   "<results type=\"SIMU\" file=\"%D/r.simu\"/>") +
      Calc(target, "<results type=\"CSV\" file=\"%D/r.csv\"/>");
  // The bad file gives code 1, but the other file of the same calculation and that of the next one
  // are still written.
  Outcome outcome = Generate(folder, "repairable.xml", body);
  EXPECT_EQ(1, outcome.code);
  EXPECT_EQ("Error: unable to print into results file \"" + folder +
                "/missing/r.txt\": No such file or directory.\n",
            outcome.messages);
  // This format names transitions by index alone, in firing order: aDown is reached by 0, or by 1
  // and then 0. An empty line follows each sequence and one more closes the file.
  EXPECT_EQ("===============================\nfire 0\n\n"
            "===============================\nfire 1\nfire 0\n\n\n",
            ReadFile(folder + "/r.simu"));
  EXPECT_EQ("failA (0);\nfailB (1);failA (0);\n\n", ReadFile(folder + "/r.csv"));
}

TEST(PATHGENGenerator, ResultsFileThatIsAnInputIsRefused) {
  std::string folder = Scratch();
  std::string model = folder + "/model.xml";
  // The copy plays the part of the listed input file. Without options copy_file fails on an
  // existing target, so the scratch folder must not hold a model.xml yet.
  std::filesystem::copy_file(DataPath("repairable.xml"), model);
  std::string before = ReadFile(model);
  UTString name(model.c_str());
  UTList inputs;
  // The list holds a pointer to the local name, which is declared first and so outlives the list.
  inputs.InsertItemLast(&name);
  // Named another way: through the folder's parent.
  std::string other = folder + "/../" + std::filesystem::path(folder).filename().string() +
                      "/model.xml";
  Outcome outcome = Generate(folder, "repairable.xml",
                             Calc("<target observer=\"aDown\" value=\"true\"/>",
                                  "<results type=\"TXT\" file=\"" + other + "\"/>"
                                  "<results type=\"TXT\" file=\"%D/r.txt\"/>"),
                             false, &inputs);
  EXPECT_EQ(1, outcome.code);
  // The detour through the parent is recognised as the same file, yet the message shows the path
  // as the configuration wrote it.
  EXPECT_EQ("Error: results file is an input file \"" + other + "\".\n", outcome.messages);
  EXPECT_EQ(before, ReadFile(model));
  // Refusing one results file does not stop the next one of the same calculation.
  EXPECT_EQ("failA (0) \nfailB (1) failA (0) \n\n", ReadFile(folder + "/r.txt"));
}
