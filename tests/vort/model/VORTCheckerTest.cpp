// Tests of VORTChecker: missing definitions, loops through parameters and gates, and the
// flatness of a pre-processed top gate.
#include "vort/model/VORTChecker.h"

#include <gtest/gtest.h>

#include <string>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "tests/vort/model/VORTFormatsTestHelpers.h"
#include "vort/model/VORTContainer.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTVariable.h"

using vorttest::Engine;

namespace {

// Reads the model, runs the check, and gives "code:name" for every report.
std::string Check(const std::string& text, void (VORTChecker::*check)(unsigned*, VORTModel*)) {
  // A fresh engine for every call keeps the model and the reports of one table row out of the
  // next.
  Engine engine;
  // Reading must give 0 before the check counts for anything. The streamed report text is
  // evaluated only when this expectation fails, so on success it takes nothing from the engine.
  EXPECT_EQ(engine.ReadText(text), 0u) << engine.ReportTexts();
  unsigned errors = 0;
  (engine.interpreter.GetChecker()->*check)(&errors, engine.model);
  // The text is held in a string of its own, which outlives the engine that is destroyed on
  // return.
  std::string texts = engine.ReportTexts();
  // No mark stays behind: the later walks take a visit mark other than 0 as visited.
  QUILCursor* cursor = engine.model->GetDeclarations()->NewCursor();
  // The cursor belongs to this function, so it is deleted after the loop. The expectations inside
  // do not return early, which keeps that delete reachable after a failure.
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    auto* declaration = static_cast<VORTDeclaration*>(cursor->GetItem());
    EXPECT_EQ(declaration->GetAttributes()->GetAttribute("__LOOP_DETECTION__"), nullptr);
    EXPECT_EQ(declaration->GetMark(), 0) << declaration->GetName();
  }
  delete cursor;
  return texts;
}

// The lookup accepts a declaration of whatever sort and the cast is unchecked, so the name must be
// that of a variable. The path is a local and serves the lookup only.
VORTVariable* Find(Engine& engine, const char* name) {
  VORTPath path(name, true);
  return static_cast<VORTVariable*>(
      engine.model->LookForDeclaration(&path, VORTDeclaration::AcceptAll, nullptr));
}

}  // namespace

// Each row is a whole model as text with the exact reports expected, in order. An extra report, a
// missing one or another order fails the row.
TEST(VORTChecker, DefinitionsAndLoops) {
  struct Case {
    const char* name;
    const char* text;
    const char* reports;
  };
  // In the first row the walk goes G1, G2, G1, and one report is expected for the loop, not one
  // per gate. In the acyclic row h is both a declaration and a child of g, and meeting it twice
  // must not count as a loop. In the last row g names e and the expression of e names g, yet
  // nothing is reported.
  const Case cases[] = {
      {"loop through two gates", "gate G1 = G2 or e1; gate G2 = G1 and e2;"
                                 "basic-event e1 = 0.1; basic-event e2 = 0.2;",
       "Loop detected in definition of variable G1\n"},
      {"parameter defined through itself", "parameter p = p + 1;",
       "Loop detected in definition of parameter p\n"},
      {"acyclic model", "gate g = a and h; gate h = a or b; basic-event a = p; basic-event b = 0.1;"
                        "parameter p = q * 2; parameter q = 0.5;",
       ""},
      {"undefined declarations",
       "gate g; basic-event b; house-event h; parameter p;",
       "Gate g is not defined\nBasic event b is not defined\nHouse event h is not defined\n"
       "Parameter p is not defined\n"},
      {"events are not entered", "gate g = e; basic-event e = g + 1;", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Check(c.text, &VORTChecker::CheckModel), c.reports);
  }
}

TEST(VORTChecker, EventsOfNoStatedKind) {
  Engine engine;
  ASSERT_EQ(engine.ReadText("gate g = e;"), 0u);
  // The text only refers to e, so its declaration is added by hand with kind 301, the event of no
  // stated kind. It gets no definition, while g has one and stays out of the reports.
  engine.model->NewVariable(301, new VORTPath("e", false));
  unsigned errors = 0;
  // One undefined event is expected to give three lines here, as a gate, as a basic event and as a
  // house event.
  engine.interpreter.GetChecker()->CheckModel(&errors, engine.model);
  EXPECT_EQ(engine.ReportTexts(),
            "Gate e is not defined\nBasic event e is not defined\nHouse event e is not defined\n");
  // The expected text holds the new line alone, so the earlier ReportTexts call must have taken
  // the first three. The counter is not reset between the checks: 3 + 1 gives the 4 tested below.
  engine.interpreter.GetChecker()->CheckEvents(&errors, engine.model);
  EXPECT_EQ(engine.ReportTexts(), "Event e is not defined\n");
  EXPECT_EQ(errors, 4u);
}

TEST(VORTChecker, PreprocessedGates) {
  struct Case {
    const char* name;
    const char* text;
    const char* reports;
  };
  // References may be negated and atleast may stand over them in a flat gate, but a negated group,
  // atmost, nand and nor are reported. In the last row top is flat itself and gets no line; h
  // comes before g, as in its formula.
  const Case cases[] = {
      {"constant true", "gate top = true;", "Gate top reduces to constant true (after pre-processing)\n"},
      {"constant false", "gate top = false;",
       "Gate top reduces to constant false (after pre-processing)\n"},
      {"flat", "gate top = a and not b and h; gate h = atleast 2 (a, b, not c);", ""},
      {"not over an and", "gate top = a or not (b and c);",
       "Gate top is not a flat formula (after pre-processing)\n"},
      {"atmost over references", "gate top = atmost 1 (a, b);",
       "Gate top is not a flat formula (after pre-processing)\n"},
      {"below the top, dependencies first", "gate top = h or g; gate h = nand(a, b); gate g = nor(a);",
       "Gate h is not a flat formula (after pre-processing)\n"
       "Gate g is not a flat formula (after pre-processing)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    // A fatal assertion, because without a model that was read there would be no top gate to hand
    // to the checker.
    ASSERT_EQ(engine.ReadText(std::string("#pure-model\n") + c.text), 0u);
    QUILCursor* cursor = engine.model->GetDeclarations()->NewCursor();
    // The references of every declaration are resolved before the check, which starts from top and
    // has to reach the gates below it.
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
      engine.model->ResolveReferences(static_cast<VORTDeclaration*>(cursor->GetItem()));
    delete cursor;
    unsigned errors = 0;
    engine.interpreter.GetChecker()->CheckPreprocessedGate(&errors, Find(engine, "top"));
    EXPECT_EQ(engine.ReportTexts(), c.reports);
  }
}

TEST(VORTChecker, LongChainsNeedNoStack) {
  // 100,000 gates each defined by the next, the last closing the loop on the first.
  Engine engine;
  const int n = 100000;
  // For k = 99999 the index (k + 1) % n is 0, which closes the loop. Up to then each gate names
  // one that is not declared yet, so the definition can hold only a path at this point.
  for (int k = 0; k < n; ++k) {
    VORTVariable* gate =
        engine.model->NewVariable(303, new VORTPath(("g" + std::to_string(k)).c_str(), true));
    gate->SetDefinition(VORTGate::NewReference(
        engine.model, 303, new VORTPath(("g" + std::to_string((k + 1) % n)).c_str(), true)));
  }
  unsigned errors = 0;
  // The loop runs through all 100,000 gates, so a walk with one nested call per gate would go that
  // deep. One report is expected, for g0, the gate declared first.
  engine.interpreter.GetChecker()->CheckModel(&errors, engine.model);
  EXPECT_EQ(engine.ReportTexts(), "Loop detected in definition of variable g0\n");
}
