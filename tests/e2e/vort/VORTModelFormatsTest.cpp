// End-to-end runs of the load and print commands through vorthost: fixtures in both formats
// load without a message, written models read back into the same files, bad input gives its
// catalogue message, and what vort writes in Open-PSA reads in scram (when installed) with the
// same top probability as the original.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/vort/VORTHostTestSupport.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(OVT_TEST_DATA_DIR) / "vort";

using vorttest::ReadFile;
using vorttest::RunResult;

// Tests make a new Folder for a case that must not see files left by another, and reuse one where
// a later run reads what an earlier one wrote.
class Folder : public vorttest::RunFolder {
public:
  Folder() : RunFolder("vort-formats") {}
  // Gives access to the folder itself for checks that a file does not exist, which reading its
  // text could not tell as plainly.
  const fs::path& Path() const { return GetPath(); }
};

struct Fixture {
  const char* file;
  // Text placed between the file name and the semicolon of the load command. Left empty, the
  // command names no format and the file is read as native.
  const char* options;
};

// The rows also vary how the format is asked for: open-psa and OPSA for the XML files, and sbe or
// no option at all for the native ones.
const Fixture kFixtures[] = {
    {"standard.xml", "format = open-psa"},
    {"treegen.xml", "format = OPSA pure-model = true"},
    {"components.xml", "format = open-psa"},
    {"blocks.sbe", ""},
    {"tree.sbe", "format = sbe"},
};

// Gives only the place to copy from. The scripts load the file by its bare name inside the run
// folder, so a fixture's name must not hold a directory part.
fs::path FixturePath(const char* file) {
  // The bundled example lives with the examples.
  if (std::string(file) == "tree.sbe") return fs::path(OVT_TEST_DATA_DIR) / ".." / ".." / "examples" / file;
  return kData / file;
}

}  // namespace

// Compares two round trips with one starting print. write.vs prints the fixture as a.sbe and
// a.xml, native.vs turns a.sbe into b.sbe, and xml.vs turns a.xml into c.sbe and c.xml. The
// fixture's own text is not compared, since a print need not keep its layout.
TEST(VORTModelFormats, FixturesLoadAndReadBackTheSame) {
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.file);
    Folder folder;
    folder.Copy(FixturePath(f.file));
    // The option text comes from the table, so for blocks.sbe the first line reads: load model
    // "blocks.sbe" ; with nothing but a blank before the semicolon.
    folder.Write("write.vs", std::string("load model \"") + f.file + "\" " + f.options +
                                 ";\nprint model output = \"a.sbe\";\n"
                                 "print model format = open-psa output = \"a.xml\";\n");
    folder.Write("native.vs", "load model \"a.sbe\";\nprint model output = \"b.sbe\";\n");
    folder.Write("xml.vs",
                 "load model \"a.xml\" format = open-psa;\nprint model output = \"c.sbe\";\n"
                 "print model format = open-psa output = \"c.xml\";\n");
    // The order of the scripts matters: the second and third read a.sbe and a.xml, which exist
    // only once write.vs has run.
    RunResult run = folder.Host({"write.vs", "native.vs", "xml.vs"});
    EXPECT_EQ(run.status, 0);
    // An exit status of 0 is not enough here: a warning on standard error fails the test too.
    EXPECT_EQ(run.err, "");
    const std::string native = folder.Read("a.sbe");
    const std::string xml = folder.Read("a.xml");
    // Without this check and the next one, the comparisons below could hold between outputs that
    // are equally empty.
    EXPECT_FALSE(native.empty());
    // The same tree name is expected for every fixture, whatever its source calls things. The
    // blank before the closing bracket belongs to the writer's layout, so a change of spacing
    // fails here.
    EXPECT_NE(xml.find("<define-fault-tree name=\"model\" >"), std::string::npos);
    EXPECT_EQ(folder.Read("b.sbe"), native);
    // This is the check across formats: a model that went through Open-PSA must print natively
    // just like one that did not, so anything lost in the XML that the native print shows is
    // caught.
    EXPECT_EQ(folder.Read("c.sbe"), native);
    EXPECT_EQ(folder.Read("c.xml"), xml);
  }
}

TEST(VORTModelFormats, TextsAreWrittenAsEntitiesAndVerbatim) {
  Folder folder;
  folder.Copy(kData / "standard.xml");
  folder.Write("s.vs",
               "load model \"standard.xml\" format = open-psa;\n"
               "print model output = \"a.sbe\";\nprint model format = open-psa output = \"a.xml\";\n");
  RunResult run = folder.Host({"s.vs"});
  // Stops the test on failure, because the searches below make sense only on files that this run
  // has written.
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string xml = folder.Read("a.xml");
  // A bare less-than sign is not allowed in XML text, so the label must come out with the entity.
  // The percent sign needs no escape and stays as it is.
  EXPECT_NE(xml.find("Flow &lt; 10% of demand"), std::string::npos);
  EXPECT_NE(xml.find("<xor >"), std::string::npos);
  EXPECT_NE(xml.find("<system-mission-time />"), std::string::npos);
  EXPECT_NE(xml.find("<factor level=\"2\" >"), std::string::npos);
  // Nine significant digits must survive. A writer that rounded to six would print 1.23457e-05 and
  // fail here.
  EXPECT_NE(xml.find("<float value=\"1.23456789e-05\" />"), std::string::npos);
  // With the C++ escapes removed, the searched text is gate top """Flow < 10% of demand""". The
  // native form delimits a label with three quotes and keeps the less-than sign as typed.
  EXPECT_NE(folder.Read("a.sbe").find("gate top \"\"\"Flow < 10% of demand\"\"\""), std::string::npos);
}

// Each row runs its script as s.vs in a new folder and compares the whole error output, so a
// second message or a changed line number fails the row.
TEST(VORTModelFormats, BadInputGivesItsMessage) {
  struct Case {
    const char* name;
    const char* script;
    // The input file to create beside the script, with its text in content. Both are null when the
    // script needs no such file, and they must be set together.
    const char* file;
    const char* content;
    // The complete expected error output, or null when only the start of the error code is
    // checked.
    const char* err;
  };
  // Rows that load m.sbe never create it: the expected message is about the option, so options
  // must be checked before the file is opened. Columns count from 1: in "gate g = ;" the semicolon
  // is the tenth character, hence column 10. The Open-PSA rows give a line without a column, and
  // some messages, such as 10003 and 11202, have no position at all.
  const Case cases[] = {
      {"tabular format on load", "load model \"m.sbe\" format = tansel;", nullptr, nullptr,
       "ERROR code: 11058 file: s.vs line: 1\nUnknown format tansel\n---\n\n"},
      {"unknown format", "load model \"m.sbe\" format = xml;", nullptr, nullptr,
       "ERROR code: 11058 file: s.vs line: 1\nUnknown format xml\n---\n\n"},
      {"format as a string", "load model \"m.sbe\" format = \"open-psa\";", nullptr, nullptr,
       "ERROR code: 11305 file: s.vs line: 1\nThe value of option format must be an identifier.\n---\n\n"},
      {"pure-model not a Boolean", "load model \"m.sbe\" pure-model = 1;", nullptr, nullptr,
       "ERROR code: 11302 file: s.vs line: 1\nThe value of option pure-model must be a Boolean.\n"
       "---\n\n"},
      {"tabular format on print", "print model format = tansel;", nullptr, nullptr,
       "ERROR code: 11058 file: s.vs line: 1\nUnknown format tansel\n---\n\n"},
      {"unknown script format", "load script \"s.vs\" format = xml;", nullptr, nullptr,
       "ERROR code: 11058 file: s.vs line: 1\nUnknown format xml\n---\n\n"},
      {"missing file", "load model \"nothere.sbe\";", nullptr, nullptr,
       "ERROR code: 10003\nUnable to open file nothere.sbe (No such file or directory)\n---\n\n"},
      {"folder", "load model \".\" format = open-psa;", nullptr, nullptr,
       "ERROR code: 10003\nUnable to open file . (Is a directory)\n---\n\n"},
      {"path not a string", "load model m;", nullptr, nullptr,
       "ERROR code: 11206 file: s.vs line: 1\nThe value of argument 2 must be a string.\n---\n\n"},
      {"one argument", "load model;", nullptr, nullptr,
       "ERROR code: 11202\nWrong number of arguments: 2 expected, 1 given.\n---\n\n"},
      {"neither model nor script", "load table \"t\";", nullptr, nullptr,
       "ERROR code: 11210 file: s.vs line: 1\nInvalid value table of argument 1.\n---\n\n"},
      {"native syntax error", "load model \"bad.sbe\";", "bad.sbe", "gate g = ;\n",
       "ERROR code: 10090 file: bad.sbe line: 1 column: 10\nSyntax error\n---\n\n"},
      {"Open-PSA error", "load model \"bad.xml\" format = open-psa;", "bad.xml",
       "<?xml version=\"1.0\"?>\n<opsa-mef>\n<define-gate>\n<and/>\n</define-gate>\n</opsa-mef>\n",
       "ERROR code: 10070 file: bad.xml line: 3\nAttribute \"name\" is missing\n---\n\n"},
      {"an element of the standard that is not read", "load model \"bad.xml\" format = open-psa;", "bad.xml",
       "<?xml version=\"1.0\"?>\n<opsa-mef>\n<define-event-tree name=\"T\"/>\n</opsa-mef>\n",
       "ERROR code: 10095 file: bad.xml line: 3\ndefine-event-tree: not read by this engine.\n---\n\n"},
      {"malformed XML", "load model \"bad.xml\" format = open-psa;", "bad.xml",
       "<?xml version=\"1.0\"?>\n<opsa-mef>\n<define-gate name=\"g\">\n</opsa-mef>\n", nullptr},
      {"no root", "load model \"bad.xml\" format = open-psa;", "bad.xml",
       "<?xml version=\"1.0\"?>\n<model/>\n",
       "ERROR code: 10004\nNo root element \"open-psa\".\n---\n\n"},
      {"Open-PSA file loaded as native", "load model \"m.xml\";", "m.xml",
       "<?xml version=\"1.0\"?>\n<opsa-mef/>\n",
       "ERROR code: 10090 file: m.xml line: 1 column: 2\nSyntax error (the file looks like XML: an "
       "Open-PSA model loads with format = open-psa)\n---\n\n"},
      {"Open-PSA file with a byte-order mark loaded as native", "load model \"m.xml\";", "m.xml",
       "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<opsa-mef/>\n",
       "ERROR code: 10090 file: m.xml line: 1 column: 1\nSyntax error (the file looks like XML: an "
       "Open-PSA model loads with format = open-psa)\n---\n\n"},
      {"connective without arguments", "load model \"bad.xml\" format = open-psa;", "bad.xml",
       "<?xml version=\"1.0\"?>\n<opsa-mef>\n<define-gate name=\"g\">\n<or/>\n</define-gate>\n"
       "</opsa-mef>\n",
       "ERROR code: 10094 file: bad.xml line: 4\nUnexpected number of children (gate g: <or> "
       "without arguments)\n---\n\n"},
      {"target model before a build", "print target-model;", nullptr, nullptr,
       "ERROR code: 11001 file: s.vs line: 1\nThe target model has not been built yet.\n---\n\n"},
      {"print word with a capital", "print Gates;", nullptr, nullptr,
       "ERROR code: 11210 file: s.vs line: 1\nInvalid value Gates of argument 1.\n---\n\n"},
      {"print model with two arguments", "print model x;", nullptr, nullptr,
       "ERROR code: 11202\nWrong number of arguments: 1 expected, 2 given.\n---\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    if (c.file != nullptr) folder.Write(c.file, c.content);
    folder.Write("s.vs", c.script);
    RunResult run = folder.Host({"s.vs"});
    EXPECT_EQ(run.status, 1);
    // The malformed XML row has no fixed text. Searching backwards from position 0 can match only
    // at the start, so this asks that the output begin with an error code starting with 10.
    if (c.err != nullptr) EXPECT_EQ(run.err, c.err);
    else EXPECT_EQ(run.err.rfind("ERROR code: 10", 0), 0u) << run.err;
  }
}

// The refused print names an existing file as its output. The format must therefore be checked
// before that file is opened for writing, which would cut it to nothing.
TEST(VORTModelFormats, TabularFormatsNeverEmptyTheResultFile) {
  Folder folder;
  folder.Copy(kData / "blocks.sbe");
  folder.Write("keep.txt", "kept\n");
  folder.Write("s.vs", "load model \"blocks.sbe\";\nprint model format = TSV output = \"keep.txt\";\n");
  RunResult run = folder.Host({"s.vs"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "ERROR code: 11058 file: s.vs line: 2\nUnknown format TSV\n---\n\n");
  EXPECT_EQ(folder.Read("keep.txt"), "kept\n");
}

// The script's only command loads the script again, so nothing but the engine's nesting limit ends
// the run. The load beyond the limit is refused as a bad value of argument 2, the file name;
// argument 1 is the word script.
TEST(VORTModelFormats, AScriptThatLoadsItselfStopsAt64) {
  Folder folder;
  folder.Write("self.vs", "load script \"self.vs\";\n");
  RunResult run = folder.Host({"self.vs"});
  EXPECT_EQ(run.status, 1);
  // One message is expected for the whole chain: the 63 scripts further out stop as well but must
  // not add errors of their own.
  EXPECT_EQ(run.err,
            "ERROR code: 11210 file: self.vs line: 1\nInvalid value self.vs of argument 2.\n---\n\n");
  // 64 scripts start; the error stops each of them before its done line.
  size_t loads = 0;
  // Counts the start lines in the output. The refused load must print none, or the count would be
  // 65.
  for (size_t at = run.out.find("load VORT script"); at != std::string::npos;
       at = run.out.find("load VORT script", at + 1))
    ++loads;
  EXPECT_EQ(loads, 64u);
}

// Shows that a nested script shares its state with the caller: inner.vs loads the model, and
// outer.vs prints it afterwards.
TEST(VORTModelFormats, LoadedScriptsRunInsideTheCommand) {
  Folder folder;
  folder.Copy(kData / "blocks.sbe");
  folder.Write("inner.vs", "load model \"blocks.sbe\";\n");
  folder.Write("outer.vs", "load script \"inner.vs\" format = VORT;\nprint model output = \"out.sbe\";\n");
  RunResult run = folder.Host({"outer.vs"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The lines are nested, not queued: inner.vs is loaded, executed and done before outer.vs
  // reports done. Running it after the caller would change this order.
  EXPECT_EQ(run.out,
            "load VORT script outer.vs\nexecute VORT script outer.vs\n"
            "load VORT script inner.vs\nexecute VORT script inner.vs\ndone VORT script inner.vs\n"
            "done VORT script outer.vs\n");
  EXPECT_NE(folder.Read("out.sbe").find("class Train"), std::string::npos);
}

// scram (Debian's package) reads what vort writes from a model in the standard's vocabulary, and
// finds the same top probability as in the original.
TEST(VORTModelFormats, ScramReadsWhatVortWrites) {
  // The shell gives a non-zero status when it does not find the command, and the test is then
  // skipped instead of failing. The lookup's own output is thrown away.
  if (std::system("command -v scram > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "scram is not installed: the Open-PSA output is not checked against it";
  Folder folder;
  folder.Copy(kData / "standard.xml");
  folder.Write("s.vs",
               "load model \"standard.xml\" format = open-psa;\n"
               "print model format = open-psa output = \"written.xml\";\n");
  ASSERT_EQ(folder.Host({"s.vs"}).status, 0);
  // The part [^>]* cannot leave the opening tag, so the captured probability belongs to the
  // element named top and not to a later one.
  const std::regex top("<sum-of-products name=\"top\"[^>]* probability=\"([^\"]+)\"");
  std::string probabilities[2];
  const char* files[2] = {"standard.xml", "written.xml"};
  // Index 0 is the original and index 1 the file vort wrote. The captured text is copied into a
  // string because the match points into run.out, which ends with each turn of the loop.
  for (int k = 0; k < 2; ++k) {
    RunResult run = folder.Shell(std::string("scram --probability true ") + files[k]);
    ASSERT_EQ(run.status, 0) << files[k] << ": " << run.err;
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.out, match, top)) << run.out;
    probabilities[k] = match[1];
  }
  // The probabilities are compared as text, with no tolerance: every digit scram prints must
  // agree.
  EXPECT_EQ(probabilities[1], probabilities[0]);
}

// The standard's time-dependent functions give scram's probabilities at several mission times:
// read from the standard's forms, and written by vort from those and from its own short forms.
TEST(VORTModelFormats, ScramAgreesOnTheStandardTimeFunctions) {
  if (std::system("command -v scram > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "scram is not installed: the time-dependent functions are not compared with it";
  Folder folder;
  folder.Copy(kData / "time_functions.xml");
  folder.Copy(kData / "time_functions.sbe");
  // Prepares the two files that scram reads later: written.xml from the standard's forms and
  // native.xml from the short forms. The reset drops the first model before the second is loaded.
  folder.Write("s.vs",
               "load model \"time_functions.xml\" format = open-psa;\n"
               "print model format = open-psa output = \"written.xml\";\n"
               "reset model;\nload model \"time_functions.sbe\";\n"
               "print model format = open-psa output = \"native.xml\";\n");
  RunResult written = folder.Host({"s.vs"});
  ASSERT_EQ(written.status, 0) << written.err;
  const char* gates[] = {"gTest4", "gTest5", "gTest11", "gExponential", "gGLM", "gWeibull"};
  // Kept as text because each one serves both as scram's mission time and as the first column of
  // vort's table. The script below lists the same times as 100.0 and so on, so both lists must
  // change together.
  const std::vector<std::string> times = {"100", "500", "1000", "4000", "8760"};
  // Pairs what vort computes from with what scram computes from. In the last pair they differ:
  // vort loads the native file, and scram gets the Open-PSA print of that same model.
  struct Source {
    const char* load;   // what vort loads
    const char* scram;  // the file scram reads
  };
  const Source sources[] = {
      {"load model \"time_functions.xml\" format = open-psa;\n", "time_functions.xml"},
      {"load model \"written.xml\" format = open-psa;\n", "written.xml"},
      {"load model \"time_functions.sbe\";\n", "native.xml"},
  };
  for (const Source& source : sources) {
    SCOPED_TRACE(source.scram);
    std::string script = source.load;
    // One vort run handles all the gates and times, leaving a table per gate. scram takes one
    // mission time per run but reports all the gates, so each source costs one vort run and five
    // scram runs.
    for (const char* gate : gates)
      script += std::string("build BDD ") + gate + ";\ncompute probability " + gate +
                " mission-time = [100.0, 500.0, 1000.0, 4000.0, 8760.0] output = \"" + gate + ".txt\";\n";
    // Replaces the script that made written.xml and native.xml; those two files stay in the folder
    // for the later sources.
    folder.Write("s.vs", script);
    RunResult run = folder.Host({"s.vs"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& time : times) {
      RunResult scram = folder.Shell("scram --probability true --mission-time " + time + " " + source.scram);
      ASSERT_EQ(scram.status, 0) << scram.err;
      for (const char* gate : gates) {
        SCOPED_TRACE(std::string(gate) + " at " + time);
        std::smatch match;
        ASSERT_TRUE(std::regex_search(
            scram.out, match,
            std::regex(std::string("<sum-of-products name=\"") + gate + "\"[^>]* probability=\"([^\"]+)\"")))
            << scram.out;
        const std::string rows = folder.Read(std::string(gate) + ".txt");
        // Looks for a whole row, such as a line break, 100, a tab, scram's probability and a line
        // break. Without the last line break, 0.1 would also match a row holding 0.12.
        EXPECT_NE(rows.find("\n" + time + "\t" + match[1].str() + "\n"), std::string::npos) << rows;
      }
    }
  }
}

// The native format has no quoting: a model with a name that would read back as a keyword is
// not printed in it (no file, an earlier one kept), while its Open-PSA print still reads back
// with the same probability.
TEST(VORTModelFormats, NamesTheNativeFormatCannotHoldAreNotPrinted) {
  struct Case {
    const char* file;
    // The name that the message must quote.
    const char* name;
  };
  const Case fixtures[] = {{"keyword_names.xml", "exponential"}, {"time_functions.xml", "exponential"}};
  for (const Case& c : fixtures) {
    SCOPED_TRACE(c.file);
    Folder folder;
    folder.Copy(kData / c.file);
    // The earlier file tests that a refused print leaves its output alone; b.sbe, absent at the
    // start, tests that none is created.
    folder.Write("a.sbe", "earlier\n");
    RunResult run = folder.HostScript(std::string("load model \"") + c.file +
                                      "\" format = open-psa;\nprint model output = \"a.sbe\";\n"
                                      "print model output = \"b.sbe\";\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::string("ERROR code: 10095 file: s.vs line: 2\nthe name \"") + c.name +
                           "\" in the native format: not read by this engine.\n---\n\n");
    EXPECT_EQ(folder.Read("a.sbe"), "earlier\n");
    EXPECT_FALSE(fs::exists(folder.Path() / "b.sbe"));
  }
  Folder folder;
  folder.Copy(kData / "keyword_names.xml");
  // The percent sign marks where the output file goes. The text is used twice in the script,
  // before and after the model passes through b.xml.
  const char* compute = "build BDD top;\ncompute probability top output = \"%\";\n";
  std::string script = std::string("load model \"keyword_names.xml\" format = open-psa;\n") + compute +
                       "print model format = open-psa output = \"b.xml\";\nreset model;\n"
                       "load model \"b.xml\" format = open-psa;\n" + compute;
  // The first replacement removes the first mark, so the same search then finds the second.
  // Another percent sign in the script would upset this.
  script.replace(script.find('%'), 1, "p1.txt");
  script.replace(script.find('%'), 1, "p2.txt");
  RunResult run = folder.HostScript(script);
  ASSERT_EQ(run.status, 0) << run.err;
  // No mission time is given, and the expected row is the one for time 0. This fixed value
  // matters, as the next line would also accept two tables that are wrong in the same way.
  EXPECT_NE(folder.Read("p1.txt").find("\n0\t0.371843\n"), std::string::npos) << folder.Read("p1.txt");
  EXPECT_EQ(folder.Read("p2.txt"), folder.Read("p1.txt"));
  // Each word on its own, wherever it stands.
  for (const char* word : {"exponential", "or", "not", "true", "gate", "atleast", "mission-time",
                           "end", "block"}) {
    SCOPED_TRACE(word);
    folder.Write("w.xml", std::string("<?xml version=\"1.0\"?>\n<opsa-mef>\n<define-gate name=\"top\">"
                                      "<and><basic-event name=\"a\"/><basic-event name=\"") +
                              word + "\"/></and></define-gate>\n</opsa-mef>\n");
    RunResult words = folder.HostScript("load model \"w.xml\" format = open-psa;\n"
                                        "print model output = \"w.sbe\";\n");
    EXPECT_EQ(words.status, 1);
    EXPECT_EQ(words.err, std::string("ERROR code: 10095 file: s.vs line: 2\nthe name \"") + word +
                             "\" in the native format: not read by this engine.\n---\n\n");
    EXPECT_FALSE(fs::exists(folder.Path() / "w.sbe"));
  }
}

// A label the native format cannot hold is refused like a name, no file written; any other label,
// quotes and all, is printed so that it loads back as itself.
TEST(VORTModelFormats, LabelsArePrintedOnlyWhenTheyReadBack) {
  // The percent sign stands for the label, which must be given in XML form, with &quot; for a
  // quote.
  const std::string model = "<?xml version=\"1.0\"?>\n<opsa-mef>\n<define-gate name=\"top\">"
                            "<label>%</label><or><basic-event name=\"a\"/><basic-event name=\"b\"/>"
                            "</or></define-gate>\n</opsa-mef>\n";
  // Works on a copy, so the pattern keeps its mark for the next label. replace returns a reference
  // to the local text, but the lambda returns a string by value, so the caller gets its own copy.
  auto withLabel = [&model](const std::string& label) {
    std::string text = model;
    return text.replace(text.find('%'), 1, label);
  };
  // Both labels clash with the three quotes that close a native label. The first ends in a quote,
  // which would run into the closing ones; the second has three quotes in a row, which would close
  // it early.
  for (const char* label : {"pumps A and B, &quot;both&quot;", "a &quot;&quot;&quot; b"}) {
    SCOPED_TRACE(label);
    Folder folder;
    folder.Write("m.xml", withLabel(label));
    RunResult run = folder.HostScript("load model \"m.xml\" format = open-psa;\n"
                                      "print model output = \"m.sbe\";\n");
    EXPECT_EQ(run.status, 1);
    // The message is checked in two parts, before and after the label, which leaves open how the
    // label itself is shown.
    EXPECT_NE(run.err.find("ERROR code: 10095 file: s.vs line: 2\nthe label \""), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("\" in the native format: not read by this engine.\n"), std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(folder.Path() / "m.sbe"));
  }
  Folder folder;
  // Quotes at the start and pairs of quotes inside are allowed: this label has no three in a row
  // and ends in a letter.
  folder.Write("m.xml", withLabel("&quot;pumps&quot; A &quot;&quot;and&quot;&quot; B"));
  RunResult run = folder.HostScript("load model \"m.xml\" format = open-psa;\n"
                                    "print model output = \"m.sbe\";\nreset model;\n"
                                    "load model \"m.sbe\";\nprint model output = \"n.sbe\";\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // Without the C++ escapes this is gate top """"pumps" A ""and"" B""" = : three opening quotes
  // are followed directly by the label's own first quote.
  EXPECT_NE(folder.Read("m.sbe").find("gate top \"\"\"\"pumps\" A \"\"and\"\" B\"\"\" = "),
            std::string::npos)
      << folder.Read("m.sbe");
  EXPECT_EQ(folder.Read("n.sbe"), folder.Read("m.sbe"));
}

// A NUL byte makes any text input a syntax error at its file and line, told at once: /dev/zero
// as a script, a native model, an Open-PSA model or a data table ends the run straight away.
TEST(VORTModelFormats, BinaryOrEndlessInputIsASyntaxErrorAtOnce) {
  struct Case {
    const char* name;
    // A string and not a char pointer, because one script holds a NUL byte, at which a pointer's
    // text would end. An empty script means that /dev/zero itself is run.
    std::string script;
    // Either the first line alone, to be completed with kNul, or a full message.
    const char* err;
  };
  const char* kNul = "Syntax error (a NUL byte: the file is not text)\n---\n\n";
  // The columns point at the NUL byte: it follows the five letters of build, so column 6, and the
  // thirteen characters of "basic-event a", so column 14. The data table error gives a line only.
  const Case cases[] = {
      {"script", "", "ERROR code: 10090 file: /dev/zero line: 1 column: 1\n"},
      {"native model", "load model \"/dev/zero\";\n",
       "ERROR code: 10090 file: /dev/zero line: 1 column: 1\n"},
      {"Open-PSA model", "load model \"/dev/zero\" format = open-psa;\n",
       "ERROR code: 1001 file: /dev/zero line: 1\nUnexpected NUL byte: the file is not text\n---\n\n"},
      {"data table", "load model \"table.sbe\";\n",
       "ERROR code: 10090 file: /dev/zero line: 1\n"},
      {"script with a NUL on its second line", std::string("print model output = \"x.sbe\";\nbuild") +
                                                   std::string(1, '\0') + ";\n",
       "ERROR code: 10090 file: s.vs line: 2 column: 6\n"},
      {"native model with a NUL", "load model \"nul.sbe\";\n",
       "ERROR code: 10090 file: nul.sbe line: 2 column: 14\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    // The model file itself is sound text; the NUL bytes come from the table that its distribution
    // names.
    folder.Write("table.sbe", "basic-event e = histogram(\"/dev/zero\");\n");
    folder.Write("nul.sbe", std::string("gate g = a;\nbasic-event a") + std::string(1, '\0') + " = 0.1;\n");
    folder.Write("s.vs", c.script);
    RunResult run = folder.Host({c.script.empty() ? "/dev/zero" : "s.vs"});
    EXPECT_EQ(run.status, 1);
    std::string expected = c.err;
    // True when the only line break is the last character, that is, for a first line on its own.
    // The Open-PSA row has its own wording after the first line and is left as it stands.
    if (expected.find('\n') == expected.size() - 1) expected += kNul;
    EXPECT_EQ(run.err, expected);
    // Nothing of a script that does not read runs.
    EXPECT_FALSE(fs::exists(folder.Path() / "x.sbe"));
  }
}
