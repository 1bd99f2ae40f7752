// Tests of the formula copy: which references the rewriter names, in what order, and what the
// references below a term that loses a child of no known kind keep.
#include "vort/model/VORTFormulaCopy.h"

#include <gtest/gtest.h>

#include <string>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILFunction.h"
#include "tests/vort/model/VORTModelTestHelpers.h"
#include "vort/model/VORTModel.h"

namespace {

std::string PathOf(VORTTerm* term) {
  VORTPath* path = term->GetReferredPortPath();
  return path != nullptr && path->GetText() != nullptr ? path->GetText() : "(null)";
}

VORTTerm* Child(VORTTerm* term, int n) { return static_cast<VORTTerm*>(term->GetChildren()->GetNthItem(n)); }

}  // namespace

TEST(VORTFormulaCopy, RewritesPairedReferencesInOrderAndKeepsTheOthers) {
  long balance = QUILMemoryManager::GetAllocationBalance();
  {
    VORTModel from(false);
    VORTModel to(true);
    VORTVariable* port = from.NewVariable(VORT_BASIC_EVENT, P("c"));
    // or(a, and(b, <kind 42>), c resolved): the and-term loses its last child in a copy.
    VORTGate* formula = VORTGate::NewOr(&from, nullptr);
    formula->AddChild(Ref(&from, "a"));
    VORTGate* conjunction = VORTGate::NewAnd(&from);
    conjunction->AddChild(Ref(&from, "x.b"));
    conjunction->GetChildren()->InsertItemLast(VORTGate::New(&from, 42));
    static_cast<VORTTerm*>(conjunction->GetChildren()->GetLastItem())->SetOwner(&from);
    formula->AddChild(conjunction);
    VORTGate* resolved = Ref(&from, "c");
    resolved->GetAttributes()->SetAttribute("__REFERRED_PORT__", port, QUILFunction::DoNothing);
    formula->AddChild(resolved);
    std::string asked;
    VORTTerm* copy = VORTCopyFormula(formula, &to, true, [&](VORTTerm* reference) {
      asked += PathOf(reference) + " ";
      return new VORTPath(("new." + PathOf(reference)).c_str(), true);
    });
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(asked, "a c ");
    EXPECT_EQ(copy->GetOwner(), &to);
    EXPECT_EQ(PathOf(Child(copy, 1)), "new.a");
    EXPECT_EQ(Child(copy, 2)->GetNumberOfChildren(), 1);
    // Below the term that lost a child: the old path, split at dots.
    EXPECT_EQ(PathOf(Child(Child(copy, 2), 1)), "x.b");
    EXPECT_EQ(Child(Child(copy, 2), 1)->GetReferredPortPath()->GetNumberOfComponents(), 2);
    EXPECT_EQ(PathOf(Child(copy, 3)), "new.c");
    EXPECT_EQ(Child(copy, 3)->GetReferredPort(), nullptr);
    EXPECT_EQ(Child(copy, 3)->GetReferredPortPath()->GetNumberOfComponents(), 1);
    delete copy;

    SCOPED_TRACE("a refused reference gives no copy");
    asked.clear();
    copy = VORTCopyFormula(formula, &to, true, [&](VORTTerm* reference) -> VORTPath* {
      asked += PathOf(reference) + " ";
      return nullptr;
    });
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(asked, "a ");
    delete formula;
  }
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
}
