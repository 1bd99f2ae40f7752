// Tests of VORTPath: splitting, components, main detection, single components.
#include "vort/model/VORTPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"

namespace {

// GetComponent counts from 1, so the loop runs through GetNumberOfComponents inclusive. A path
// without components gives an empty vector.
std::vector<std::string> Components(VORTPath& path) {
  std::vector<std::string> out;
  for (int i = 1; i <= path.GetNumberOfComponents(); i++) out.push_back(path.GetComponent(i));
  return out;
}

}  // namespace

// A split text has one component more than it has dots, so "a..b" gives three and ".a" two, with
// empty strings kept in their places. The empty text still has one empty component, while null has
// none.
TEST(VORTPath, SetTextSplitsAtEveryDot) {
  struct Case {
    const char* name;
    const char* text;
    bool single;
    std::vector<std::string> components;
  };
  const Case cases[] = {
      {"three names", "main.a.b", false, {"main", "a", "b"}},
      {"empty piece in the middle", "a..b", false, {"a", "", "b"}},
      {"leading dot", ".a", false, {"", "a"}},
      {"trailing dot", "a.", false, {"a", ""}},
      {"empty text", "", false, {""}},
      {"single flag keeps dots", "a.b", true, {"a.b"}},
      {"null text", nullptr, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VORTPath path(c.text, c.single);
    EXPECT_EQ(Components(path), c.components);
    if (c.text == nullptr)
      EXPECT_EQ(path.GetText(), nullptr);
    else
      EXPECT_STREQ(path.GetText(), c.text);
  }
}

// The name must be a whole component with at least one more after it: "a.main.b" qualifies, but
// "a.main" and "main" end with it and "amain" only contains it.
TEST(VORTPath, HasMainComponentIgnoresTheLastName) {
  EXPECT_TRUE(VORTPath("main.a.b", false).HasMainComponent());
  EXPECT_TRUE(VORTPath("a.main.b", false).HasMainComponent());
  EXPECT_FALSE(VORTPath("amain", false).HasMainComponent());
  EXPECT_FALSE(VORTPath("a.main", false).HasMainComponent());
  EXPECT_FALSE(VORTPath("main", false).HasMainComponent());
  EXPECT_FALSE(VORTPath(nullptr, false).HasMainComponent());
}

TEST(VORTPath, MakeSingleComponentJoinsTwoOrMore) {
  VORTPath x("x", false);
  x.MakeSingleComponent();
  EXPECT_EQ(Components(x), std::vector<std::string>{"x"});
  VORTPath xy("x.y.z", false);
  xy.MakeSingleComponent();
  EXPECT_EQ(Components(xy), std::vector<std::string>{"x.y.z"});
  EXPECT_STREQ(xy.GetText(), "x.y.z");
}

// The added name goes in as one component even when it holds a dot. The text grows from "b" to
// "x.y.b" to "x.y.b.c" while the components number one, two and three.
TEST(VORTPath, AppendAndPrependDoNotSplitTheName) {
  VORTPath path(nullptr, false);
  path.PrependComponent("b");
  EXPECT_STREQ(path.GetText(), "b");
  path.PrependComponent("x.y");
  path.AppendComponent("c");
  EXPECT_STREQ(path.GetText(), "x.y.b.c");
  EXPECT_EQ(Components(path), (std::vector<std::string>{"x.y", "b", "c"}));
  // The copy is split again from the joined text, so the component "x.y" comes back as "x" and "y"
  // and three components become four.
  VORTPath* copy = path.Copy();
  EXPECT_EQ(Components(*copy), (std::vector<std::string>{"x", "y", "b", "c"}));
  delete copy;
}

TEST(VORTPath, SetTextFromItsOwnText) {
  // The balance is read before the inner block and compared after it, so the destructor of the
  // path has run by then.
  long balance = QUILMemoryManager::GetAllocationBalance();
  {
    VORTPath path("a.b", false);
    // The argument points into the text being replaced, so SetText must not release the old text
    // before it has taken the new one.
    path.SetText(path.GetText(), true);
    EXPECT_EQ(Components(path), std::vector<std::string>{"a.b"});
  }
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
}

TEST(VORTPath, OneComponentPathChangesLikeAnyOther) {
  // A path of one component keeps its text as that component: every change must leave both
  // right and free each string once (the sanitizer build sees a double release).
  struct Case {
    const char* name;
    const char* text;
    bool single;
    void (*change)(VORTPath&);
    const char* after;
    std::vector<std::string> components;
  };
  const Case cases[] = {
      {"append", "a", false, [](VORTPath& p) { p.AppendComponent("b"); }, "a.b", {"a", "b"}},
      {"prepend", "a", true, [](VORTPath& p) { p.PrependComponent("x"); }, "x.a", {"x", "a"}},
      {"append to a dotted single", "a.b", true, [](VORTPath& p) { p.AppendComponent("c"); }, "a.b.c", {"a.b", "c"}},
      {"reset from its own text", "a", false, [](VORTPath& p) { p.SetText(p.GetText(), false); }, "a", {"a"}},
      {"reset to a split text", "a", true, [](VORTPath& p) { p.SetText("b.c", false); }, "b.c", {"b", "c"}},
      {"made single", "a", false, [](VORTPath& p) { p.MakeSingleComponent(); }, "a", {"a"}},
      {"emptied", "a", false, [](VORTPath& p) { p.SetText(nullptr, false); }, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    long balance = QUILMemoryManager::GetAllocationBalance();
    {
      VORTPath path(c.text, c.single);
      c.change(path);
      EXPECT_EQ(Components(path), c.components);
      if (c.after == nullptr)
        EXPECT_EQ(path.GetText(), nullptr);
      else
        EXPECT_STREQ(path.GetText(), c.after);
      // Only the texts are compared, because Copy may split differently: {"a.b", "c"} would come
      // back as three components. For the emptied path both texts are null, which EXPECT_STREQ
      // accepts as equal.
      VORTPath* copy = path.Copy();
      EXPECT_STREQ(copy->GetText(), path.GetText());
      delete copy;
    }
    EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
  }
}

TEST(VORTPath, CompareNamesPutsNullFirst) {
  EXPECT_EQ(VORTPath::CompareNames(nullptr, nullptr), 0);
  EXPECT_LT(VORTPath::CompareNames(nullptr, ""), 0);
  // Bytes must compare as unsigned: 0xE9 is 233 and follows "z" (122), but as a signed char it
  // would be -23 and come first.
  EXPECT_GT(VORTPath::CompareNames("\xe9", "z"), 0);
  VORTPath::Delete(nullptr);
}
