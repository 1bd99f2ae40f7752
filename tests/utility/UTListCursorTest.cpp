// Tests of the list cursor: states at both ends, resets, removal while iterating, insertion.
#include "utility/UTListCursor.h"

#include <gtest/gtest.h>

#include <string>

#include "utility/UTList.h"

namespace {

// The tests store the addresses of these characters as items, so identity checks compare addresses
// while Text() spells out the order.
char items[] = "abcdef";

// A cursor of its own does the walk, so the cursor under test keeps its place. Items must not be
// null, as each one is dereferenced.
std::string Text(UTList& list) {
  std::string text;
  UTListCursor cursor(list);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    text += *static_cast<char*>(cursor.GetItem());
  }
  return text;
}

// A cursor whose forward move skips every other item: the composite operations must use it.
class SkippingCursor : public UTListCursor {
public:
  explicit SkippingCursor(UTList& list) : UTListCursor(list) {}
  void Increment() override {
    // Two base steps make one move: from items[0] the cursor lands on items[2].
    UTListCursor::Increment();
    UTListCursor::Increment();
  }
};

}  // namespace

TEST(UTListCursor, FreshCursorStandsOnNoItem) {
  UTList list(2, &items[0], &items[1]);
  UTListCursor cursor(list);
  // Without a reset both end states hold at once, so code that tests them must choose which one
  // comes first.
  EXPECT_TRUE(cursor.IsAfterLastItem());
  EXPECT_TRUE(cursor.IsBeforeFirstItem());
  EXPECT_EQ(cursor.GetItem(), nullptr);
  // There is no cell to step from, so moving does not bring the cursor onto the first item.
  cursor.Increment();
  EXPECT_EQ(cursor.GetItem(), nullptr);

  UTList empty;
  UTListCursor onEmpty(empty);
  onEmpty.ResetOnFirstItem();
  EXPECT_TRUE(onEmpty.IsAfterLastItem());
  EXPECT_TRUE(onEmpty.IsBeforeFirstItem());
  onEmpty.ResetOnLastItem();
  EXPECT_TRUE(onEmpty.IsAfterLastItem());

  // A cursor may have no list at all. Resets, queries, removal and insertion must then return
  // quietly instead of following the null pointer.
  UTListCursor onNull(static_cast<UTList*>(nullptr));
  onNull.ResetOnFirstItem();
  EXPECT_TRUE(onNull.IsAfterLastItem());
  EXPECT_TRUE(onNull.IsBeforeFirstItem());
  EXPECT_FALSE(onNull.IsOnFirstItem());
  EXPECT_EQ(onNull.RemoveItemAndIncrement(), nullptr);
  onNull.InsertItemBefore(&items[0]);
  onNull.InsertItemAfter(&items[0]);
}

TEST(UTListCursor, LeavingTheListNeedsAReset) {
  UTList list(3, &items[0], &items[1], &items[2]);
  UTListCursor cursor(list);
  cursor.ResetOnLastItem();
  EXPECT_TRUE(cursor.IsOnLastItem());
  EXPECT_FALSE(cursor.IsOnFirstItem());
  cursor.Increment();
  EXPECT_TRUE(cursor.IsAfterLastItem());
  EXPECT_FALSE(cursor.IsBeforeFirstItem());
  // Stepping back does not return to the last item: once past an end, the cursor has lost its cell
  // and only a reset places it again.
  cursor.Decrement();
  EXPECT_TRUE(cursor.IsAfterLastItem());
  EXPECT_EQ(cursor.GetItem(), nullptr);

  cursor.ResetOnFirstItem();
  EXPECT_TRUE(cursor.IsOnFirstItem());
  cursor.Decrement();
  EXPECT_TRUE(cursor.IsBeforeFirstItem());
  EXPECT_FALSE(cursor.IsAfterLastItem());
  cursor.Increment();
  EXPECT_TRUE(cursor.IsBeforeFirstItem());
}

TEST(UTListCursor, ResetInPositionAndOnItem) {
  UTList list(3, &items[0], &items[1], &items[2]);
  UTListCursor cursor(list);
  struct Case {
    int position;
    char const* item;
  };
  // Positions count from 1. Anything below 1 is taken as the first item, while 4 runs past the
  // three items and leaves the cursor after the last.
  Case const cases[] = {{-3, &items[0]}, {0, &items[0]}, {1, &items[0]},
                        {2, &items[1]},  {3, &items[2]}, {4, nullptr}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.position);
    cursor.ResetInPosition(c.position);
    EXPECT_EQ(cursor.GetItem(), c.item);
    EXPECT_EQ(cursor.IsAfterLastItem(), c.item == nullptr);
  }
  cursor.ResetOnItem(&items[1]);
  EXPECT_EQ(cursor.GetItem(), &items[1]);
  // This address is not in the list, so the search runs off the end.
  cursor.ResetOnItem(&items[5]);
  EXPECT_TRUE(cursor.IsAfterLastItem());

  SkippingCursor skipping(list);
  // Position 2 is one move from the first item. That move must go through the overridden
  // Increment(), which passes items[1] and stops on items[2].
  skipping.ResetInPosition(2);
  EXPECT_EQ(skipping.GetItem(), &items[2]);
}

TEST(UTListCursor, RemovingWhileIteratingEmptiesTheList) {
  UTList list(4, &items[0], &items[1], &items[2], &items[3]);
  UTListCursor cursor(list);
  std::string removed;
  // The loop header has no increment because the removal already moves on; a second move would
  // skip every other item.
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem();) {
    removed += *static_cast<char*>(cursor.RemoveItemAndIncrement());
  }
  EXPECT_EQ(removed, "abcd");
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_TRUE(cursor.IsAfterLastItem());
  EXPECT_EQ(cursor.RemoveItemAndIncrement(), nullptr);

  UTList back(3, &items[0], &items[1], &items[2]);
  UTListCursor fromEnd(back);
  fromEnd.ResetOnLastItem();
  // Removing the last item with a backward move leaves the cursor on the new last item, not past
  // the end.
  EXPECT_EQ(fromEnd.RemoveItemAndDecrement(), &items[2]);
  EXPECT_EQ(fromEnd.GetItem(), &items[1]);
  EXPECT_EQ(Text(back), "ab");
}

TEST(UTListCursor, InsertionKeepsTheCursorOnItsCell) {
  UTList list(2, &items[1], &items[2]);
  UTListCursor cursor(list);
  cursor.InsertItemBefore(&items[0]);  // fresh cursor: before-first wins, at the front
  EXPECT_EQ(Text(list), "abc");
  cursor.ResetOnFirstItem();
  cursor.InsertItemBefore(&items[3]);
  EXPECT_EQ(Text(list), "dabc");
  // The new cell goes in front of the cursor's cell, and the cursor still stands on 'a'.
  EXPECT_EQ(cursor.GetItem(), &items[0]);
  cursor.InsertItemAfter(&items[4]);
  EXPECT_EQ(Text(list), "daebc");
  cursor.ResetOnLastItem();
  // Both insertions are relative to the cell of 'c', which the cursor never leaves: 'f' lands
  // behind it and 'e' in front.
  cursor.InsertItemAfter(&items[5]);
  cursor.InsertItemBefore(&items[4]);
  EXPECT_EQ(Text(list), "daebecf");
  EXPECT_EQ(cursor.GetItem(), &items[2]);
  // Two items at the start and five insertions make seven.
  EXPECT_EQ(list.GetItemNumber(), 7);
  // The first step goes from 'c' to 'f', the second leaves the list.
  cursor.Increment();
  cursor.Increment();
  cursor.InsertItemBefore(&items[0]);  // after-last: appends
  EXPECT_EQ(Text(list), "daebecfa");
  EXPECT_EQ(list.GetLastItem(), &items[0]);
}

TEST(UTListCursor, CopiesExchangesAndSubstitutions) {
  UTList list(3, &items[0], &items[1], &items[2]);
  UTListCursor* first = list.NewCursor();
  EXPECT_EQ(first->GetList(), &list);
  first->ResetOnFirstItem();
  UTListCursor* last = first->Copy();
  EXPECT_EQ(last->GetItem(), &items[0]);
  last->ResetOnLastItem();
  // The items change places, not the cells: first stays on the front cell, which now holds 'c',
  // and so the substitution below returns items[2].
  first->ExchangeItems(*last);
  EXPECT_EQ(Text(list), "cba");
  EXPECT_EQ(first->SubstituteItemForItem(&items[3]), &items[2]);
  EXPECT_EQ(Text(list), "dba");
  UTListCursor fresh(list);
  // A cursor on no item has nothing to substitute or exchange, so both calls leave the list as it
  // was.
  EXPECT_EQ(fresh.SubstituteItemForItem(&items[4]), nullptr);
  fresh.ExchangeItems(*first);
  EXPECT_EQ(Text(list), "dba");
  fresh.ResetOnCursor(*last);
  // last still stands on the third cell, which has held 'a' since the exchange.
  EXPECT_EQ(fresh.GetItem(), &items[0]);
  UTCursor* base = first;
  // Deleting through the base type relies on a virtual destructor in UTCursor.
  delete base;
  delete last;
}
