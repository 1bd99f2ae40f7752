// Tests of declarations and containers: indexing, lookup with main, owner and aliases, full and
// relative paths, resolution, reference counts and the collection of a cone's ports.
#include "vort/model/VORTContainer.h"

#include <gtest/gtest.h>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/extensions/QUILException.h"
#include "tests/vort/model/VORTModelTestHelpers.h"
#include "vort/model/VORTBlock.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTParameter.h"

namespace {

// model { block a { block b { gate g; } block c { gate h; } gate ga; } event e; }
class VORTContainerLookup : public ::testing::Test {
protected:
  // The tree is built afresh for each test, so aliases and declarations added by one test never
  // reach another.
  void SetUp() override {
    // Read before the first allocation, so that TearDown compares like with like.
    balance = QUILMemoryManager::GetAllocationBalance();
    model = new VORTModel(false);
    // The paths handed to the New calls are not deleted here, yet the balance must come out even
    // in TearDown: the declarations take them over.
    a = model->NewBlock(P("a"));
    b = a->NewBlock(P("b"));
    c = a->NewBlock(P("c"));
    g = b->NewVariable(VORT_GATE, P("g"));
    h = c->NewVariable(VORT_GATE, P("h"));
    ga = a->NewVariable(VORT_GATE, P("ga"));
    e = model->NewVariable(VORT_BASIC_EVENT, P("e"));
    klass = model->NewClass(P("k"));
  }
  // Deleting the model must release the whole tree, including what a test added to it. Whatever
  // else a test obtains, such as a path from a lookup of its own, it has to release before this
  // point.
  void TearDown() override {
    delete model;
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }
  // The lookup only borrows the path, so it is deleted here once the answer is known. The mismatch
  // flag goes straight through to the caller.
  VORTDeclaration* Find(VORTContainer* from, const char* text, VORTDeclarationPredicate p, bool* mismatch) {
    VORTPath* path = P(text);
    VORTDeclaration* d = from->LookForDeclaration(path, p, mismatch);
    delete path;
    return d;
  }

  long balance = 0;
  VORTModel* model = nullptr;
  // These pointers are borrowed from the model and die with it. A test must not delete them.
  VORTBlock *a = nullptr, *b = nullptr, *c = nullptr, *klass = nullptr;
  VORTVariable *g = nullptr, *h = nullptr, *ga = nullptr, *e = nullptr;
};

}  // namespace

// Each row gives a starting container, a path and a predicate, and expects both the declaration
// and the mismatch flag.
TEST_F(VORTContainerLookup, PathsFindTheirDeclarations) {
  struct Case {
    const char* name;
    VORTContainer* from;
    const char* path;
    VORTDeclarationPredicate predicate;
    VORTDeclaration* expected;
    // A mismatch does not mean that nothing was found: the row through a gate returns ga and the
    // rejected predicate returns g, both with the flag set. The empty path from a class sets the
    // flag and returns null, while an unknown name returns null without it.
    bool mismatch;
  };
  // The path of eleven names starts in c: owner is a, the next owner is the model, then a and
  // owner alternate until a.b.g leads down to g. From a, the first owner is the model and the
  // second leads nowhere, which gives null and no mismatch.
  const Case cases[] = {
      {"plain name", b, "g", VORTDeclaration::AcceptAll, g, false},
      {"main from deep inside", b, "main.a", VORTDeclaration::IsModelOrBlock, a, false},
      {"main then down", c, "main.a.b.g", VORTDeclaration::IsGate, g, false},
      {"owner then down", b, "owner.c.h", VORTDeclaration::IsGate, h, false},
      {"eleven names", c, "owner.owner.a.owner.a.owner.a.owner.a.b.g", VORTDeclaration::IsGate, g, false},
      {"owner past the model", a, "owner.owner.x", VORTDeclaration::AcceptAll, nullptr, false},
      {"through a gate", a, "ga.x", VORTDeclaration::AcceptAll, ga, true},
      {"predicate rejects", b, "g", VORTDeclaration::IsBasicEvent, g, true},
      {"unknown name", b, "zz", VORTDeclaration::AcceptAll, nullptr, false},
      {"ends on owner", b, "owner", VORTDeclaration::AcceptAll, nullptr, false},
      {"empty path names the container", b, nullptr, VORTDeclaration::IsModelOrBlock, b, false},
      {"empty path from a class", klass, nullptr, VORTDeclaration::IsModelOrBlock, nullptr, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Starting from the opposite of the expected value makes a lookup that leaves the flag
    // unwritten fail the row.
    bool mismatch = !k.mismatch;
    EXPECT_EQ(Find(k.from, k.path, k.predicate, &mismatch), k.expected);
    EXPECT_EQ(mismatch, k.mismatch);
  }
}

TEST_F(VORTContainerLookup, AliasesExpandInPlace) {
  VORTPath* target = P("b");
  a->SetAlias("x", target);
  // The target path is gone before the first lookup, so the alias must not depend on the caller's
  // object.
  delete target;
  bool mismatch = true;
  // From a, x.g becomes b.g, which names the gate g.
  EXPECT_EQ(Find(a, "x.g", VORTDeclaration::IsGate, &mismatch), g);
  EXPECT_FALSE(mismatch);
  VORTPath* empty = P(nullptr);
  // An alias may stand for an empty path. Then y alone names nothing, while y.b.g shrinks to b.g
  // and still finds g.
  a->SetAlias("y", empty);
  delete empty;
  EXPECT_EQ(Find(a, "y", VORTDeclaration::AcceptAll, &mismatch), nullptr);
  EXPECT_EQ(Find(a, "y.b.g", VORTDeclaration::AcceptAll, &mismatch), g);
}

TEST_F(VORTContainerLookup, SelfReferringAliasesEnd) {
  struct Case {
    const char* name;
    const char* alias;
    const char* target;
    const char* lookup;
  };
  // Expansion alone would not end in these rows: x stays x; x grows to x.y and then x.y.y; p
  // becomes q.g, then p.g, then q.g.g. The lookup has to give up by itself.
  const Case cases[] = {{"to itself", "x", "x", "x"},
                        {"to itself and more", "x", "x.y", "x"},
                        {"ping-pong", "p", "q.g", "p"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    VORTPath* target = P(k.target);
    b->SetAlias(k.alias, target);
    delete target;
    // Only the ping-pong row needs a second alias, from q back to p, to close its circle. Wrapping
    // the name in a string compares the characters, not the pointers.
    if (std::string(k.alias) == "p") {
      VORTPath* back = P("p");
      b->SetAlias("q", back);
      delete back;
    }
    bool mismatch = true;
    // The point is that the call returns, and with null. The mismatch flag is left unchecked here.
    EXPECT_EQ(Find(b, k.lookup, VORTDeclaration::AcceptAll, &mismatch), nullptr);
  }
}

TEST_F(VORTContainerLookup, SecondDeclarationOfANameIsListedNotIndexed) {
  // The block b already has a gate g, so this event comes second under the name, though it is of
  // another kind.
  VORTVariable* second = b->NewVariable(VORT_BASIC_EVENT, P("g"));
  EXPECT_TRUE(b->GetDeclarations()->DoesContainItem(second));
  bool mismatch = true;
  // The name keeps leading to the first declaration. The second can be reached only through the
  // list.
  EXPECT_EQ(Find(b, "g", VORTDeclaration::AcceptAll, &mismatch), g);
  // An instance is listed like other declarations, but a lookup of its name finds nothing.
  VORTBlock* instance = b->NewInstance(P("i"), P("k"));
  EXPECT_EQ(Find(b, "i", VORTDeclaration::AcceptAll, &mismatch), nullptr);
  EXPECT_TRUE(b->GetDeclarations()->DoesContainItem(instance));
}

TEST_F(VORTContainerLookup, AdoptedDeclarationsAreListedAndIndexedAsMade) {
  // Taken from nowhere: a declaration made without parent, as a pass that moves one holds it.
  auto* moved = new VORTVariable(nullptr, VORT_BASIC_EVENT, nullptr);
  moved->SetPath(P("m"));
  // From here on the model owns the declaration, so the test does not delete it. Adopting sets the
  // parent, appends to the list and enters the name into the index.
  model->Adopt(moved);
  EXPECT_EQ(moved->GetParent(), model);
  EXPECT_EQ(model->GetDeclarations()->GetLastItem(), moved);
  bool mismatch = true;
  EXPECT_EQ(Find(model, "m", VORTDeclaration::AcceptAll, &mismatch), moved);
  EXPECT_FALSE(mismatch);
  auto* second = new VORTVariable(nullptr, VORT_GATE, nullptr);
  // The name e is taken since SetUp. Adopting still appends the newcomer to the list, but the
  // lookup below keeps giving the first e.
  second->SetPath(P("e"));
  model->Adopt(second);
  EXPECT_EQ(model->GetDeclarations()->GetLastItem(), second);
  EXPECT_EQ(Find(model, "e", VORTDeclaration::AcceptAll, &mismatch), e);
}

// Here the wanted kind takes the place of the predicate. The rows show which declared kinds
// satisfy which wanted ones.
TEST_F(VORTContainerLookup, LookForVariableAcceptsSuitableKinds) {
  // The event of unstated kind is made in b, where the lookups start, so its bare name is enough
  // to find it.
  VORTVariable* unstated = b->NewVariable(VORT_EVENT, P("u"));
  struct Case {
    const char* name;
    int kind;
    const char* path;
    VORTDeclaration* expected;
    bool mismatch;
  };
  // A variable of the wrong kind is still returned, with the flag set. With 42, which is none of
  // the four variable kinds, even a declared gate is a mismatch. A path ending on owner names no
  // variable and gives null without a mismatch.
  const Case cases[] = {
      {"302 accepts 301", VORT_BASIC_EVENT, "u", unstated, false},
      {"303 rejects a basic event", VORT_GATE, "main.e", e, true},
      {"301 accepts any variable", VORT_EVENT, "g", g, false},
      {"304 rejects a gate", VORT_HOUSE_EVENT, "g", g, true},
      {"other kinds mismatch", 42, "g", g, true},
      {"not a variable", VORT_EVENT, "owner", nullptr, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The path is borrowed by the lookup and stays the test's to delete at the end of the row.
    VORTPath* path = P(k.path);
    bool mismatch = !k.mismatch;
    EXPECT_EQ(b->LookForVariable(k.kind, path, &mismatch), k.expected);
    EXPECT_EQ(mismatch, k.mismatch);
    delete path;
  }
}

// The calls that make paths hand them over to the caller. TextOf has to release them, or the
// balance in TearDown would not come out even.
TEST_F(VORTContainerLookup, FullAndRelativePaths) {
  EXPECT_EQ(TextOf(g->NewFullPath(false)), "a.b.g");
  EXPECT_EQ(TextOf(g->NewFullPath(true)), "main.a.b.g");
  EXPECT_EQ(TextOf(e->NewFullPath(false)), "e");
  EXPECT_EQ(TextOf(e->NewFullPath(true)), "main.e");
  VORTVariable* g2 = b->NewVariable(VORT_GATE, P("g2"));
  // A relative path from a variable starts in the container that holds it, here b. So g2 needs no
  // prefix, ga needs one owner to reach a, and h goes up to a and down again through c.
  EXPECT_EQ(TextOf(g->NewRelativePath(g2)), "g2");
  EXPECT_EQ(TextOf(g->NewRelativePath(ga)), "owner.ga");
  EXPECT_EQ(TextOf(g->NewRelativePath(h)), "owner.c.h");
  // The path starts in b already, so the way to b is empty. The way to a is a bare owner.
  EXPECT_EQ(TextOf(g->NewRelativePath(b)), "(null)");
  EXPECT_EQ(TextOf(g->NewRelativePath(a)), "owner");
  // A block is a container itself, so its relative paths start inside it: b.g and not a.b.g.
  EXPECT_EQ(TextOf(a->NewRelativePath(g)), "b.g");
  // From g to itself the path is empty, the same result as from g to its container b.
  EXPECT_EQ(TextOf(g->NewRelativePath(g)), "(null)");
  // Every relative path names its target again.
  bool mismatch = true;
  // The lookup starts in b, the container of g, because that is where the path is counted from.
  VORTPath* back = g->NewRelativePath(h);
  EXPECT_EQ(b->LookForDeclaration(back, VORTDeclaration::AcceptAll, &mismatch), h);
  delete back;
}

TEST_F(VORTContainerLookup, ExtensionsAndDottedNamesInPaths) {
  // The extension adds no name of its own to a full path: x lies in the extension k inside a, and
  // its path is a.x without k.
  VORTBlock* extension = a->NewExtension(P("k"));
  VORTVariable* x = extension->NewVariable(VORT_GATE, P("x"));
  EXPECT_EQ(TextOf(x->NewFullPath(false)), "a.x");
  // This path is one component that happens to contain a dot, not two nested blocks.
  VORTBlock* dotted = model->NewBlock(new VORTPath("p.q", true));
  VORTVariable* y = dotted->NewVariable(VORT_GATE, P("y"));
  VORTPath* full = y->NewFullPath(false);
  // The number of components shows what the text cannot: p.q.y is the single name p.q followed by
  // y. The count must be read before TextOf, which uses up the path.
  EXPECT_EQ(full->GetNumberOfComponents(), 2);
  EXPECT_EQ(TextOf(full), "p.q.y");
  EXPECT_EQ(TextOf(g->NewRelativePath(y)), "owner.owner.p.q.y");
}

// Three references cover the outcomes: one that resolves, one whose name is unknown, and one whose
// name exists but has the wrong kind.
TEST_F(VORTContainerLookup, ResolutionSetsPortAndType) {
  VORTGate* formula = VORTGate::NewAnd(b);
  formula->AddChild(Ref(b, "main.e"));
  formula->AddChild(Ref(b, "nothing"));
  // This reference asks for a gate while main.e is a basic event, so it must stay unresolved
  // although the name is found.
  formula->AddChild(VORTGate::NewReference(b, VORT_GATE, P("main.e")));
  g->SetDefinition(formula);
  // Resolution starts from the container in which the paths are meant, so that main and the bare
  // names are read from b.
  b->ResolveReferences(g);
  // List positions count from 1, so 1, 2 and 3 are the children in the order they were added.
  VORTTerm* first = static_cast<VORTTerm*>(formula->GetChildren()->GetNthItem(1));
  VORTTerm* second = static_cast<VORTTerm*>(formula->GetChildren()->GetNthItem(2));
  VORTTerm* third = static_cast<VORTTerm*>(formula->GetChildren()->GetNthItem(3));
  EXPECT_EQ(first->GetReferredPort(), e);
  // The kind of the port is stored on the reference next to the pointer. The default 0 is none of
  // the kinds, so a missing attribute fails the test.
  EXPECT_EQ(first->GetAttributes()->GetAttributeValueAsInt("__REFERRED_PORT_TYPE__", 0), VORT_BASIC_EVENT);
  EXPECT_EQ(second->GetReferredPort(), nullptr);
  EXPECT_EQ(third->GetReferredPort(), nullptr);
  // Resolving also leaves a link back from the formula to the variable it defines.
  EXPECT_EQ(formula->GetAttributes()->GetAttributeValue("__DEFINED_PORT__"), g);

  VORTParameter* p = model->NewParameter(P("p"));
  VORTVariable* be = model->NewVariable(VORT_BASIC_EVENT, P("be"));
  // The parameter is the first operand of an operation, so resolution has to go down into the
  // probability expression to reach it.
  be->SetProbabilityExpression(VORTStochasticExpression::NewOperation(
      model, 19, VORTStochasticExpression::NewParameterReference(model, P("p")),
      VORTStochasticExpression::NewFloat(model, 2.0)));
  model->ResolveReferences(be);
  VORTTerm* reference = static_cast<VORTTerm*>(be->GetProbabilityExpression()->GetChildren()->GetFirstItem());
  EXPECT_EQ(reference->GetReferredPort(), p);
}

TEST_F(VORTContainerLookup, CountReferencesCountsEachReference) {
  VORTGate* formula = VORTGate::NewOr(b, nullptr);
  formula->AddChild(Ref(b, "main.e"));
  // The same event twice in one formula is on purpose: references are counted, not the distinct
  // variables that refer. With the one from ga, e gets 2 + 1 = 3.
  formula->AddChild(Ref(b, "main.e"));
  formula->AddChild(Ref(b, "owner.ga"));
  g->SetDefinition(formula);
  ga->SetDefinition(Ref(a, "owner.e"));
  // The test makes no ResolveReferences call of its own before counting.
  model->CountReferences();
  EXPECT_EQ(e->GetAttributes()->GetAttributeValueAsInt("__numberOfReferences__", 0), 3);
  EXPECT_EQ(ga->GetAttributes()->GetAttributeValueAsInt("__numberOfReferences__", 0), 1);
  // A variable that nothing refers to carries no attribute at all, rather than one with the value
  // 0.
  EXPECT_EQ(g->GetAttributes()->GetAttribute("__numberOfReferences__"), nullptr);
  EXPECT_TRUE(VORTDeclaration::IsUnreferencedVariable(g));
  EXPECT_FALSE(VORTDeclaration::IsUnreferencedVariable(e));
  // Counting again gives the same numbers.
  model->CountReferences();
  EXPECT_EQ(e->GetAttributes()->GetAttributeValueAsInt("__numberOfReferences__", 0), 3);
}

// The cone g = a and h, h = a or b: a shared event below two gates.
struct Cone {
  // Members are initialised in the order they are declared, so the model has to stay first: the
  // variables after it are made through it. There is no destructor, so whoever builds a cone must
  // delete its model.
  VORTModel* model = new VORTModel(false);
  VORTVariable* g = model->NewVariable(VORT_GATE, P("g"));
  VORTVariable* h = model->NewVariable(VORT_GATE, P("h"));
  VORTVariable* a = model->NewVariable(VORT_BASIC_EVENT, P("a"));
  VORTVariable* b = model->NewVariable(VORT_BASIC_EVENT, P("b"));
  Cone() {
    VORTGate* gf = VORTGate::NewAnd(model);
    // References are made from the port itself instead of a path, so the cone needs no resolution
    // before it is walked.
    gf->AddChild(VORTGate::NewReference(model, a));
    gf->AddChild(VORTGate::NewReference(model, h));
    g->SetDefinition(gf);
    VORTGate* hf = VORTGate::NewOr(model, nullptr);
    hf->AddChild(VORTGate::NewReference(model, a));
    hf->AddChild(VORTGate::NewReference(model, b));
    h->SetDefinition(hf);
  }
};

TEST(VORTPort, CollectPortsListsTheConeInPostOrder) {
  long balance = QUILMemoryManager::GetAllocationBalance();
  // The balance is read before the cone exists, since building it allocates.
  Cone cone;
  VORTModel* model = cone.model;
  VORTVariable *g = cone.g, *h = cone.h, *a = cone.a, *b = cone.b;
  // The lists go before the model they name.
  {
    QUILList all;
    // A null predicate filters nothing. From g the walk lists a, enters h, passes over a, lists b,
    // and then closes h and g: a b h g. A port thus comes after everything it depends on.
    g->CollectPorts(nullptr, &all);
    EXPECT_EQ(Names(&all), "a b h g");
    QUILList gates;
    // The predicate tells which ports to leave out, so IsNotGate keeps the gates.
    g->CollectPorts(VORTPort::IsNotGate, &gates);
    EXPECT_EQ(Names(&gates), "h g");
    QUILList events;
    // The gates are left out of the list but still walked through, otherwise b below h would not
    // be found.
    g->CollectPorts(VORTPort::IsNotBasicEvent, &events);
    EXPECT_EQ(Names(&events), "a b");
    for (VORTVariable* v : {g, h, a, b}) EXPECT_EQ(v->GetMark(), 0);
    // Ports already listed are not listed again.
    QUILList more;
    // With h listed beforehand the walk does not enter it, so b, which lies only below h, is
    // missing from the result.
    more.InsertItemLast(h);
    g->CollectPorts(nullptr, &more);
    EXPECT_EQ(Names(&more), "h a g");
    for (VORTVariable* v : {g, h, a, b}) EXPECT_EQ(v->GetMark(), 0);
  }
  delete model;
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
}

TEST(VORTPort, CollectPortsInterruptedByExhaustedMemoryLeavesNoMark) {
  // Marks are 0 between walks and a collection clears only the ports it marked: a walk cut
  // short must clear them too, or the next collection would skip the ports left marked.
  long balance = QUILMemoryManager::GetAllocationBalance();
  Cone cone;
  VORTModel* model = cone.model;
  VORTVariable *g = cone.g, *h = cone.h, *a = cone.a, *b = cone.b;
  int failures = 0;
  // The failure moves one allocation further with each round, so the walk is cut at a different
  // point each time.
  for (long n = 1; n < 20; ++n) {
    SCOPED_TRACE(n);
    QUILList list;
    // One port of the cone is listed beforehand, so the interrupted walk also has to cope with a
    // port it did not add itself.
    list.InsertItemLast(b);
    // Armed only after the list is prepared, so that the failure falls into the collection and not
    // into the setup.
    QUILMemoryManager::FailAllocationAfter(n);
    bool thrown = false;
    try {
      g->CollectPorts(nullptr, &list);
    } catch (const QUILException& e) {
      EXPECT_EQ(e.code, QUILException::MEMORY_OVERFLOW);
      thrown = true;
    }
    // The failure is switched off before the checks, because the second collection below has to
    // allocate freely.
    QUILMemoryManager::FailAllocationAfter(0);
    for (VORTVariable* v : {g, h, a, b}) EXPECT_EQ(v->GetMark(), 0);
    QUILList all;
    g->CollectPorts(nullptr, &all);
    // A mark left behind would make this second walk skip a port, and the list would be shorter
    // than a b h g.
    EXPECT_EQ(Names(&all), "a b h g");
    // The first round without an exception has gone through all the allocations of the walk, and
    // further rounds would repeat it.
    if (!thrown) break;
    ++failures;
  }
  // Without this, a test in which no allocation ever failed would pass unnoticed.
  EXPECT_GT(failures, 0);
  delete model;
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
}

namespace {

// Builds a small model with formulas, resolves and walks it; the model is handed out as soon as
// it exists, so that a failure half-way leaves it to the caller.
void BuildAndWalk(VORTModel** out) {
  // The caller's pointer is set right after construction. If the construction itself fails it
  // keeps the null it started with.
  VORTModel* model = new VORTModel(false);
  *out = model;
  VORTBlock* block = model->NewBlock(P("b"));
  VORTVariable* e = model->NewVariable(VORT_BASIC_EVENT, P("e"));
  e->SetProbabilityExpression(VORTStochasticExpression::NewFloat(model, 0.1));
  VORTVariable* g = block->NewVariable(VORT_GATE, P("g"));
  VORTGate* formula = VORTGate::NewAnd(block);
  g->SetDefinition(formula);
  formula->AddChild(Ref(block, "owner.e"));
  formula->AddChild(VORTGate::NewNot(block, Ref(block, "owner.e")));
  block->ResolveReferences(g);
  model->CountReferences();
  // A local list, so unwinding destroys it when a later allocation throws.
  QUILList ports;
  g->CollectPorts(nullptr, &ports);
  // The copy is a tree of its own that no declaration holds, so it must be deleted here. The
  // original formula stays with g.
  VORTGate* copy = VORTGate::NewCopy(block, formula);
  delete copy;
}

}  // namespace

TEST(VORTModel, ExhaustedMemoryRaisesAndLeavesADeletableModel) {
  long balance = QUILMemoryManager::GetAllocationBalance();
  int failures = 0;
  bool completed = false;
  // Fails each allocation in turn, until a run needs no more than the seam allows.
  for (long n = 1; n < 5000 && !completed; n++) {
    SCOPED_TRACE(n);
    // Null until BuildAndWalk hands a model out. Deleting null does nothing, so a failure in the
    // very first allocation needs no special case.
    VORTModel* model = nullptr;
    QUILMemoryManager::FailAllocationAfter(n);
    try {
      BuildAndWalk(&model);
      // Reached only when nothing was thrown, that is when n lies beyond the last allocation of
      // the run.
      completed = true;
    } catch (const QUILException& e) {
      EXPECT_EQ(e.code, QUILException::MEMORY_OVERFLOW);
      failures++;
    }
    QUILMemoryManager::FailAllocationAfter(0);
    // The model may be half built here, with formulas or references missing, and it must still
    // release all it holds.
    delete model;
  }
  EXPECT_TRUE(completed);
  // Shows that the failures really were spread over the whole build and not over a few allocations
  // at the start.
  EXPECT_GT(failures, 50);
  // Deleting a model allocates nothing, so it succeeds even with no memory left.
  VORTModel* model = nullptr;
  BuildAndWalk(&model);
  // With 1 the very next allocation would throw, so the delete has to manage without one.
  QUILMemoryManager::FailAllocationAfter(1);
  EXPECT_NO_THROW(delete model);
  QUILMemoryManager::FailAllocationAfter(0);
  // Compared once at the end, so a leak in one of the interrupted runs shows here too.
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
}
