// The check command: its own reports, the need of a target model, and the findings of each check
// word on the source model, every one unlocated and counted.
#include "vort/script/VORTInterpreter.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/vort/script/VORTParsedScript.h"
#include "tests/vort/script/VORTScriptTestSupport.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTPath.h"

namespace {

using vorttest::ParsedScript;

// Everything left undefined once, and two parameters defined through each other.
const char kModel[] =
    "gate top = g or b or h;\n"
    "gate g;\n"
    "basic-event b;\n"
    "house-event h;\n"
    "parameter p;\n"
    "parameter q = r;\n"
    "parameter r = q;\n";

TEST(VORTInterpreterCheck, NeedsATargetModelAndOneKnownWord) {
  ParsedScript script(
      "check model;\ncheck model extra;\ncheck;\ncheck Model;\ncheck 3;\ncheck top-event;");
  VORTInterpreter& in = script.Get();
  // The source model has an undefined gate, but no check runs before a target exists.
  in.GetSourceModel()->NewVariable(303, new VORTPath("g", true));
  EXPECT_EQ(script.Run(1), 1u);
  EXPECT_EQ(script.Messages(),
            "ERROR code: 11001 file: s.vs line: 1 | The target model has not been built yet.\n");

  in.SetTargetModel(in.GetSourceModel());
  for (int i = 2; i <= 5; i++) EXPECT_EQ(script.Run(i), 1u);
  EXPECT_EQ(script.Messages(),
            "ERROR code: 11202 | Wrong number of arguments: 1 expected, 2 given.\n"
            "ERROR code: 11202 | Wrong number of arguments: 1 expected, 0 given.\n"
            "ERROR code: 11210 file: s.vs line: 4 | Invalid value Model of argument 1.\n"
            "ERROR code: 11205 file: s.vs line: 5 | The value of argument 1 must be an "
            "identifier.\n");
  // The word is accepted and examines nothing.
  EXPECT_EQ(script.Run(6), 0u);
  EXPECT_EQ(script.Messages(), "");
}

TEST(VORTInterpreterCheck, EachWordReportsEveryFindingOfItsCheck) {
  vorttest::ScratchFolder folder;
  folder.Write("m.sbe", kModel);
  struct Case {
    const char* word;
    unsigned errors;
    const char* messages;
  };
  const Case cases[] = {
      {"model", 5,
       "ERROR code: 10035 | Gate g is not defined\n"
       "ERROR code: 10036 | Basic event b is not defined\n"
       "ERROR code: 10037 | House event h is not defined\n"
       "ERROR code: 10038 | Parameter p is not defined\n"
       "ERROR code: 10110 | Loop detected in definition of parameter q\n"},
      {"events", 3,
       "ERROR code: 10035 | Gate g is not defined\n"
       "ERROR code: 10036 | Basic event b is not defined\n"
       "ERROR code: 10037 | House event h is not defined\n"},
      {"gates", 1, "ERROR code: 10035 | Gate g is not defined\n"},
      {"basic-events", 1, "ERROR code: 10036 | Basic event b is not defined\n"},
      {"house-events", 1, "ERROR code: 10037 | House event h is not defined\n"},
      {"parameters", 1, "ERROR code: 10038 | Parameter p is not defined\n"},
      {"top-event", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    ParsedScript script(std::string("load model \"m.sbe\";\ncheck ") + c.word + ";");
    VORTInterpreter& in = script.Get();
    ASSERT_EQ(script.Run(1), 0u) << script.Messages();
    in.SetTargetModel(in.GetSourceModel());
    EXPECT_EQ(script.Run(2), c.errors);
    EXPECT_EQ(script.Messages(), c.messages);
  }
}

// The check reads the source model even when the target is another model.
TEST(VORTInterpreterCheck, ReadsTheSourceModel) {
  ParsedScript script("check gates;");
  VORTInterpreter& in = script.Get();
  in.GetSourceModel()->NewVariable(303, new VORTPath("g", true));
  VORTModel* target = new VORTModel(true);
  target->NewVariable(303, new VORTPath("other", true));
  in.SetTargetModel(target);
  EXPECT_EQ(script.Run(1), 1u);
  EXPECT_EQ(script.Messages(), "ERROR code: 10035 | Gate g is not defined\n");
}

}  // namespace
