// Tests of the model builder: messages and codes of every refused or reported construct, the
// choice of the main element, and the shapes of built declarations, expressions and
// instructions.
#include "ov3c/frontend/OV3CModelGenerator.h"

#include <string>

#include <gtest/gtest.h>

#include "ov3c/frontend/OV3Attribute.h"
#include "ov3c/frontend/OV3Block.h"
#include "ov3c/frontend/OV3CDataMemory.h"
#include "ov3c/frontend/OV3CGrammarManager.h"
#include "ov3c/frontend/OV3Class.h"
#include "ov3c/frontend/OV3CloneElement.h"
#include "ov3c/frontend/OV3Domain.h"
#include "ov3c/frontend/OV3EmbeddedElement.h"
#include "ov3c/frontend/OV3Event.h"
#include "ov3c/frontend/OV3ExtendedElement.h"
#include "ov3c/frontend/OV3Function.h"
#include "ov3c/frontend/OV3Observer.h"
#include "ov3c/frontend/OV3Operator.h"
#include "ov3c/frontend/OV3Parameter.h"
#include "ov3c/frontend/OV3Record.h"
#include "ov3c/frontend/OV3SynchronizedEvent.h"
#include "ov3c/frontend/OV3Transition.h"
#include "ov3c/frontend/OV3Variable.h"
#include "ov3c/frontend/UTASTFactory.h"
#include "ov3c/frontend/UTASTNode.h"
#include "tests/ov3c/OV3CModelGeneratorTestSupport.h"
#include "utility/UTAVLTree.h"

using ov3cmodeltest::Read;
using ov3cmodeltest::Show;

namespace {

// Feeds Orvane sources and hand-made syntax nodes to the model builder and checks its codes, its
// messages and the elements it builds. A Read parses a fixture or an inline source, runs the
// builder and then offers the log and the model. The helpers turn parts of that model into short
// texts, with Show writing the expressions and instructions, so that a whole shape is compared at
// once. Code 0 means built, 1 refused without a model, and 3 built although an error was reported.
// Some flags are kept in the data memory of the grammar manager and not in the model.
template <class T>
T* Named(UTAVLTree* tree, const char* name) {
  UTString key(name);
  // The tree is searched with a bare name as key, hence the comparison made for names. The cast is
  // unchecked, so T must be the class of the items in the tree, and AttributeValue relies on null
  // for a name that is absent.
  return static_cast<T*>(tree->LookForItem(OV3NamedElement::CompareToName, &key));
}

std::string Names(UTAVLTree* tree) {
  std::string text;
  // The cursor follows the order of the tree, which is by name and not by source position:
  // variables declared as m1, m2, m3 and then k1 read "k1,m1,m2,m3". An empty tree gives an empty
  // text.
  UTAVLTreeCursor cursor(tree);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    if (!text.empty()) text += ",";
    text += static_cast<OV3NamedElement*>(cursor.GetItem())->GetName().ToCString();
  }
  return text;
}

// The value of the named attribute of a variable or event attribute tree.
std::string AttributeValue(UTAVLTree* attributes, const char* name) {
  OV3Attribute* attribute = Named<OV3Attribute>(attributes, name);
  // A missing attribute gives a text of its own, so a comparison fails with a readable difference
  // instead of reading through null.
  return attribute ? Show(attribute->GetExpression()) : "<no attribute>";
}

std::string Assertion(OV3FlatNode* node) {
  std::string text;
  UTList* list = node->GetAssertion();
  // Unlike the trees, the list keeps source order, and its cells count from 1. The instructions
  // are joined by a blank, while a semicolon inside the text belongs to a block of instructions.
  for (UTListCell* cell = list->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    if (!text.empty()) text += " ";
    text += Show(static_cast<OV3Instruction*>(cell->GetItem()));
  }
  return text;
}

// line1 is the repeated declaration and line2 the earlier one, so a pair reads 4 then 2. Both
// places are taken to be in the same file.
std::string Duplicate(const char* kind, const char* name, const char* file, int line1,
                      int line2) {
  return std::string("Error: several declarations of the ") + kind + " \"" + name +
         "\"\n\t- declared in File \"" + file + "\" at line " + std::to_string(line1) +
         "\n\t- declared in File \"" + file + "\" at line " + std::to_string(line2) + ".\n";
}

std::string Located(const char* head, const char* file, int line, const std::string& text) {
  return std::string(head) + " in File \"" + file + "\" at line " + std::to_string(line) +
         ":\n\t" + text;
}

// The same words serve two outcomes in the table below: the literal outside a policy is reported
// with 3 and leaves a model, the identifier inside one is refused with 1.
const char* const kLiteral = "Wrong use of attribute for 'orientation' or 'policy'.\n";
const char* const kHide =
    "using 'hide' to hide events will be deprecated. Use the attribute 'hidden' (see the Orvane "
    "3.0 Specification document).\n";
const char* const kSemicolon =
    "using ';' at the end will be deprecated (see the Orvane 3.0 Specification document).\n";

}  // namespace

TEST(OV3CModelGenerator, EachReportedConstructGivesItsCodeAndMessages) {
  // An empty main leaves the choice of the main element to the builder. log is the complete
  // expected text, so a message too many fails the row as well as a missing one.
  struct Case {
    const char* file;
    const char* main;
    int result;
    std::string log;
  };
  // A repeated block is reported with the word "class", as a repeated class is. Three rows use
  // main_element_choice.ov: N and X are refused in different words, while C is accepted with a
  // warning and 0. Code 3 must outlive later successes, and a file with several bad numbers
  // reports each of them in source order before it ends with 3.
  const Case cases[] = {
      {"block_declared_twice.ov", "", 1,
       Duplicate("class", "B", "block_declared_twice.ov", 4, 2)},
      {"class_declared_twice.ov", "", 1,
       Duplicate("class", "C", "class_declared_twice.ov", 4, 2)},
      {"domain_declared_twice.ov", "", 1,
       Duplicate("domain", "D", "domain_declared_twice.ov", 2, 1)},
      {"record_declared_twice.ov", "", 1,
       Duplicate("record", "R", "record_declared_twice.ov", 5, 3)},
      {"function_declared_twice.ov", "", 1,
       Duplicate("function", "F", "function_declared_twice.ov", 5, 3)},
      {"operator_declared_twice.ov", "", 1,
       Duplicate("operator", "twice", "operator_declared_twice.ov", 6, 3)},
      {"main_element_choice.ov", "N", 1,
       "Error:\n\tMain element \"N\" cannot be found.\n\t(Sub-blocks are not yet taken into "
       "account for main elements).\n"},
      {"main_element_choice.ov", "X", 1,
       "Error:\n\tThe declared main element \"X\" does not match a defined block or class.\n"},
      {"main_element_choice.ov", "C", 0,
       "Warning:\n\tThe declared main element \"C\" is for a class but there exists at least "
       "one block in the model.\n"},
      // A warning on the last declaration no longer fails the Read.
      {"domain_symbol_twice_last.ov", "", 0,
       Located("Warning", "domain_symbol_twice_last.ov", 3,
               "Symbol \"a\" declared twice in the domain \"D\". Only one is considered for the "
               "next phases.\n")},
      {"domain_symbol_twice_first.ov", "", 0,
       Located("Warning", "domain_symbol_twice_first.ov", 1,
               "Symbol \"a\" declared twice in the domain \"D\". Only one is considered for the "
               "next phases.\n")},
      {"unknown_type.ov", "", 1, Located("Error", "unknown_type.ov", 2, "unknown type \"Foo\".\n")},
      {"class_virtual_extends.ov", "", 1,
       Located("Error", "class_virtual_extends.ov", 4,
               "Virtual extends are not yet taken into account.\n")},
      {"class_virtual_embeds.ov", "", 1,
       Located("Error", "class_virtual_embeds.ov", 5,
               "Virtual embeds are not yet taken into account.\n")},
      {"class_virtual_clones.ov", "", 1,
       Located("Error", "class_virtual_clones.ov", 4,
               "Virtual clones are not yet taken into account.\n")},
      {"class_virtual_variable.ov", "", 1,
       Located("Error", "class_virtual_variable.ov", 2,
               "Virtual variables are not yet taken into account.\n")},
      {"block_virtual_variable.ov", "", 1,
       Located("Error", "block_virtual_variable.ov", 2,
               "Virtual variables cannot be declared in a block.\n")},
      {"class_embeds.ov", "", 1,
       Located("Error", "class_embeds.ov", 5, "Embeds cannot be declared in a class.\n")},
      {"hide_declaration.ov", "", 0, Located("Warning", "hide_declaration.ov", 5, kHide)},
      {"hide_with_semicolon.ov", "", 0,
       Located("Warning", "hide_with_semicolon.ov", 4, kHide) +
           Located("Warning", "hide_with_semicolon.ov", 4, kSemicolon)},
      {"literal_outside_policy.ov", "", 3,
       Located("Error", "literal_outside_policy.ov", 2, kLiteral)},
      // The error of the first block is not lost behind the success of the second.
      {"literal_error_then_success.ov", "", 3,
       Located("Error", "literal_error_then_success.ov", 2, kLiteral)},
      {"identifier_in_policy.ov", "", 1, Located("Error", "identifier_in_policy.ov", 2, kLiteral)},
      // A literal beyond its type is reported where it stands; the largest int and an
      // underflowing real are fine.
      {"number_out_of_range.ov", "", 3,
       Located("Error", "number_out_of_range.ov", 2,
               "number \"99999999999999999999\" out of range.\n") +
           Located("Error", "number_out_of_range.ov", 3, "number \"1.0e400\" out of range.\n")},
      // Curve points get the same check: a whole abscissa would wrap, a real become infinite.
      {"curve_point_out_of_range.ov", "", 3,
       Located("Error", "curve_point_out_of_range.ov", 3,
               "number \"2147483648\" out of range.\n") +
           Located("Error", "curve_point_out_of_range.ov", 3,
                   "number \"4294967297\" out of range.\n") +
           Located("Error", "curve_point_out_of_range.ov", 4, "number \"1e999\" out of range.\n")},
      {"unknown_delay.ov", "", 1,
       Located("Error", "unknown_delay.ov", 2, "Unknown delay named \"gamma\".\n")},
      // An operator whose operand was refused is not built.
      {"operator_missing_operand.ov", "", 1,
       Located("Error", "operator_missing_operand.ov", 2, kLiteral)},
      {"operator_missing_operand_assertion.ov", "", 1,
       Located("Error", "operator_missing_operand_assertion.ov", 4, kLiteral)},
      {"good_model.ov", "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " main " + c.main);
    Read read;
    int result = read.Fixture(c.file, c.main);
    // The builder's code means something only for a source that parsed, so a fixture rejected by
    // the parser ends the test here.
    ASSERT_EQ(0, read.ParseResult());
    EXPECT_EQ(c.result, result);
    EXPECT_EQ(c.log, read.Log());
    // A model is delivered exactly when the Read goes on (0) or was built with a reported error.
    EXPECT_EQ(c.result == 0 || c.result == 3, read.Model() != nullptr);
  }
}

TEST(OV3CModelGenerator, MainElementIsTheLastBlockElseTheLastClass) {
  // blocks and classes are what remains in the model's two trees once the main element has been
  // chosen.
  struct Case {
    const char* name;
    const char* source;
    const char* main;
    const char* mainElement;
    bool isBlock;
    const char* blocks;
    const char* classes;
  };
  // The chosen element is left out of its tree: in the first row B is the main element and the
  // blocks are just A. Without a given name the last block wins even when a class follows it, and
  // the last class is taken when there is no block. A given name is matched against blocks before
  // classes, so in the last row the block X becomes main and the class X stays in the class tree.
  const Case cases[] = {
      {"blocks and a class", "block A end class C end block B end", "", "B", true, "A", "C"},
      {"class last", "block A end block B end class C end", "", "B", true, "A", "C"},
      {"classes only", "class C1 end class C2 end", "", "C2", false, "", "C1"},
      {"named main is the first of its name", "block X end block Y end", "X", "X", true, "Y", ""},
      {"named class", "class K end block B end", "K", "K", false, "B", ""},
      {"block and class share a name", "block X end class X end", "", "X", true, "", "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Read read;
    ASSERT_EQ(0, read.Source(c.source, c.main));
    OV3StructuralNode* main = read.Model()->GetMainElement();
    ASSERT_NE(nullptr, main);
    EXPECT_EQ(c.mainElement, std::string(main->GetName().ToCString()));
    EXPECT_EQ(c.isBlock, main->IsBlock());
    EXPECT_EQ(c.blocks, Names(read.Model()->GetBlocks()));
    EXPECT_EQ(c.classes, Names(read.Model()->GetClasses()));
  }
}

TEST(OV3CModelGenerator, NamedMainDeclaredTwiceKeepsTheFirstAndReportsTheSecond) {
  Read read;
  EXPECT_EQ(1, read.Source("block X\nend\nblock X\nend\n", "X"));
  // The lines told are 4 and 2, where the two end words stand, and not 3 and 1, where the blocks
  // begin. The first X is the main element and so not among the blocks, yet the second one must
  // still be found to repeat it.
  EXPECT_EQ(Duplicate("class", "X", "m.ov", 4, 2), read.Log());
  EXPECT_EQ(nullptr, read.Model());
}

TEST(OV3CModelGenerator, ModelWithoutBlockOrClassGetsAnEmptyMainBlock) {
  Read read;
  ASSERT_EQ(0, read.Source("\ndomain D { a, b }\nrecord R\n  Boolean x (reset = false);\nend\n"));
  OV3StructuralNode* main = read.Model()->GetMainElement();
  ASSERT_NE(nullptr, main);
  EXPECT_TRUE(main->IsBlock());
  EXPECT_TRUE(main->GetName().IsEmpty());
  EXPECT_EQ(2, main->GetLineDeclaration());
  EXPECT_EQ("D", Names(read.Model()->GetDomains()));
  EXPECT_EQ("R", Names(read.Model()->GetRecords()));
  // The made-up block is reachable as the main element alone and is not entered among the blocks.
  EXPECT_TRUE(read.Model()->GetBlocks()->IsEmpty());
}

TEST(OV3CModelGenerator, BuildsTheElementsOfABlock) {
  Read read;
  // B is the last block and therefore the main element; E and K are declared before it to be
  // embedded, cloned and extended. The label fail has two alternatives separated by a bar, and
  // lambda is a parameter of the model while n belongs to B.
  ASSERT_EQ(0, read.Source(
                   "domain Mode { ON, OFF }\n"
                   "parameter Real lambda = 1.0e-3;\n"
                   "class K\n  Boolean k (reset = false);\nend\n"
                   "block E\n  Boolean x (reset = false);\nend\n"
                   "block B\n"
                   "  Mode m1, m2, m3 (init = ON, other = OFF);\n"
                   "  K k1;\n"
                   "  parameter Integer n = 2;\n"
                   "  observer Boolean on = m1 == ON;\n"
                   "  event fail (delay = exponential(lambda));\n"
                   "  extends K (k = true);\n"
                   "  embeds E.x as y;\n"
                   "  clones E as F (x = true);\n"
                   "  block Inner\n    Boolean i (reset = false);\n  end\n"
                   "  transition\n"
                   "    fail: m1 == ON -> m1 := OFF; | ?other & !go;\n"
                   "  assertion\n"
                   "    skip;\n"
                   "end\n")) << read.Log();
  OV3Model* model = read.Model();
  EXPECT_EQ("lambda", Names(model->GetParameters()));
  // The cast down to a block holds because B is a block; a main element may also be a class.
  OV3Block* b = static_cast<OV3Block*>(model->GetMainElement());
  ASSERT_EQ("B", std::string(b->GetName().ToCString()));
  EXPECT_EQ("k1,m1,m2,m3", Names(b->GetVariables()));

  // One declaration with three names: three trees holding the same attributes.
  OV3Variable* m1 = Named<OV3Variable>(b->GetVariables(), "m1");
  OV3Variable* m3 = Named<OV3Variable>(b->GetVariables(), "m3");
  // The builder has looked the type name up: Mode is a declared domain and gives DOMAIN, whereas K
  // below gives CLASS. The type itself is just NAMED, with the name kept beside it.
  EXPECT_EQ(OV3Variable::DOMAIN, m1->GetKind());
  EXPECT_EQ(OV3TypedElement::NAMED, m1->GetType());
  EXPECT_EQ("Mode", std::string(m1->GetTypeName().ToCString()));
  EXPECT_NE(m1->GetAttributes(), m3->GetAttributes());
  // The pointers are equal, so a change made to this attribute through m1 shows in m3 too,
  // although adding an attribute to one tree leaves the other as it is.
  EXPECT_EQ(Named<OV3Attribute>(m1->GetAttributes(), "init"),
            Named<OV3Attribute>(m3->GetAttributes(), "init"));
  EXPECT_EQ("sym:ON", AttributeValue(m1->GetAttributes(), "init"));
  EXPECT_EQ("sym:OFF", AttributeValue(m1->GetAttributes(), "other"));
  EXPECT_EQ(OV3Variable::CLASS, Named<OV3Variable>(b->GetVariables(), "k1")->GetKind());

  OV3Parameter* n = Named<OV3Parameter>(b->GetParameters(), "n");
  EXPECT_EQ("int:2", Show(n->GetExpression()));
  // Inside an observer m1 is a reference and ON a symbol, although both are written as plain
  // identifiers.
  EXPECT_EQ("eq(ref:m1,sym:ON)",
            Show(Named<OV3Observer>(b->GetObservers(), "on")->GetExpression()));
  EXPECT_EQ("call:exponential(ref:lambda)",
            AttributeValue(Named<OV3Event>(b->GetEvents(), "fail")->GetAttributes(), "delay"));

  ASSERT_EQ(1, b->GetExtendedClasses()->GetItemNumber());
  OV3ExtendedElement* extended =
      static_cast<OV3ExtendedElement*>(b->GetExtendedClasses()->GetFirstItem());
  EXPECT_EQ("K", std::string(extended->GetName().ToCString()));
  EXPECT_EQ("true", AttributeValue(extended->GetAttributes(), "k"));
  OV3EmbeddedElement* embedded = static_cast<OV3EmbeddedElement*>(b->GetEmbeds()->GetFirstItem());
  EXPECT_EQ("E.x", std::string(embedded->GetName().ToCString()));
  EXPECT_EQ("y", std::string(embedded->GetAlias().ToCString()));
  // The builder records the path E.x and the alias y, but does not settle what kind of element the
  // path leads to.
  EXPECT_EQ(OV3EmbeddedElement::UNRESOLVED, embedded->GetEmbeddedKind());
  OV3CloneElement* clone = static_cast<OV3CloneElement*>(b->GetClones()->GetFirstItem());
  EXPECT_EQ("E", std::string(clone->GetName().ToCString()));
  EXPECT_EQ("F", std::string(clone->GetAlias().ToCString()));
  EXPECT_EQ("true", AttributeValue(clone->GetAttributes(), "x"));

  OV3Block* inner = Named<OV3Block>(b->GetDeclaredBlocks(), "Inner");
  ASSERT_NE(nullptr, inner);
  // The nested block is kept among the declared blocks of B and points back to B as its parent.
  EXPECT_EQ(b, inner->GetParent());
  EXPECT_EQ("i", Names(inner->GetVariables()));

  // One label with two alternatives: two transitions of that name, in source order.
  ASSERT_EQ(2, b->GetTransitions()->GetItemNumber());
  OV3Transition* first = static_cast<OV3Transition*>(b->GetTransitions()->GetNthItem(1));
  OV3Transition* second = static_cast<OV3Transition*>(b->GetTransitions()->GetNthItem(2));
  EXPECT_EQ("fail", std::string(first->GetName().ToCString()));
  EXPECT_EQ("fail", std::string(second->GetName().ToCString()));
  OV3SynchronizedEvent* guarded =
      static_cast<OV3SynchronizedEvent*>(first->GetSynchronizedEvents()->GetFirstItem());
  // In this source type 1 goes with a guard and an action, and type 0 below with the name of an
  // event. A guarded member counts as mandatory although no mark is written.
  EXPECT_EQ(1, guarded->GetType());
  EXPECT_TRUE(guarded->IsMandatory());
  EXPECT_EQ("eq(ref:m1,sym:ON)", Show(guarded->GetGuard()));
  EXPECT_EQ("ref:m1:=sym:OFF", Show(guarded->GetAction()));
  ASSERT_EQ(2, second->GetSynchronizedEvents()->GetItemNumber());
  // The question mark makes a member optional and the exclamation mark makes it mandatory; both
  // stand in source order within one transition.
  OV3SynchronizedEvent* optional =
      static_cast<OV3SynchronizedEvent*>(second->GetSynchronizedEvents()->GetNthItem(1));
  OV3SynchronizedEvent* mandatory =
      static_cast<OV3SynchronizedEvent*>(second->GetSynchronizedEvents()->GetNthItem(2));
  EXPECT_EQ(0, optional->GetType());
  EXPECT_FALSE(optional->IsMandatory());
  EXPECT_EQ("other", std::string(optional->GetName().ToCString()));
  EXPECT_TRUE(mandatory->IsMandatory());
  EXPECT_EQ("go", std::string(mandatory->GetName().ToCString()));
  EXPECT_EQ("skip", Assertion(b));

  // These flags belong to the grammar manager, so they are read while the Read is still there. The
  // third is false because no variable of this source has the type Symbol.
  OV3CDataMemory* memory = OV3CGrammarManager::Get()->GetDataMemory();
  EXPECT_TRUE(memory->GetHasEmbeds());
  EXPECT_TRUE(memory->GetHasClones());
  EXPECT_FALSE(memory->GetHasSymbolVariable());
}

TEST(OV3CModelGenerator, BuildsRecordsFunctionsOperatorsAndDomains) {
  Read read;
  ASSERT_EQ(0, read.Source("domain D { a, b, c }\n"
                           "record P\n  Integer p (reset = 0);\nend\n"
                           "record R\n  extends P;\n  Boolean x, y (reset = false);\nend\n"
                           "function F(Integer i, D d)\n  skip;\n  G(i, 2);\nend\n"
                           "operator Integer twice(Integer i)\n  2 * i\nend\n"
                           "block B\n  Symbol s (init = anything);\nend\n"));
  OV3Model* model = read.Model();
  OV3Domain* d = Named<OV3Domain>(model->GetDomains(), "D");
  ASSERT_EQ(3, d->GetSymbols()->GetItemNumber());
  // The symbols of a domain are kept as variants in source order, counted from 1, so the third one
  // is c.
  UTVariant* third = static_cast<UTVariant*>(d->GetSymbols()->GetNthItem(3));
  EXPECT_EQ("sym:c", ov3cmodeltest::ShowValue(*third));

  OV3Record* r = Named<OV3Record>(model->GetRecords(), "R");
  // The variable p of the extended record is not merged in: R holds its own x and y, and P is just
  // noted among its extended records.
  EXPECT_EQ("x,y", Names(r->GetVariables()));
  ASSERT_EQ(1, r->GetExtendedRecords()->GetItemNumber());

  OV3Function* f = Named<OV3Function>(model->GetFunctions(), "F");
  ASSERT_EQ(2, f->GetArguments()->GetItemNumber());
  OV3TypedElement* d1 = static_cast<OV3TypedElement*>(f->GetArguments()->GetNthItem(2));
  EXPECT_EQ("d", std::string(d1->GetName().ToCString()));
  EXPECT_EQ("D", std::string(d1->GetTypeName().ToCString()));
  ASSERT_EQ(2, f->GetInstructions()->GetItemNumber());
  // G is declared nowhere in this source, and the call is still built with both arguments, so the
  // builder does not check that a called function exists.
  EXPECT_EQ("G(ref:i,int:2)",
            Show(static_cast<OV3Instruction*>(f->GetInstructions()->GetNthItem(2))));

  OV3Operator* op = Named<OV3Operator>(model->GetOperators(), "twice");
  EXPECT_EQ(OV3TypedElement::INTEGER, op->GetType());
  EXPECT_EQ(1, op->GetArguments()->GetItemNumber());
  EXPECT_EQ("mul(int:2,ref:i)", Show(op->GetExpression()));

  // A Symbol variable: its identifiers are symbols, named or not; the flag is set for the check.
  OV3StructuralNode* b = model->GetMainElement();
  EXPECT_EQ("sym:anything",
            AttributeValue(Named<OV3Variable>(b->GetVariables(), "s")->GetAttributes(), "init"));
  EXPECT_TRUE(OV3CGrammarManager::Get()->GetDataMemory()->GetHasSymbolVariable());
}

TEST(OV3CModelGenerator, IdentifiersResolveByAttributeContext) {
  Read read;
  // The same identifiers are used under attributes of different names, because the attribute
  // decides how an identifier is read. ON is a symbol under "other" but a reference under "delay",
  // and lambda is a reference under "delay_expectation" but a parameter under "x3".
  ASSERT_EQ(0, read.Source("domain Mode { ON, OFF }\n"
                           "parameter Real lambda = 1.0e-3;\n"
                           "block B\n"
                           "  parameter Real mu = 2.0;\n"
                           "  Boolean v (reset = false);\n"
                           "  Mode m (initial_value = nowhere, other = ON);\n"
                           "  Mode n (init = ON);\n"
                           "  event e (delay = ON, delay_expectation = lambda, "
                           "delay_max = gamma(2.0), x1 = v, x2 = mu, "
                           "x3 = lambda, x4 = main.v, x5 = owner.w, x6 = nothing, policy = "
                           "memory);\n"
                           "  Symbol s (reset = ON);\n"
                           "end\n")) << read.Log();
  OV3StructuralNode* b = read.Model()->GetMainElement();
  UTAVLTree* m = Named<OV3Variable>(b->GetVariables(), "m")->GetAttributes();
  UTAVLTree* e = Named<OV3Event>(b->GetEvents(), "e")->GetAttributes();
  // The attributes of m and of e are checked by one loop, so a row carries the tree in which its
  // attribute is looked up.
  struct Case {
    UTAVLTree* attributes;
    const char* attribute;
    const char* value;
  };
  const Case cases[] = {
      // init context ("initial_value" contains "init"): not a symbol, so an element reference.
      {m, "initial_value", "ref:nowhere"},
      {m, "other", "sym:ON"},
      // delay context: every identifier is an element reference, even a domain symbol.
      {e, "delay", "ref:ON"},
      {e, "delay_expectation", "ref:lambda"},
      // Only the attribute named exactly "delay" has its distribution name checked.
      {e, "delay_max", "call:gamma(real:2.0)"},
      // other context: variables, parameters, extern parameters, paths, then strings.
      {e, "x1", "ref:v"},
      {e, "x2", "par:mu"},
      {e, "x3", "par:lambda"},
      {e, "x4", "ref:main.v"},
      {e, "x5", "ref:owner.w"},
      {e, "x6", "str:nothing"},
      {e, "policy", "sym:memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    EXPECT_EQ(c.value, AttributeValue(c.attributes, c.attribute));
  }
  // s has no domain of its own, but as a Symbol variable it reads ON as a symbol.
  EXPECT_EQ("sym:ON",
            AttributeValue(Named<OV3Variable>(b->GetVariables(), "s")->GetAttributes(), "reset"));
}

TEST(OV3CModelGenerator, LowersSwitchesAndConditionals) {
  Read read;
  // The observers test expressions and the assertion tests instructions, because the two kinds of
  // switch and of conditional are lowered in different ways.
  ASSERT_EQ(0, read.Source(
                   "block B\n"
                   "  Integer x (reset = 0);\n"
                   "  Integer z (reset = 0);\n"
                   "  Boolean c1, c2 (reset = false);\n"
                   "  observer Integer o = switch { case c1: 1 case c2: 2 default: 3 };\n"
                   "  observer Integer q = if c1 then div(x, 2) else -x;\n"
                   "  observer Integer s = x + (z - 1) + x * z / 2;\n"
                   "  observer Boolean t = not c1 or c2 and x <= 2 and x != z;\n"
                   "  event e (delay = [0:0.5, 1.5:1.0]);\n"
                   "  assertion\n"
                   "    switch { case c1: x := 1; case c2: x := 2; default: x := 3; }\n"
                   "    if c1 then x := 1; else x := 2;\n"
                   "    if c2 then skip;\n"
                   "    { x := (z); x :=: z; }\n"
                   "end\n")) << read.Log();
  OV3StructuralNode* b = read.Model()->GetMainElement();
  struct Case {
    const char* observer;
    const char* shape;
  };
  // A switch expression becomes nested conditionals with the default innermost. The written div
  // becomes a call of intdiv, while the slash gives the operator div. Operands of one operator are
  // gathered in a single node, so x + (z - 1) + x * z / 2 is one add of three operands, the last
  // being the product divided by 2. In t, not binds closest, then the comparisons, then and, then
  // or.
  const Case cases[] = {
      {"o", "ite(ref:c1,int:1,ite(ref:c2,int:2,int:3))"},
      {"q", "ite(ref:c1,call:intdiv(ref:x,int:2),minus(ref:x))"},
      {"s", "add(ref:x,sub(ref:z,int:1),div(mul(ref:x,ref:z),int:2))"},
      {"t", "or(not(ref:c1),and(ref:c2,leq(ref:x,int:2),df(ref:x,ref:z)))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.observer);
    EXPECT_EQ(c.shape, Show(Named<OV3Observer>(b->GetObservers(), c.observer)->GetExpression()));
  }
  // The first abscissa is written as the integer 0 and is kept as the real 0.0.
  EXPECT_EQ("curve[0.0:0.5 1.5:1.0]",
            AttributeValue(Named<OV3Event>(b->GetEvents(), "e")->GetAttributes(), "delay"));
  // A switch instruction becomes a block of separate conditionals, and each guard denies the cases
  // before it. When c1 and c2 both hold, only the first guard is true and x becomes 1; when
  // neither holds, the default gives 3. An else likewise becomes a second conditional on not c1,
  // while an if without else stays alone. Parentheses around z leave no trace.
  EXPECT_EQ(
      "{if(ref:c1,ref:x:=int:1);"
      "if(and(not(ref:c1),ref:c2),ref:x:=int:2);"
      "if(and(not(ref:c1),not(ref:c2)),ref:x:=int:3)} "
      "{if(ref:c1,ref:x:=int:1);if(not(ref:c1),ref:x:=int:2)} "
      "if(ref:c2,skip) "
      "{ref:x:=ref:z;ref:x:=:ref:z}",
      Assertion(b));
}

TEST(OV3CModelGenerator, LoweredGuardsAreDistinctCopies) {
  Read read;
  ASSERT_EQ(0, read.Source("block B\n  Integer x (reset = 0);\n  Boolean c1, c2 (reset = false);\n"
                           "  assertion\n"
                           "    switch { case c1: x := 1; case c2: x := 2; default: x := 3; }\n"
                           "end\n")) << read.Log();
  OV3Instruction* block =
      static_cast<OV3Instruction*>(read.Model()->GetMainElement()->GetAssertion()->GetFirstItem());
  UTList* ifs = block->GetBlockOfInstructions();
  // Returns the condition of the n-th lowered conditional, counted from 1: the case c1, the case
  // c2 and the default.
  auto guard = [&](int n) {
    return static_cast<OV3Instruction*>(ifs->GetNthItem(n))->GetCondition();
  };
  auto operand = [](OV3Expression* e, int n) {
    return static_cast<OV3Expression*>(e->GetElements()->GetNthItem(n));
  };
  OV3Expression* c1 = guard(1);
  // The second guard is and(not(c1), c2), so its first operand is the negation and the first
  // operand of that is the copy of c1.
  OV3Expression* c1InSecond = operand(operand(guard(2), 1), 1);
  OV3Expression* c1InDefault = operand(operand(guard(3), 1), 1);
  OV3Expression* c2InDefault = operand(operand(guard(3), 2), 1);
  OV3Expression* c2 = operand(guard(2), 2);
  EXPECT_EQ("ref:c1", Show(c1));
  // With separate nodes a guard can be rewritten or released without touching the others. Equal
  // text is expected, equal pointers are not.
  EXPECT_NE(c1, c1InSecond);
  EXPECT_NE(c1, c1InDefault);
  EXPECT_NE(c1InSecond, c1InDefault);
  EXPECT_NE(c2, c2InDefault);
  EXPECT_EQ("ref:c2", Show(c2InDefault));
}

// Trees the parser never makes but the builder must still refuse soundly.
TEST(OV3CModelGenerator, RefusesMalformedExpressionsAndInstructions) {
  Read read;
  // This minimal source puts the front end in place, so that its factory can make nodes by hand
  // and a generator can find a tree to build from. read must therefore live until the end of the
  // test.
  ASSERT_EQ(0, read.Source("block B\nend\n"));
  UTASTFactory& f = *read.FrontEnd().Loader()->GetASTFactory();
  auto name = [&](const char* text) { return f.NewNode(85, "t.ov", 3, text); };
  // A null text is allowed here and yields the node without text used in one of the rows.
  auto integer = [&](const char* text) { return f.NewNode(91, "t.ov", 3, text); };
  struct Case {
    const char* name;
    UTASTNode* node;
    bool instruction;
    int result;
    const char* shape;
  };
  // The refused rows must leave the result null, also where one operand was fine. The curve is the
  // exception: its second point has an integer where the others have a real, so that point is
  // dropped and the result is 0. The integer abscissa of the first point is kept as 1.0.
  const Case cases[] = {
      {"assignment to an integer", f.NewNode(45, "t.ov", 3, nullptr, integer("1"), name("x")),
       true, 1, "null"},
      {"bidirectional with an operator",
       f.NewNode(46, "t.ov", 3, nullptr, name("x"),
                 f.NewNode(71, "t.ov", 3, nullptr, name("y"), integer("1"))),
       true, 1, "null"},
      {"switch without case",
       f.NewNode(39, "t.ov", 3, nullptr,
                 f.NewNode(42, "t.ov", 3, nullptr, f.NewNode(47, "t.ov", 3, nullptr))),
       true, 1, "null"},
      {"switch expression without case",
       f.NewNode(58, "t.ov", 3, nullptr, f.NewNode(61, "t.ov", 3, nullptr, integer("1"))), false, 1,
       "null"},
      {"not without operand", f.NewNode(64, "t.ov", 3, nullptr), false, 1, "null"},
      {"subtraction with one operand", f.NewNode(72, "t.ov", 3, nullptr, integer("1")), false, 1,
       "null"},
      {"operand without text", f.NewNode(71, "t.ov", 3, nullptr, integer(nullptr), integer("2")),
       false, 1, "null"},
      {"curve keeps well-shaped points",
       f.NewNode(81, "t.ov", 3, nullptr,
                 f.NewNode(82, "t.ov", 3, nullptr, integer("1"), f.NewNode(92, "t.ov", 3, "0.5")),
                 f.NewNode(82, "t.ov", 3, nullptr, integer("2"), integer("1")),
                 f.NewNode(82, "t.ov", 3, nullptr, f.NewNode(92, "t.ov", 3, "3.0"),
                           f.NewNode(92, "t.ov", 3, "1.0"))),
       false, 0, "curve[1.0:0.5 3.0:1.0]"},
      {"unknown node", f.NewNode(94, "t.ov", 3, "s"), false, 1, "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OV3CModelGenerator generator;
    // The generator reports through the shared messenger, so one is set up around the calls and
    // torn down for each row.
    OV3CMessenger::SetUp();
    std::string shape;
    int result;
    // The factories are taken by GenerateOVModel; here the model above is rebuilt first.
    OV3Model* model = nullptr;
    ASSERT_EQ(0, generator.GenerateOVModel(model, UTString()));
    // The rebuilt model serves only to have the factories taken, so it is deleted before the node
    // under test is built.
    delete model;
    if (c.instruction) {
      // The result pointer starts as null, because a refusal must leave it so for the shape to
      // read "null".
      OV3Instruction* out = nullptr;
      result = generator.GenerateInstruction(*c.node, out);
      shape = Show(out);
    } else {
      OV3Expression* out = nullptr;
      result = generator.GenerateExpression(*c.node, out);
      shape = Show(out);
    }
    OV3CMessenger::TearDown();
    EXPECT_EQ(c.result, result);
    EXPECT_EQ(c.shape, shape);
  }
}

TEST(OV3CModelGenerator, WithoutTheFactoriesNothingIsBuilt) {
  // A bare front end takes the place of a Read: it parses a good source, so a tree exists, and the
  // refusal with 1 and no model comes from the factories that were not set up.
  ov3ctest::FrontEnd frontEnd;
  ASSERT_EQ(0, frontEnd.Parse({ov3cmodeltest::ModelData("good_model.ov")}));
  OV3CMessenger::SetUp();
  OV3CModelGenerator generator;
  OV3Model* model = nullptr;
  EXPECT_EQ(1, generator.GenerateOVModel(model, UTString()));
  EXPECT_EQ(nullptr, model);
  OV3CMessenger::TearDown();
}

// The builder recurses along the nesting of the source; it must reach as deep as the parser
// goes without exhausting the stack.
TEST(OV3CModelGenerator, BuildsTheDeepestNestingTheParserAccepts) {
  const int depth = 4000;
  struct Case {
    const char* name;
    std::string instruction;
  };
  std::string nots, minuses, ifs;
  // The two operators open a parenthesis at each level and are closed by as many later on. The
  // conditionals need no closing, since each one is simply the branch of the one before it.
  for (int i = 0; i < depth; ++i) {
    nots += "not (";
    minuses += "-(";
    ifs += "if c then ";
  }
  const Case cases[] = {
      {"parentheses", "x := " + std::string(depth, '(') + "1" + std::string(depth, ')') + ";"},
      {"operators", "c := " + nots + "true" + std::string(depth, ')') + ";"},
      {"unary minus", "x := " + minuses + "1" + std::string(depth, ')') + ";"},
      {"conditional instructions", ifs + "skip;"},
  };
  int built = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Read read;
    int result = read.Source("block B\n Integer x (reset = 0);\n Boolean c (reset = false);\n"
                             " assertion\n " + c.instruction + "\nend\n");
    if (read.ParseResult() != 0) continue;  // deeper than the parser goes: nothing to build
    ++built;
    EXPECT_EQ(0, result);
  }
  // A row the parser rejects is skipped, so without this count the test could succeed having built
  // nothing. At least three of the four nestings must get as far as the builder.
  EXPECT_GE(built, 3);
}
