// Tests of guardlint's expression nodes: operands, references and the syntactic Boolean test.
#include "guardlint/src/Models/GTSExpression.h"

#include <gtest/gtest.h>

#include "quil/src/Basics/QUILMemoryManager.h"

namespace guardlint {
namespace {

// Builds a conditional whose operands are, in this order, the reference "c", the then value and
// the else value. The node takes over both arguments, so the caller deletes only the returned
// root.
GTSExpression* Ite(GTSExpression* thenValue, GTSExpression* elseValue) {
  GTSExpression* ite = GTSExpression::NewIte();
  ite->AppendChild(GTSExpression::NewVariableReference("c"));
  ite->AppendChild(thenValue);
  ite->AppendChild(elseValue);
  return ite;
}

TEST(GTSExpression, ChildPositionsOutOfRangeGiveNull) {
  GTSExpression* add = GTSExpression::NewAdd();
  add->AppendChild(GTSExpression::NewInteger(1));
  add->AppendChild(GTSExpression::NewInteger(2));
  // Child positions start at 1. With two children, 1 and 2 are valid, while 0, -1 and 3 lie just
  // outside and must give null instead of reading past the list.
  EXPECT_EQ(add->GetChild(0), nullptr);
  EXPECT_EQ(add->GetChild(-1), nullptr);
  EXPECT_EQ(add->GetChild(3), nullptr);
  EXPECT_EQ(add->GetChild(2)->GetValue()->ToInt(0), 2);
  EXPECT_STREQ(add->GetFunctor(), "add");
  EXPECT_EQ(add->GetPriority(), 3);
  delete add;
}

TEST(GTSExpression, ReferenceKeepsItsPathAndCountsAsBoolean) {
  GTSExpression* reference = GTSExpression::NewVariableReference("x");
  EXPECT_STREQ(reference->GetReferencePath(), "x");
  // A new reference knows only its path; nothing here has bound it to a declaration, so both
  // targets are null. It still counts as Boolean below, because the test cannot rule that out
  // without the declaration.
  EXPECT_EQ(reference->GetReferencedVariable(), nullptr);
  EXPECT_EQ(reference->GetReferencedParameter(), nullptr);
  EXPECT_TRUE(reference->IsBooleanExpression());
  delete reference;
}

TEST(GTSExpression, BooleanTestIsSyntactic) {
  struct Case {
    const char* name;
    GTSExpression* expression;
    bool boolean;
  };
  // An ite counts as Boolean only if its branches do: true with 1 fails, while two references
  // pass. With no operands at all it answers false and must not read the missing branches.
  const Case cases[] = {
      {"true", GTSExpression::NewBoolean(true), true},
      {"integer", GTSExpression::NewInteger(1), false},
      {"parameter", GTSExpression::NewParameterReference("p"), true},
      {"less than", GTSExpression::NewLt(), true},
      {"time", GTSExpression::NewTime(), false},
      {"real cast", GTSExpression::NewRealCast(), false},
      {"ite of true and 1",
       Ite(GTSExpression::NewBoolean(true), GTSExpression::NewInteger(1)), false},
      {"ite of two references",
       Ite(GTSExpression::NewVariableReference("a"), GTSExpression::NewVariableReference("b")),
       true},
      {"ite without operands", GTSExpression::NewIte(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expression->IsBooleanExpression(), c.boolean);
    // Each expression is freed in its own turn. The check above is an EXPECT, so a failed case
    // does not leave the loop and the later expressions are freed too.
    delete c.expression;
  }
}

TEST(GTSExpression, DeletingANodeDeletesItsSubtreeOnce) {
  long before = QUILMemoryManager::GetAllocationBalance();
  GTSExpression* root = GTSExpression::NewNot();
  GTSExpression* inner = GTSExpression::NewAnd();
  inner->AppendChild(GTSExpression::NewVariableReference("a"));
  inner->AppendChild(GTSExpression::NewBoolean(false));
  root->AppendChild(inner);
  // Only the root is deleted; the And node and its two operands go with it. A child left behind
  // would keep the balance above its starting value.
  delete root;
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

// Nodes of one type start with the type's functor text; setting one node's functor changes
// neither the other nodes nor the text that later nodes get.
TEST(GTSExpression, SettingAFunctorChangesOnlyItsNode) {
  long before = QUILMemoryManager::GetAllocationBalance();
  GTSExpression* renamed = GTSExpression::NewOperator(GTSExpression::ADD);
  GTSExpression* kept = GTSExpression::NewOperator(GTSExpression::ADD);
  renamed->SetFunctor("plus");
  // This node is made after the rename, so it would show "plus" if the rename had written into the
  // text that nodes of the type start with.
  GTSExpression* later = GTSExpression::NewOperator(GTSExpression::ADD);
  EXPECT_STREQ(renamed->GetFunctor(), "plus");
  EXPECT_STREQ(kept->GetFunctor(), "add");
  EXPECT_STREQ(later->GetFunctor(), "add");
  // The second change replaces a text that belongs to the node itself, not the type's text. "plus"
  // must be freed here, or the balance at the end is off.
  renamed->SetFunctor("sum");
  EXPECT_STREQ(renamed->GetFunctor(), "sum");
  delete renamed;
  delete kept;
  delete later;
  EXPECT_STREQ(GTSExpression::GetFunctorOfType(GTSExpression::ADD), "add");
  {
    GTSExpression own(GTSExpression::ADD, "total");
    EXPECT_STREQ(own.GetFunctor(), "total");
    // The new text equals the type's own functor, yet the node must still release "total" and end
    // cleanly. The braces destroy the node before the balance is read.
    own.SetFunctor("add");
    EXPECT_STREQ(own.GetFunctor(), "add");
  }
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

}  // namespace
}  // namespace guardlint
