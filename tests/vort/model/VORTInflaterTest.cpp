// Tests of the inflater: nested blocks from dotted names, relative references, declarations
// created for undeclared references, the error messages, progress lines and carried tables.
#include "vort/model/VORTInflater.h"

#include <gtest/gtest.h>

#include <string>

#include "quil/extensions/QUILAttributeList.h"
#include "tests/vort/model/VORTModelMessages.h"
#include "tests/vort/model/VORTModelTestHelpers.h"
#include "vort/model/VORTBlock.h"
#include "vort/model/VORTEmpiricalDistribution.h"
#include "vort/model/VORTFlattener.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTParameter.h"

namespace {

// Turns flat models, in which a dotted name is one single component, into nested blocks and checks
// the blocks, references, messages and progress lines that result. A test fills flat, calls
// Inflate(), then reads the result through Find() or looks at errors and the messenger. The lines
// printed tell how far the inflater went: these five on success, fewer when it gives up. The last
// test goes the other way too, flattening the result to get the first names back.
const char* ALL_LINES = "-- 1\n-- 2\n-- 3\n-- 4\n-- 5\n";

class VORTInflaterTest : public ::testing::Test {
protected:
  void SetUp() override {
    balance = QUILMemoryManager::GetAllocationBalance();
    messenger = new QUILMessenger();
    // Registers the message patterns, so that the tests can compare texts as well as codes.
    AddTransformationMessages(messenger);
    flat = new VORTModel(true);
  }
  void TearDown() override {
    // Null when the inflater refused the model, which delete accepts.
    delete inflated;
    delete flat;
    delete messenger;
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }
  // A flat declaration: its whole dotted name is one component.
  VORTVariable* Gate(const char* name, int refKind, const char* child) {
    // The second argument keeps the text whole: a.b.g is one component here, whereas the path in
    // Find() is split at its dots to go down through the blocks.
    VORTVariable* g = flat->NewVariable(VORT_GATE, new VORTPath(name, true));
    VORTGate* o = VORTGate::NewOr(flat, nullptr);
    // The child need not be declared. The kind given here is then the one the inflater uses to
    // declare it.
    o->AddChild(VORTGate::NewReference(flat, refKind, new VORTPath(child, true)));
    g->SetDefinition(o);
    return g;
  }
  // Returns the captured progress lines and leaves the model in inflated. That member is
  // overwritten, so a test calling this twice must delete the earlier result first.
  std::string Inflate() {
    VORTInflater inflater(messenger);
    testing::internal::CaptureStdout();
    inflated = inflater.Inflate(&errors, flat);
    return testing::internal::GetCapturedStdout();
  }
  VORTDeclaration* Find(const char* path) {
    VORTPath p(path, false);
    return inflated->LookForDeclaration(&p, VORTDeclaration::AcceptAll, nullptr);
  }
  // Expects a declared variable whose definition starts with a reference, as those made by Gate()
  // do; nothing is checked on the way.
  std::string FirstReferencePath(const char* path) {
    auto* v = static_cast<VORTVariable*>(Find(path));
    auto* ref = static_cast<VORTTerm*>(v->GetDefinition()->GetChildren()->GetFirstItem());
    return ref->GetReferredPortPath()->GetText();
  }

  long balance = 0;
  QUILMessenger* messenger = nullptr;
  VORTModel* flat = nullptr;
  VORTModel* inflated = nullptr;
  unsigned int errors = 0;
};

TEST_F(VORTInflaterTest, DottedNamesBecomeBlocksAndReferencesRelative) {
  Gate("a.b.g", VORT_GATE, "a.c.h");
  Gate("a.c.h", VORT_BASIC_EVENT, "x.e");
  flat->NewVariable(VORT_BASIC_EVENT, new VORTPath("top", true));
  EXPECT_EQ(Inflate(), ALL_LINES);
  ASSERT_NE(inflated, nullptr) << Messages(messenger);
  EXPECT_FALSE(inflated->IsPure());
  EXPECT_EQ(Names(inflated->GetDeclarations()), "a top x");
  EXPECT_EQ(Names(static_cast<VORTBlock*>(Find("a"))->GetDeclarations()), "b c");
  // From block a.b, owner leads to a, which also contains c, hence owner.c.h.
  EXPECT_EQ(FirstReferencePath("a.b.g"), "owner.c.h");
  // The undeclared x.e is made, of the kind the reference asks for.
  ASSERT_NE(Find("x.e"), nullptr);
  EXPECT_EQ(Find("x.e")->GetKind(), VORT_BASIC_EVENT);
  // Blocks a.c and x share nothing but the model, so two owner steps are needed, from a.c to a and
  // from a to the model, before x.e.
  EXPECT_EQ(FirstReferencePath("a.c.h"), "owner.owner.x.e");
  // No linking attribute stays on either side.
  EXPECT_EQ(static_cast<VORTDeclaration*>(flat->GetDeclarations()->GetFirstItem())
                ->GetAttributes()->GetAttribute("_REFERENCE_TO_TARGET_OBJECT"), nullptr);
  EXPECT_EQ(Find("a.b.g")->GetAttributes()->GetAttribute("_REFERENCE_TO_SOURCE_OBJECT"), nullptr);
}

TEST_F(VORTInflaterTest, ErrorsGiveTheirMessages) {
  // A declaration named like a block made for another one.
  Gate("a.b", VORT_GATE, "a.b");
  flat->NewParameter(new VORTPath("a", true));
  EXPECT_EQ(Inflate(), "-- 1\n-- 2\n-- 3\n-- 4\n");
  EXPECT_EQ(inflated, nullptr);
  EXPECT_EQ(errors, 1u);
  EXPECT_EQ(Messages(messenger), "12003 a is already declared with another type.");
  // The links set on the flat declarations must go on failure too, as the objects they lead to are
  // not returned.
  EXPECT_EQ(static_cast<VORTDeclaration*>(flat->GetDeclarations()->GetFirstItem())
                ->GetAttributes()->GetAttribute("_REFERENCE_TO_TARGET_OBJECT"), nullptr);
}

TEST_F(VORTInflaterTest, BlocksAsDeepAsTheReadersRead) {
  // Added here so that Messages() can give the text of this code as well.
  messenger->NewMessagePattern(1013, 0, "Elements nested too deeply");
  struct Case {
    int dots;
    bool inflates;
  };
  // The number of dots is the number of nested blocks: 3 dots give a.a.a.a, an event within three
  // blocks. The first two cases sit on either side of the limit, and the third is far beyond it
  // and must end with the same message.
  for (const Case& c : {Case{1000, true}, Case{1001, false}, Case{100000, false}}) {
    SCOPED_TRACE(c.dots);
    delete flat;
    // Frees the result of the previous pass. It is set to null because a refused model must leave
    // nothing for the next check or for TearDown().
    delete inflated;
    inflated = nullptr;
    flat = new VORTModel(true);
    messenger->ResetMessages();
    errors = 0;
    std::string name = "a";
    for (int k = 0; k < c.dots; ++k) name += ".a";
    flat->NewVariable(VORT_BASIC_EVENT, new VORTPath(name.c_str(), true));
    Inflate();
    EXPECT_EQ(inflated != nullptr, c.inflates);
    EXPECT_EQ(Messages(messenger), c.inflates ? "" : "1013 Elements nested too deeply");
  }
}

TEST_F(VORTInflaterTest, AModelThatIsNotPureIsRefused) {
  delete flat;
  flat = new VORTModel(false);
  // The refusal comes before the first progress line, so the output is empty.
  EXPECT_EQ(Inflate(), "");
  EXPECT_EQ(inflated, nullptr);
  EXPECT_EQ(errors, 1u);
  EXPECT_EQ(Messages(messenger), "12007 A pure model was expected.");
}

TEST_F(VORTInflaterTest, HistogramTablesAreCarriedAndTheResultFlattensBack) {
  VORTParameter* p = flat->NewParameter(new VORTPath("B.h", true));
  VORTStochasticExpression* h = VORTStochasticExpression::NewOperation(flat, VORTStochasticExpression::HISTOGRAM, nullptr);
  auto* table = new VORTEmpiricalDistribution(VORTEmpiricalDistribution::HISTOGRAM, "h.txt");
  // The attribute owns the table: it is given the function that deletes it.
  h->GetAttributes()->SetAttribute("__HISTOGRAM__", table, VORTEmpiricalDistribution::Delete);
  p->SetDefinition(h);
  // The event comes first: a nested block is flattened before its parent's later declarations.
  flat->NewVariable(VORT_BASIC_EVENT, new VORTPath("B.e", true));
  Gate("B.C.g", VORT_EVENT, "B.e");
  Inflate();
  ASSERT_NE(inflated, nullptr) << Messages(messenger);
  auto* copy = static_cast<VORTParameter*>(Find("B.h"));
  // The copied expression must have its table too, although it is kept as an attribute and not as
  // an operand.
  EXPECT_NE(copy->GetDefinition()->GetAttributes()->GetAttributeValue("__HISTOGRAM__"), nullptr);
  // Flattening the inflated model gives the flat names back.
  VORTFlattener flattener(messenger);
  unsigned int flattenErrors = 0;
  VORTModel* again = flattener.Flatten(&flattenErrors, inflated);
  ASSERT_NE(again, nullptr) << Messages(messenger);
  // The three names are whole again, with the event and the parameter of B beside the gate that
  // was in B.C.
  EXPECT_EQ(Names(again->GetDeclarations()), "B.C.g B.e B.h");
  // Kept as one component, since the declarations of the flattened model are named that way.
  VORTPath g("B.C.g", true);
  auto* gate = static_cast<VORTVariable*>(again->LookForDeclaration(&g, VORTDeclaration::AcceptAll, nullptr));
  auto* ref = static_cast<VORTTerm*>(gate->GetDefinition()->GetChildren()->GetFirstItem());
  // The reference is back to the full name, and it is resolved: a reference of kind VORT_EVENT
  // finds the basic event B.e.
  EXPECT_EQ(std::string(ref->GetReferredPortPath()->GetText()), "B.e");
  EXPECT_NE(ref->GetReferredPort(), nullptr);
  // The flattened model belongs to the test and has to go before TearDown() compares the balance.
  delete again;
}

}  // namespace
