// Tests of the name index: its lookups by name agree with the ordered tree it keeps, through
// insertions, removals by every route, names held twice and removals the table does not see.
#include "vort/model/VORTNameIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quil/src/Containers/QUILCursor.h"
#include "tests/vort/model/VORTModelTestHelpers.h"
#include "vort/model/VORTContainer.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTVariable.h"

namespace {

// The table's answers, taken before anything builds the tree, against the tree's own (the
// declaration its descent meets first, or null) once built.
void ExpectAgrees(VORTNameIndex& index, const std::vector<const char*>& names) {
  std::vector<void*> table;
  for (const char* name : names)
    table.push_back(index.LookForItem(VORTContainer::CompareDeclarationToName, const_cast<char*>(name)));
  delete index.NewCursor();
  for (size_t i = 0; i < names.size(); i++) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(table[i], index.QUILAVLTree::LookForItem(
                            [](void* d, void* n) { return VORTContainer::CompareDeclarationToName(d, n); },
                            const_cast<char*>(names[i])));
  }
}

}  // namespace

TEST(VORTNameIndex, LookupsAgreeWithTheTreeThroughEveryChange) {
  // Declarations made in a model that is not theirs to index: the test fills the index by hand.
  VORTModel model(false);
  std::vector<VORTDeclaration*> d;
  for (const char* name : {"b", "a", "c", "a", "d", "e"}) d.push_back(new VORTVariable(&model, VORT_GATE, P(name)));
  std::vector<const char*> names{"a", "b", "c", "d", "e", "x", ""};
  VORTNameIndex index;
  ExpectAgrees(index, names);
  for (VORTDeclaration* x : d) index.InsertItem(x);
  ExpectAgrees(index, names);
  EXPECT_EQ(index.LookForItem(VORTContainer::CompareDeclarationToName, const_cast<char*>("c")), d[2]);

  SCOPED_TRACE("removals from the waiting list and the table");
  VORTNameIndex waiting;
  for (VORTDeclaration* x : d) waiting.InsertItem(x);
  waiting.RemoveItem(d[2]);
  waiting.RemoveItem(d[2]);
  EXPECT_EQ(waiting.GetNumberOfItems(), 5);
  EXPECT_EQ(waiting.LookForItem(VORTContainer::CompareDeclarationToName, const_cast<char*>("c")), nullptr);
  EXPECT_EQ(waiting.GetFirstItem(), d[1]);
  EXPECT_EQ(waiting.GetNthItem(2), d[3]);
  EXPECT_EQ(waiting.GetLastItem(), d[5]);
  ExpectAgrees(waiting, names);

  SCOPED_TRACE("a name held twice, then once");
  index.RemoveItem(d[1]);
  ExpectAgrees(index, names);
  EXPECT_NE(index.LookForItem(VORTContainer::CompareDeclarationToName, const_cast<char*>("a")), nullptr);
  index.RemoveItem(d[3]);
  ExpectAgrees(index, names);
  EXPECT_EQ(index.LookForItem(VORTContainer::CompareDeclarationToName, const_cast<char*>("a")), nullptr);

  SCOPED_TRACE("first, last and n-th removals");
  EXPECT_EQ(index.RemoveFirstItem(), d[0]);
  EXPECT_EQ(index.RemoveLastItem(), d[5]);
  ExpectAgrees(index, names);
  EXPECT_EQ(index.RemoveNthItem(1), d[2]);
  ExpectAgrees(index, names);

  SCOPED_TRACE("a removal through a cursor, unseen by the table");
  QUILCursor* cursor = index.NewCursor();
  cursor->ResetOnFirstItem();
  EXPECT_EQ(cursor->RemoveItemAndIncrement(), d[4]);
  delete cursor;
  ExpectAgrees(index, names);
  for (VORTDeclaration* x : d) index.InsertItem(x);
  ExpectAgrees(index, names);
  index.RemoveItems();
  ExpectAgrees(index, names);
  EXPECT_EQ(index.GetNumberOfItems(), 0);
}

TEST(VORTNameIndex, ManyNamesStayFoundAsTheTableGrows) {
  VORTModel model(false);
  for (int i = 0; i < 3000; i++) model.NewVariable(VORT_BASIC_EVENT, P(("e" + std::to_string(i)).c_str()));
  for (int i = 0; i < 3000; i += 7) {
    std::string name = "e" + std::to_string(i);
    VORTPath path(name.c_str(), false);
    VORTDeclaration* found = model.LookForDeclaration(&path, VORTDeclaration::AcceptAll, nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->GetName(), name.c_str());
  }
  VORTPath missing("e3000", false);
  EXPECT_EQ(model.LookForDeclaration(&missing, VORTDeclaration::AcceptAll, nullptr), nullptr);
}
