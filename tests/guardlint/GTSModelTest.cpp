// Tests of guardlint's model root and type lattice: registration of symbol sets, domains, type
// sharing, containment and merge.
#include "guardlint/src/Models/GTSModel.h"

#include <string>

#include <gtest/gtest.h>

#include "guardlint/src/Models/GTSDomain.h"
#include "guardlint/src/Models/GTSSymbol.h"
#include "guardlint/src/Models/GTSSymbolSet.h"
#include "guardlint/src/Models/GTSType.h"
#include "guardlint/src/Shell/GTSPrinter.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILStringStream.h"

namespace guardlint {
namespace {

// A registered set of the named symbols.
GTSSymbolSet* SetOf(GTSModel& model, std::initializer_list<const char*> names) {
  GTSSymbolSet* set = new GTSSymbolSet();
  for (const char* name : names) set->AddSymbol(model.NewSymbol(name));
  // Registering answers the set that stands for this content: the given one if it is new,
  // otherwise the equal set registered earlier. In the second case the new set still belongs to
  // the caller and is deleted; callers must not delete the returned set.
  GTSSymbolSet* registered = model.RegisterSymbolSet(set);
  if (registered != set) delete set;
  return registered;
}

std::string Printed(GTSType* type) {
  QUILStringStream stream(false, 64, 64);
  GTSPrinter printer;
  printer.PrintTypeAtOrvaneFormat(type, &stream);
  // The text is copied into the returned string before the stream is destroyed, so the result does
  // not point into the stream's buffer.
  return stream.GetAscii();
}

TEST(GTSModel, SymbolSetsAreRegisteredOncePerContent) {
  GTSModel model;
  GTSSymbolSet* first = SetOf(model, {"b", "a"});
  // The symbols come in the other order, yet the content is the same. The helper therefore drops
  // its new set and returns the first, which leaves one set and two symbols in the model.
  GTSSymbolSet* second = SetOf(model, {"a", "b"});
  EXPECT_EQ(first, second);
  EXPECT_TRUE(first->IsRegistered());
  EXPECT_EQ(model.GetNumberOfSymbolSets(), 1);
  EXPECT_EQ(model.GetNumberOfSymbols(), 2);
  // A registered set no longer changes.
  first->AddSymbol(model.NewSymbol("c"));
  // The addition is ignored, so the set still holds a and b only. Were it to change, its
  // registration under the old content would no longer be true.
  EXPECT_EQ(first->GetNumberOfSymbols(), 2);
  EXPECT_EQ(model.NewSymbolSetType(first), model.NewSymbolSetType(second));
}

TEST(GTSModel, SymbolSetOrderPutsAPrefixAfterTheLongerSet) {
  GTSModel model;
  GTSSymbolSet* ab = SetOf(model, {"a", "b"});
  GTSSymbolSet* a = SetOf(model, {"a"});
  GTSSymbolSet* b = SetOf(model, {"b"});
  // {a} and {a, b} agree on their first symbol, and then the longer set goes first, which is the
  // reverse of the usual order of words. Against {b} the first symbol already decides, so {a, b}
  // is smaller there.
  EXPECT_EQ(a->Compare(ab), 1);
  EXPECT_EQ(ab->Compare(a), -1);
  EXPECT_LT(ab->Compare(b), 0);
  EXPECT_EQ(ab->Compare(ab), 0);
  EXPECT_EQ(model.GetNumberOfSymbolSets(), 3);
}

TEST(GTSModel, DomainDefinedTwiceKeepsItsLastSymbols) {
  GTSModel model;
  GTSSymbolSet* set = new GTSSymbolSet();
  set->AddSymbol(model.NewSymbol("on"));
  model.NewDomain("D", set);
  GTSSymbolSet* other = new GTSSymbolSet();
  other->AddSymbol(model.NewSymbol("off"));
  // The second definition finds the existing domain and gives it the new set, so the count remains
  // 1. Symbols are replaced, not joined: off is in and on is out. The domain refers to the very
  // set it was given, and the test deletes neither set.
  GTSDomain* domain = model.NewDomain("D", other);
  EXPECT_EQ(model.GetNumberOfDomains(), 1);
  EXPECT_EQ(domain->GetSymbolSet(), other);
  EXPECT_TRUE(domain->GetSymbolSet()->Contains(model.LookForSymbol("off")));
  EXPECT_FALSE(domain->GetSymbolSet()->Contains(model.LookForSymbol("on")));
}

TEST(GTSModel, TypesAreSharedPerKindDomainAndSet) {
  GTSModel model;
  EXPECT_EQ(model.NewIntegerType(), model.NewIntegerType());
  EXPECT_NE(model.NewIntegerType(), model.NewRealType());
  // A domain type needs only the name; no domain D or E has been defined in this model.
  EXPECT_EQ(model.NewDomainType("D"), model.NewDomainType("D"));
  EXPECT_NE(model.NewDomainType("D"), model.NewDomainType("E"));
  GTSSymbolSet* fresh = new GTSSymbolSet();
  fresh->AddSymbol(model.NewSymbol("x"));
  // The content is new, so the model registers this set and keeps it; the test must not delete it.
  GTSType* first = model.NewSymbolSetType(fresh);
  GTSSymbolSet* again = new GTSSymbolSet();
  again->AddSymbol(model.NewSymbol("x"));
  GTSType* second = model.NewSymbolSetType(again);
  // An equal set was already registered, so the model did not take this one and the test has to
  // free it.
  EXPECT_FALSE(again->IsRegistered());
  delete again;
  EXPECT_EQ(first, second);
  // The five are Integer, Real, the domain types D and E, and the type of the set {x}. A repeated
  // request adds none.
  EXPECT_EQ(model.GetNumberOfTypes(), 5);
}

class GTSTypeLattice : public testing::Test {
protected:
  // Every test starts from its own model with D = {a, b} and E = {c}. The domains share no symbol,
  // so a merge of the two must produce a set that neither of them has.
  GTSTypeLattice() {
    GTSSymbolSet* d = new GTSSymbolSet();
    d->AddSymbol(_model.NewSymbol("a"));
    d->AddSymbol(_model.NewSymbol("b"));
    _model.NewDomain("D", d);
    GTSSymbolSet* e = new GTSSymbolSet();
    e->AddSymbol(_model.NewSymbol("c"));
    _model.NewDomain("E", e);
  }
  GTSType* Type(const std::string& name) {
    if (name == "Empty") return _model.NewEmptyType();
    if (name == "Boolean") return _model.NewBooleanType();
    if (name == "Integer") return _model.NewIntegerType();
    if (name == "Real") return _model.NewRealType();
    if (name == "Symbol") return _model.NewSymbolType();
    if (name == "Any") return _model.NewAnyType();
    if (name == "{a}") return _model.NewSymbolSetType(SetOf(_model, {"a"}));
    if (name == "{c}") return _model.NewSymbolSetType(SetOf(_model, {"c"}));
    // Any other name becomes a domain type. This covers D and E, and also "Missing", which stands
    // for a type whose domain was never defined.
    return _model.NewDomainType(name.c_str());
  }
  GTSModel _model;
};

TEST_F(GTSTypeLattice, ContainsFollowsTheLattice) {
  struct Case {
    const char* outer;
    const char* inner;
    bool contained;
  };
  // Containment is not reflexive throughout: an undefined domain does not contain itself, and
  // neither does Empty. A domain contains a symbol set if all its symbols belong to the domain, so
  // D takes {a} but not {c}; the reverse fails, as {a} lacks b.
  const Case cases[] = {
      {"Real", "Integer", true},     {"Integer", "Real", false},   {"Boolean", "Boolean", true},
      {"Boolean", "Integer", false}, {"Symbol", "D", true},        {"Symbol", "{a}", true},
      {"D", "{a}", true},            {"D", "Symbol", false},       {"D", "{c}", false},
      {"{a}", "D", false},           {"D", "D", true},             {"D", "E", false},
      {"Missing", "Missing", false}, {"Any", "Empty", true},       {"Real", "Any", false},
      {"Empty", "Empty", false},     {"Symbol", "Any", false},     {"{a}", "{a}", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.outer) + " contains " + c.inner);
    EXPECT_EQ(Type(c.outer)->Contains(Type(c.inner)), c.contained);
  }
}

TEST_F(GTSTypeLattice, MergeGivesTheLeastCommonType) {
  struct Case {
    const char* first;
    const char* second;
    const char* printed;
  };
  // Symbol types join into a set: D with E gives {a, b} plus {c}, printed as {a, b, c}. With
  // Symbol the result is Symbol, and D with itself stays D by name. Empty leaves the other type
  // unchanged, and kinds without a common type give Any, as does an undefined domain even beside
  // Symbol.
  const Case cases[] = {
      {"Integer", "Real", "Real"},   {"Real", "Integer", "Real"},     {"Boolean", "Integer", "Any"},
      {"D", "Symbol", "Symbol"},     {"Symbol", "D", "Symbol"},       {"D", "E", "{a, b, c}"},
      {"D", "{c}", "{a, b, c}"},     {"{c}", "D", "{a, b, c}"},       {"{a}", "{c}", "{a, c}"},
      {"Empty", "Real", "Real"},     {"Boolean", "Empty", "Boolean"}, {"Any", "Integer", "Any"},
      {"Missing", "Symbol", "Any"},  {"D", "Missing", "Any"},         {"D", "D", "D"},
      {"Symbol", "Real", "Any"},     {"{a}", "Boolean", "Any"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " merged with " + c.second);
    EXPECT_EQ(Printed(_model.Merge(Type(c.first), Type(c.second))), c.printed);
  }
  // Merging twice makes no new set or type.
  int sets = _model.GetNumberOfSymbolSets();
  int types = _model.GetNumberOfTypes();
  _model.Merge(Type("D"), Type("E"));
  EXPECT_EQ(_model.GetNumberOfSymbolSets(), sets);
  EXPECT_EQ(_model.GetNumberOfTypes(), types);
}

TEST(GTSModel, DeletingTheModelBalancesItsObjects) {
  long before = QUILMemoryManager::GetAllocationBalance();
  {
    GTSModel model;
    // Nothing made in this scope is deleted by hand: the block, the type, the symbols and the
    // registered set belong to the model and must go with it.
    model.NewBlock("B", "B");
    model.NewDomainType("D");
    SetOf(model, {"x", "y"});
    model.SetCurrentBlock("B");
    EXPECT_NE(model.GetCurrentBlock(), nullptr);
    // An unknown name does not clear the current block; B stays selected.
    model.SetCurrentBlock("nothing");
    EXPECT_EQ(model.GetCurrentBlock(), model.LookForBlock("B"));
  }
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

}  // namespace
}  // namespace guardlint
