// Tests of the configuration reader: each malformed file with its message and result, the
// values kept when elements are absent, and the verbose echo of a calculation.
#include "pathgen/PATHGENConfiguration.h"

#include <gtest/gtest.h>

#include "pathgen/PATHGENCalculationData.h"
#include "tests/pathgen/PathgenTestSupport.h"
#include "utility/UTAVLTree.h"
#include "utility/UTFileStream.h"
#include "utility/UTListCell.h"

using namespace pathgentest;

namespace {

// Resumes the search behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the search would match at every
// position.
std::string Replace(std::string text, std::string const& from, std::string const& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Puts the XML declaration on a line of its own before the root, because the reader refuses a file
// that starts directly with the root element.
std::string Config(std::string const& body) {
  return "<?xml version=\"1.0\"?>\n<ov3seqgen>\n" + body + "\n</ov3seqgen>\n";
}

std::string Calc(std::string const& body) {
  return Config("<calculation name=\"c\">" + body + "</calculation>");
}

// A small property that loads without a message. The case of the unknown child of calculation uses
// it, so that its warning is the one thing reported.
const std::string kTarget = "<property><target observer=\"o\" value=\"v\"/></property>";

}  // namespace

TEST(PATHGENConfiguration, MalformedFilesGiveTheirMessage) {
  struct Case {
    char const* name;
    std::string text;  // null text: no file at all
    bool exists;
    // The result does not follow from the word Warning: an unknown tag below the root, a sequence
    // prefix or a property gives 1, while one below a calculation or a filter gives 0 and the
    // calculation is kept.
    int code;
    // Calculations in the list after loading. One that fails is not added, but those read before
    // it stay: with a job tag between two calculations the count is 1, because reading stops at
    // the unknown tag.
    int calculations;
    std::string messages;  // %F stands for the file name
  } cases[] = {
      {"missing file", "", false, 1, 0,
       "Error: unable to load the configuration file \"%F\".\n"},
      {"not XML", "\x01\x02 garbage <<", true, 1, 0,
       "Error: not well formed configuration file \"%F\".\n"},
      {"no xml declaration line", "<ov3seqgen/>", true, 1, 0,
       "Error: not well formed configuration file \"%F\".\n"},
      {"wrong root", "<?xml version=\"1.0\"?>\n<ov3seq/>\n", true, 1, 0,
       "Error: not well formed configuration file \"%F\".\n"},
      {"unknown child of the root", Config("<calculation/><job/><calculation/>"), true, 1, 1,
       "Warning: in configuration file \"%F\", unknown tag \"job\".\n"},
      {"prefix without type", Calc("<prefix/>"), true, 1, 0,
       "Error: not well formed configuration file \"%F\" for the prefix part.\n"},
      {"prefix of another type", Calc("<prefix type=\"list\"/>"), true, 1, 0,
       "Error: in configuration file \"%F\", unknown type \"list\" for the prefix tag.\n"},
      {"script prefix without script", Calc("<prefix type=\"script\"><event name=\"e\"/></prefix>"),
       true, 1, 0, "Error: not well formed configuration file \"%F\" for the prefix part.\n"},
      {"script without file", Calc("<prefix type=\"script\"><script/></prefix>"), true, 1, 0,
       "Error: not well formed configuration file \"%F\" for the prefix part.\n"},
      {"sequence prefix with another tag",
       Calc("<prefix type=\"sequence\"><event name=\"e\"/><fire/></prefix>"), true, 1, 0,
       "Warning: in configuration file \"%F\", unknown tag \"fire\".\n"},
      {"prefix event without name", Calc("<prefix type=\"sequence\"><event/></prefix>"), true, 1,
       0, "Error: not well formed configuration file \"%F\" for the prefix part.\n"},
      {"unknown child of property", Calc("<property><goal/></property>"), true, 1, 0,
       "Warning: in configuration file \"%F\", unknown tag \"goal\".\n"},
      {"target without value", Calc("<property><target observer=\"o\"/></property>"), true, 1, 0,
       "Error: not well formed configuration file \"%F\" for the property part.\n"},
      {"constraint without type", Calc("<property><constraint observer=\"o\" value=\"v\"/></property>"),
       true, 1, 0, "Error: not well formed configuration file \"%F\" for the property part.\n"},
      {"constraint of another type",
       Calc("<property><constraint type=\"sometimes\" observer=\"o\" value=\"v\"/></property>"),
       true, 1, 0, "Error: not well formed configuration file \"%F\" for the property part.\n"},
      {"never without observer", Calc("<property><constraint type=\"never\" value=\"v\"/></property>"),
       true, 1, 0, "Error: not well formed configuration file \"%F\" for the property part.\n"},
      {"max-length without value", Calc("<property><constraint type=\"max-length\"/></property>"),
       true, 1, 0, "Error: not well formed configuration file \"%F\" for the property part.\n"},
      {"lower-case results type", Calc("<results type=\"txt\" file=\"r.txt\"/>"), true, 1, 0,
       "Error: not well formed configuration file \"%F\" for the results part.\n"},
      {"results without file", Calc("<results type=\"TXT\"/>"), true, 1, 0,
       "Error: not well formed configuration file \"%F\" for the results part.\n"},
      {"unknown child of calculation", Calc(kTarget + "<limits/>"), true, 0, 1,
       "Warning: in configuration file \"%F\", unknown tag \"limits\".\n"},
      {"unknown child of filter", Calc("<filter event=\"true\"><event name=\"a\"/><rule/></filter>"),
       true, 0, 1, "Warning: in configuration file \"%F\", unknown tag \"rule\".\n"},
      {"empty root", Config(""), true, 0, 0, ""},
  };
  std::string folder = Scratch();
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = folder + "/config.xml";
    // All cases use the same path, so the file of an earlier case must go first; otherwise a case
    // with exists set to false would load it. Removing an absent file is no error.
    std::filesystem::remove(file);
    if (c.exists) WriteFile(file, c.text);
    // A new messenger for each case, made before loading, keeps the messages of one case out of
    // the next.
    CapturedMessenger messages(folder);
    PATHGENConfiguration configuration;
    EXPECT_EQ(c.code, configuration.LoadConfiguration(UTString(file.c_str())));
    EXPECT_EQ(c.calculations, configuration.GetCalculations().GetItemNumber());
    // Compares the whole text, so an extra message fails the case too. The path is known only at
    // run time, hence the placeholder.
    EXPECT_EQ(Replace(c.messages, "%F", file), messages.Text());
  }
}

TEST(PATHGENConfiguration, ValuesOfAbsentElementsAndRepeats) {
  std::string folder = Scratch();
  std::string file = folder + "/config.xml";
  // Three calculations of growing content: one without children, one whose elements lack their
  // attributes, and one with the values set, the target and the results given twice.
  WriteFile(file, Config(
      "<calculation/>"
      "<calculation><sequences/><property/></calculation>"
      "<calculation><sequences number=\"x7\" propagate=\"True\" propagation-number=\"3\"/>"
      "  <property><constraint type=\"max-length\" value=\"12\"/>"
      "    <target observer=\"a\" value=\"1\"/><target observer=\"b\" value=\"2\"/></property>"
      "  <filter event=\"true\"/>"
      "  <results type=\"SIMU\" file=\"s\"/><results type=\"CSV\" file=\"c\"/></calculation>"));
  CapturedMessenger messages(folder);
  PATHGENConfiguration configuration;
  ASSERT_EQ(0, configuration.LoadConfiguration(UTString(file.c_str())));
  UTList& list = configuration.GetCalculations();
  ASSERT_EQ(3, list.GetItemNumber());
  auto* bare = static_cast<PATHGENCalculationData*>(list.GetNthItem(1));
  // Without a sequences element the numbers are 0, and without a property or results element those
  // pointers are null.
  EXPECT_EQ(0, bare->GetSequencesNumber());
  EXPECT_FALSE(bare->GetDiracPropagation());
  EXPECT_EQ(0, bare->GetDiracPropagationNumber());
  EXPECT_EQ(nullptr, bare->GetTarget());
  EXPECT_EQ(nullptr, bare->GetResults());
  auto* defaults = static_cast<PATHGENCalculationData*>(list.GetNthItem(2));
  // An element that is present but lacks its attribute gives -1 where an absent one gives 0, so an
  // empty sequences element is not the same as none.
  EXPECT_EQ(-1, defaults->GetSequencesNumber());
  EXPECT_EQ(-1, defaults->GetDiracPropagationNumber());
  EXPECT_EQ(-1, defaults->GetSequenceLength());
  ASSERT_NE(nullptr, defaults->GetConstraints());
  // An empty property still gets a constraint list, so the result is a list without items and not
  // null.
  EXPECT_TRUE(defaults->GetConstraints()->IsEmpty());
  auto* full = static_cast<PATHGENCalculationData*>(list.GetNthItem(3));
  EXPECT_EQ(0, full->GetSequencesNumber());  // a malformed number reads as 0
  EXPECT_FALSE(full->GetDiracPropagation());  // only "true" is true
  EXPECT_EQ(3, full->GetDiracPropagationNumber());
  EXPECT_EQ(12, full->GetSequenceLength());
  ASSERT_NE(nullptr, full->GetTarget());
  // A repeated target replaces the earlier one, so b stands and a is gone. Repeated results
  // elements add up instead, which gives the 2 checked below.
  EXPECT_STREQ("b", full->GetTarget()->GetObserverName().ToCString());
  EXPECT_TRUE(full->GetEventsToFilter());
  // Filtering can be switched on without naming an event, and the set of names is then null, so
  // code that reads it must check first.
  EXPECT_EQ(nullptr, full->GetFilteredEvents());
  ASSERT_NE(nullptr, full->GetResults());
  EXPECT_EQ(2, full->GetResults()->GetItemNumber());
  // Neither the malformed number nor the capital in True is reported; both are replaced silently
  // by 0 and false.
  EXPECT_EQ("", messages.Text());
}

TEST(PATHGENConfiguration, EchoOfACalculation) {
  std::string folder = Scratch();
  std::string file = folder + "/config.xml";
  WriteFile(file, Config(
      "<calculation name=\"loss\">"
      "  <prefix type=\"sequence\"><event name=\"e1\" transition=\"4\"/><event name=\"e2\"/></prefix>"
      "  <property><target observer=\"lost\" value=\"true\"/>"
      "    <constraint type=\"always\" observer=\"ok\" value=\"true\"/>"
      "    <constraint type=\"never\" observer=\"x\" value=\"3\"/></property>"
      "  <sequences number=\"10\" propagate=\"true\" propagation-number=\"5\"/>"
      "  <filter event=\"false\"><event name=\"zeta\"/><event/><event name=\"alpha\"/></filter>"
      "  <results type=\"TXT\" file=\"out.txt\"/><results type=\"XML\" file=\"out.xml\"/>"
      "</calculation>"
      "<calculation><prefix type=\"script\"><script file=\"p.scr\"/></prefix></calculation>"));
  CapturedMessenger messages(folder);
  PATHGENConfiguration configuration;
  ASSERT_EQ(0, configuration.LoadConfiguration(UTString(file.c_str())));
  std::string echo = folder + "/echo.txt";
  {
    // The inner block ends the life of the stream before the file is read back, so that no text is
    // still waiting in a buffer.
    UTFileStream stream(false, UTString(echo.c_str()));
    // Cells count from 1. Both calculations print to the same stream one after the other, so the
    // echo is compared as a single text.
    for (UTListCell* cell = configuration.GetCalculations().GetNthCell(1); cell;
         cell = cell->GetNextCell()) {
      static_cast<PATHGENCalculationData*>(cell->GetItem())->Print(stream);
    }
  }
  // Absent values show here. The event e2 has no transition and prints -1; a property without
  // max-length prints as not bounded, while the second calculation, which has no property, prints
  // 0. The filter event without a name is left out, and the names come in alphabetical order
  // although zeta was written first. A missing name or target leaves no text, but the constraints
  // heading is printed regardless.
  EXPECT_EQ(
      "calculation \"loss\"\n"
      "  prefix sequence\n"
      "    fire(e1,4)\n"
      "    fire(e2,-1)\n"
      "  target(lost,true)\n"
      "  constraints\n"
      "    always(ok,true)\n"
      "    never(x,3)\n"
      "    max-length = not bounded\n"
      "  number of sequences = 10\n"
      "  Dirac Propagation = true\n"
      "  Dirac Propagation number = 5\n"
      "  filtered events: false\n"
      "    \"alpha\"\n"
      "    \"zeta\"\n"
      "  results\n"
      "    type = txt, file = \"out.txt\"\n"
      "    type = xml, file = \"out.xml\"\n"
      "calculation\n"
      "  prefix script: \"p.scr\"\n"
      "  constraints\n"
      "    max-length = 0\n"
      "  number of sequences = 0\n"
      "  Dirac Propagation = false\n"
      "  Dirac Propagation number = 0\n",
      ReadFile(echo));
}
