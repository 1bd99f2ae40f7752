// Tests of attribute lists: typed setting and reading, removal, order of creation, pointer
// values and their delete functions, and the release of everything a list holds.
#include "quil/extensions/QUILAttributeList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "quil/extensions/QUILException.h"
#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Basics/QUILMemoryManager.h"

namespace {

// A delete function receives nothing but the address, so the record has to live outside the tests.
// It outlasts each of them, which is why a test that reads it clears it first.
std::vector<void*> deleted;

// Notes the address and frees nothing, so tests can hand over addresses of local variables.
void RecordDeletion(void* address) { deleted.push_back(address); }

// Joins the names in list order, so one string comparison checks membership, order and count
// together. Positions run from 1, and an empty list gives an empty string.
std::string Names(QUILAttributeList* list) {
  std::string names;
  for (int i = 1; i <= list->GetNumberOfItems(); ++i) {
    if (i > 1) names += ",";
    names += static_cast<QUILAttribute*>(list->GetNthItem(i))->GetName();
  }
  return names;
}

}  // namespace

TEST(QUILAttributeList, ValuesReadBackConverted) {
  QUILAttributeList list;
  list.SetAttribute("int", 3);
  list.SetAttribute("real", 2.9);
  list.SetAttribute("negative", -0.5);
  list.SetAttribute("text", "12abc");
  list.SetAttribute("flag", true);
  list.SetAttribute("huge", DBL_MAX);
  int object = 0;
  // The object is a local variable, so the list gets a delete function that leaves it alone.
  list.SetAttribute("pointer", &object, QUILFunction::DoNothing);
  struct Case {
    const char* name;
    int asInt;
    double asDouble;
  };
  // Reals are rounded down rather than cut off: 2.9 gives 2, but -0.5 gives -1. A real beyond the
  // int range gives INT_MIN, and text yields its leading number, 12 for "12abc". A pointer reads
  // as 0 although the attribute exists; the caller's defaults, 41 and 7.5, come back just for the
  // absent name.
  const std::vector<Case> cases = {
      {"int", 3, 3.0},          {"real", 2, 2.9},      {"negative", -1, -0.5},
      {"text", 12, 12.0},       {"flag", 1, 1.0},      {"huge", INT_MIN, DBL_MAX},
      {"pointer", 0, 0.0},      {"absent", 41, 7.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(list.GetAttributeValueAsInt(c.name, 41), c.asInt);
    EXPECT_EQ(list.GetAttributeValueAsDouble(c.name, 7.5), c.asDouble);
  }
  // For numbers and flags the result is the address of the stored value, so the caller must cast
  // to the type that was set. Text and pointer attributes return the held address itself.
  EXPECT_EQ(*static_cast<int*>(list.GetAttributeValue("int")), 3);
  EXPECT_EQ(*static_cast<double*>(list.GetAttributeValue("real")), 2.9);
  EXPECT_EQ(*static_cast<bool*>(list.GetAttributeValue("flag")), true);
  EXPECT_STREQ(static_cast<char*>(list.GetAttributeValue("text")), "12abc");
  EXPECT_EQ(list.GetAttributeValue("pointer"), &object);
  EXPECT_EQ(list.GetAttributeValue("absent"), nullptr);
  EXPECT_EQ(list.GetAttributeValue(nullptr), nullptr);
  EXPECT_EQ(list.GetAttributeValueAsInt(nullptr, 5), 5);
}

TEST(QUILAttributeList, SettingKeepsThePositionAndANewNameGoesLast) {
  QUILAttributeList list;
  QUILAttribute* a = list.SetAttribute("a", 1);
  list.SetAttribute("b", 2);
  // Setting an existing name changes the value inside the same attribute, even from int to text,
  // so a pointer obtained earlier remains usable and the position is kept.
  EXPECT_EQ(list.SetAttribute("a", "now text"), a);
  list.SetAttribute("c", 3.0);
  EXPECT_EQ(Names(&list), "a,b,c");
  EXPECT_STREQ(static_cast<char*>(list.GetAttributeValue("a")), "now text");
  // The kind is fixed by the first setting: 1 here, where it was a plain number, against 2 for an
  // attribute first set with an address.
  EXPECT_EQ(a->GetKind(), 1);
  EXPECT_EQ(list.SetAttribute(nullptr, 1), nullptr) << "a nameless attribute is never made";
  EXPECT_EQ(list.GetNumberOfItems(), 3);
}

TEST(QUILAttributeList, NullTextOrAddressRemovesTheAttribute) {
  QUILAttributeList list;
  list.SetAttribute("x", 1);
  list.SetAttribute("y", 2);
  // The cast selects the text overload, where null means removal, and the null result tells that
  // no attribute is left.
  EXPECT_EQ(list.SetAttribute("x", static_cast<const char*>(nullptr)), nullptr);
  EXPECT_EQ(list.GetAttributeValue("x"), nullptr);
  EXPECT_EQ(Names(&list), "y");
  EXPECT_EQ(list.SetAttribute("y", nullptr, QUILFunction::DoNothing), nullptr);
  EXPECT_EQ(list.GetNumberOfItems(), 0);
  // Removing a name that was not set is allowed and changes nothing.
  EXPECT_EQ(list.SetAttribute("absent", static_cast<const char*>(nullptr)), nullptr);
}

TEST(QUILAttributeList, PointerValuesAreReleasedOnceByTheirFunction) {
  deleted.clear();
  int first = 0, second = 0, third = 0;
  {
    QUILAttributeList list;
    QUILAttribute* p = list.SetAttribute("p", &first, RecordDeletion);
    EXPECT_EQ(p->GetKind(), 2);
    list.SetAttribute("p", &second, RecordDeletion);
    EXPECT_EQ(deleted, std::vector<void*>{&first}) << "the old address is released once";
    list.SetAttribute("p", &second, RecordDeletion);
    EXPECT_EQ(deleted.size(), 1u) << "giving the held address again keeps it";
    // A plain number also displaces the held address, so second is released now and not when the
    // list goes.
    list.SetAttribute("p", 5);
    EXPECT_EQ(deleted, (std::vector<void*>{&first, &second}));
    EXPECT_EQ(p->GetKind(), 2) << "the kind stays when the value is replaced";
    list.SetAttribute("q", &third, RecordDeletion);
  }
  // The list's destructor released third at the end of the block. By then p held 5, so neither of
  // its former addresses is released again.
  EXPECT_EQ(deleted, (std::vector<void*>{&first, &second, &third}));
}

TEST(QUILAttributeList, DeleteAttributesEmptiesTheListAndReleasesEverything) {
  // Taken before the list exists, so that anything still held after the deletion shows up as a
  // difference.
  long before = QUILMemoryManager::GetAllocationBalance();
  deleted.clear();
  int object = 0;
  QUILAttributeList* list = new QUILAttributeList();
  list->SetAttribute("b", false);
  list->SetAttribute("i", 1);
  list->SetAttribute("d", 1.5);
  list->SetAttribute("s", "text");
  list->SetAttribute("p", &object, RecordDeletion);
  list->DeleteAttributes();
  EXPECT_EQ(list->GetNumberOfItems(), 0);
  EXPECT_EQ(deleted, std::vector<void*>{&object});
  // An emptied list must accept new attributes, and this one gives the destructor something to
  // release.
  list->SetAttribute("again", 2);
  delete list;
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

TEST(QUILAttributeList, NamesAreOwnedAndAFailedAdditionLeavesTheListAsItWas) {
  long before = QUILMemoryManager::GetAllocationBalance();
  {
    QUILAttributeList list;
    char name[] = "alpha";
    list.SetAttribute(name, 1);
    // Changing the caller's buffer afterwards shows that the list kept its own copy of the name.
    name[0] = 'X';
    ASSERT_NE(list.GetAttribute("alpha"), nullptr);
    EXPECT_STREQ(list.GetAttribute("alpha")->GetName(), "alpha");
    EXPECT_EQ(list.GetAttribute("Xlpha"), nullptr);
    // The attribute's cell, then the list's cell: whichever fails, nothing is added or kept.
    for (long n : {1L, 2L}) {
      SCOPED_TRACE(n);
      // The list already holds alpha, so each round compares with the balance at its own start.
      long balance = QUILMemoryManager::GetAllocationBalance();
      // The n-th allocation from here fails. With 1 the attribute is not made at all; with 2 it
      // exists but cannot be linked in, so it has to be given back before the exception leaves.
      QUILMemoryManager::FailAllocationAfter(n);
      bool raised = false;
      try {
        list.SetAttribute("beta", 2.5);
      } catch (const QUILException& e) {
        raised = e.code == QUILException::MEMORY_OVERFLOW;
      }
      // Zero switches the failure off, so that later additions can allocate again.
      QUILMemoryManager::FailAllocationAfter(0);
      EXPECT_TRUE(raised);
      EXPECT_EQ(Names(&list), "alpha");
      EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), balance);
    }
    list.SetAttribute("beta", 2.5);
    EXPECT_EQ(Names(&list), "alpha,beta");
  }
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

TEST(QUILAttributeList, SharedNamesBehaveAsCopiedOnes) {
  // A shared name is held by reference, a copied one in the attribute's cell: lookups, value
  // changes, removals and deletion are the same for both, and every cell goes back whole (the
  // sanitizer build checks the sizes given back).
  static const char kShared[] = "__shared_in_test__";
  // The attribute will point at this very array, so it must outlive the attributes using it, hence
  // static. Sharing the same name twice must do no harm.
  QUILAttribute::ShareName(kShared);
  QUILAttribute::ShareName(kShared);
  // Read after the sharing, so that the balance covers the list and its attributes alone.
  long before = QUILMemoryManager::GetAllocationBalance();
  {
    QUILAttributeList list;
    char name[] = "__shared_in_test__";
    list.SetAttribute(name, 1);
    list.SetAttribute("copied", 2);
    ASSERT_NE(list.GetAttribute(kShared), nullptr);
    // This compares addresses, not characters: the name was set from a different array with equal
    // text, yet the attribute refers to the shared one.
    EXPECT_EQ(list.GetAttribute(kShared)->GetName(), kShared);
    // The caller's text is neither kept nor needed.
    name[2] = 'X';
    EXPECT_NE(list.GetAttribute(kShared), nullptr);
    EXPECT_EQ(list.GetAttributeValueAsInt(kShared, 0), 1);
    list.SetAttribute(kShared, "text");
    EXPECT_STREQ(static_cast<const char*>(list.GetAttributeValue(kShared)), "text");
    EXPECT_EQ(Names(&list), "__shared_in_test__,copied");
    list.SetAttribute(kShared, static_cast<const char*>(nullptr));
    EXPECT_EQ(list.GetAttribute(kShared), nullptr);
    EXPECT_EQ(Names(&list), "copied");
    list.SetAttribute(kShared, 3.5);
    EXPECT_EQ(list.GetAttributeValueAsDouble(kShared, 0.0), 3.5);
    list.DeleteAttributes();
    list.SetAttribute(kShared, true);
  }
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
  // A null name shares nothing.
  QUILAttribute::ShareName(nullptr);
}

TEST(QUILAttributeList, LookupsStayRightAcrossAdditionsAndRemovalsInAndBeyondTheIndex) {
  // More names than the list indexes, among them names of one length that share their first
  // and last eight bytes, and a name that is a prefix of another.
  const std::vector<std::string> names = {
      "__REFERRED_PORT__",   "__REFERRED_PORT_PATH__", "__REFERRED_PORT_TYPE__",
      "abcdefgh-1-abcdefgh", "abcdefgh-2-abcdefgh",    "_RANK",
      "_RANK_",              "x",                      "",
      "abcdefgh-3-abcdefgh", "__label__",              "PTINDEX"};
  // Twelve names must exceed kIndexed + 2, so kIndexed is at most 9 and at least three names lie
  // beyond it. "__label__", eleventh here and tenth after the first removal, is therefore outside
  // the index.
  ASSERT_GT(names.size(), static_cast<size_t>(QUILAttributeList::kIndexed) + 2);
  QUILAttributeList list;
  std::vector<std::string> present;
  // Compares the list with present, the test's own model of it, captured by reference so that each
  // call sees its current state. Every value contains its name, so a lookup that lands on the
  // wrong attribute is noticed. A failing ASSERT_NE leaves just this lambda, not the test.
  auto check = [&list, &present](const std::string& step) {
    SCOPED_TRACE(step);
    std::string expected;
    for (size_t i = 0; i < present.size(); ++i) expected += (i > 0 ? "," : "") + present[i];
    EXPECT_EQ(Names(&list), expected);
    for (const std::string& name : present) {
      const char* value = static_cast<const char*>(list.GetAttributeValue(name.c_str()));
      ASSERT_NE(value, nullptr) << name;
      EXPECT_EQ(std::string(value), "value of " + name);
    }
  };
  for (const std::string& name : names) {
    // The value is a temporary string that ends with this statement, so the list must copy its
    // text.
    list.SetAttribute(name.c_str(), ("value of " + name).c_str());
    present.push_back(name);
  }
  check("all set");
  // Same length and same outer bytes as three stored names, so only comparing the middle tells it
  // apart. The next name is a mere prefix of a stored one and must not match either.
  EXPECT_EQ(list.GetAttribute("abcdefgh-4-abcdefgh"), nullptr);
  EXPECT_EQ(list.GetAttribute("__REFERRED_PORT"), nullptr);

  struct Removal {
    const char* name;
    const char* where;
  };
  const Removal removals[] = {{"__REFERRED_PORT_PATH__", "inside the index"},
                              {"__label__", "beyond the index"},
                              {"__REFERRED_PORT__", "first"},
                              {"PTINDEX", "last"}};
  for (const Removal& r : removals) {
    list.SetAttribute(r.name, static_cast<const char*>(nullptr));
    // The removals add up, so each step starts from the list the previous one left. The name must
    // still be in the model, because erasing at end() is undefined.
    present.erase(std::find(present.begin(), present.end(), r.name));
    check(r.where);
    EXPECT_EQ(list.GetAttribute(r.name), nullptr) << r.name;
  }
  // A name removed and set again goes last.
  list.SetAttribute("__REFERRED_PORT__", "value of __REFERRED_PORT__");
  present.push_back("__REFERRED_PORT__");
  check("set again");

  // An attribute taken out through the list's own operations is no longer found.
  QUILAttribute* x = list.GetAttribute("x");
  // RemoveItem unlinks the attribute without destroying it, so the caller has to delete it, and
  // only after it is out of the list.
  list.RemoveItem(x);
  QUILAttribute::Delete(x);
  present.erase(std::find(present.begin(), present.end(), "x"));
  check("removed as a list item");
  EXPECT_EQ(list.GetAttribute("x"), nullptr);

  list.DeleteAttributes();
  present.clear();
  check("all deleted");
  // Index entries must go together with the attributes, or these lookups would reach released
  // memory.
  for (const std::string& name : names) EXPECT_EQ(list.GetAttribute(name.c_str()), nullptr) << name;
  list.SetAttribute("_RANK", 2);
  EXPECT_EQ(list.GetAttributeValueAsInt("_RANK", 0), 2);
}
