// Tests of the Boolean equations of the equation route: their text and their Open-PSA document.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "gtscore/GTSEvent.h"
#include "gtscore/GTSModel.h"
#include "tests/treegen/TREEGENWriterTestSupport.h"
#include "treegen/TREEGENBooleanEquation.h"
#include "treegen/TREEGENBooleanExpression.h"
#include "treegen/TREEGENFaultTreeOPSAPrinter.h"
#include "treegen/TREEGENFaultTreeTXTPrinter.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"

using treegentest::StringWriter;

namespace {

// The list keeps the order of the braces and the text printer writes operands in that order, so
// reordering a call changes the expected text.
UTList* Arguments(std::initializer_list<TREEGENBooleanExpression*> items) {
  UTList* list = new UTList();
  for (TREEGENBooleanExpression* item : items) list->InsertItemLast(item);
  return list;
}

// The key lives only for the duration of the search. Callers dereference the result unchecked, so
// the name has to exist in the loaded model.
GTSEvent* Event(GTSModel& model, const char* name) {
  UTString key(name);
  return static_cast<GTSEvent*>(model.GetEvents()->LookForItem(GTSEvent::CompareToName, &key));
}

// Equations of a small model: gates v_ok (over AND_1 and AND_2), AND_1, AND_2, k_true.
struct Equations {
  // AND_1 and AND_2 are created first because the formula of v.ok_true refers to them before their
  // own equations are added. Adding v.ok_true first also shows that the printed order comes from
  // the tree's comparison and not from the insertions: it is printed last.
  explicit Equations(GTSModel& model) : tree(TREEGENBooleanEquation::CompareByBooleanVariables) {
    TREEGENBooleanVariable* and1 = new TREEGENBooleanVariable(UTString("AND_1"));
    TREEGENBooleanVariable* and2 = new TREEGENBooleanVariable(UTString("AND_2"));
    GTSEvent* a = Event(model, "A.fail");
    GTSEvent* c = Event(model, "c");
    Add(new TREEGENBooleanVariable(UTString("v.ok_true")),
        new TREEGENBooleanOperator(TREEGENBooleanOperator::OR,
                                   Arguments({new TREEGENBooleanVariableReference(*and1),
                                              new TREEGENBooleanVariableReference(*and2)})));
    // The second argument of a literal negates it: a with false is printed as A.fail, c with true
    // as -c.
    Add(and1, new TREEGENBooleanOperator(
                  TREEGENBooleanOperator::AND,
                  Arguments({new TREEGENBooleanLiteral(*a, false),
                             new TREEGENBooleanLiteral(*c, true)})));
    Add(and2, new TREEGENBooleanOperator(
                  TREEGENBooleanOperator::NOT,
                  Arguments({new TREEGENBooleanOperator(
                      TREEGENBooleanOperator::AND,
                      Arguments({new TREEGENBooleanLiteral(*c, false)}))})));
    Add(new TREEGENBooleanVariable(UTString("k_true")), new TREEGENBooleanConstant(true));
  }
  // Runs when the test returns, after its explicit delete model, so freeing a literal must not
  // reach into the event it was built from.
  ~Equations() { tree.DeleteItems(TREEGENBooleanEquation::FreeWithExpression); }
  void Add(TREEGENBooleanVariable* variable, TREEGENBooleanExpression* expression) {
    tree.InsertItem(new TREEGENBooleanEquation(variable, expression));
  }
  UTAVLTree tree;
};

}  // namespace

TEST(TREEGENFaultTreeTXTPrinter, EquationText) {
  GTSModel* model = treegentest::Load("delays.xml");
  ASSERT_NE(nullptr, model);
  Equations equations(*model);
  StringWriter writer;
  TREEGENFaultTreeTXTPrinter printer;
  EXPECT_EQ(0, printer.PrintFaultTree(equations.tree, writer));
  EXPECT_EQ(
      "AND_1 = ( A.fail & -c )  ;\n"
      "AND_2 = ( ( c ) )  ;\n"
      "k_true = 1  ;\n"
      "v.ok_true = ( AND_1 | AND_2 )  ;\n",
      writer.text);
  // Without a writer, visiting a formula or printing an equation returns 1. PrintFaultTree is
  // handed a writer, which is why the same printer returns 0 below.
  TREEGENFaultTreeTXTPrinter unbound;
  TREEGENBooleanConstant constant(false);
  EXPECT_EQ(1, constant.Accept(unbound));
  TREEGENBooleanEquation empty(new TREEGENBooleanVariable(UTString("e_1")), nullptr);
  EXPECT_EQ(1, unbound.PrintBooleanEquation(empty));
  // The equation in this tree lives on the stack, so the tree must not be passed to DeleteItems.
  UTAVLTree one(TREEGENBooleanEquation::CompareByBooleanVariables);
  one.InsertItem(&empty);
  StringWriter second;
  // A null formula is no failure at this level: nothing is written between the equals sign and the
  // semicolon.
  EXPECT_EQ(0, unbound.PrintFaultTree(one, second));
  EXPECT_EQ("e_1 =  ;\n", second.text);
  delete model;
}

TEST(TREEGENFaultTreeOPSAPrinter, DocumentOfTheBooleanRoute) {
  GTSModel* model = treegentest::Load("delays.xml");
  ASSERT_NE(nullptr, model);
  Equations equations(*model);
  StringWriter writer;
  StringWriter messages;
  TREEGENFaultTreeOPSAPrinter printer(0);
  printer.SetFaultTreeName(model->GetName());
  printer.SetMessageWriter(&messages);
  EXPECT_EQ(0, printer.PrintFaultTree(equations.tree, writer));
  // Keeps the document on disk so that a mismatch can be compared with the expected file. Binary
  // mode stops the platform from translating line ends, and the temporary stream closes at the end
  // of the statement.
  std::ofstream(treegentest::OutputPath("boolean_route.xml"), std::ios::binary) << writer.text;
  // Only the events met in literals are defined; a one-operand "and" stands for its operand.
  EXPECT_EQ(treegentest::ReadFile(treegentest::DataPath("boolean_route_expected.xml")),
            writer.text);
  // The default route warns about cy, emp, p and v for this same model. Here the literals name
  // only A.fail and c, so the delays of the others are not asked for.
  EXPECT_EQ("", messages.text);
  delete model;
}

TEST(TREEGENFaultTreeOPSAPrinter, ClashesAndDegenerateOperators) {
  GTSModel* model = treegentest::Load("gate_names.xml");
  ASSERT_NE(nullptr, model);
  GTSEvent* bx = Event(*model, "b_x");
  struct Case {
    const char* name;
    const char* gate;
    int result;
    const char* formula;
    const char* message;
  };
  // A null formula text also selects the formula built below: the literal of b_x, which puts the
  // event's name in the document beside the gate b.x. The other case has an operator with no
  // argument list, where an "and" of nothing is true.
  const Case cases[] = {
      {"gate written like an event", "b.x", 1, nullptr,
       "Error: the names \"b.x\" and \"b_x\" are both written \"b_x\".\n"},
      {"empty and", "g", 0, "      <constant value=\"true\"/>\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UTAVLTree tree(TREEGENBooleanEquation::CompareByBooleanVariables);
    // The cast gives both branches of the conditional one pointer type; an operator and a literal
    // pointer have no common type by themselves.
    TREEGENBooleanExpression* formula =
        c.formula ? static_cast<TREEGENBooleanExpression*>(
                        new TREEGENBooleanOperator(TREEGENBooleanOperator::AND, nullptr))
                  : new TREEGENBooleanLiteral(*bx, false);
    tree.InsertItem(
        new TREEGENBooleanEquation(new TREEGENBooleanVariable(UTString(c.gate)), formula));
    StringWriter writer;
    StringWriter messages;
    TREEGENFaultTreeOPSAPrinter printer(0);
    printer.SetMessageWriter(&messages);
    EXPECT_EQ(c.result, printer.PrintFaultTree(tree, writer));
    EXPECT_EQ(c.message, messages.text);
    // A clash has to be found before the first byte goes out, since the writer must still be
    // empty.
    if (c.formula == nullptr) {
      EXPECT_EQ("", writer.text);
    } else {
      EXPECT_NE(std::string::npos, writer.text.find(c.formula)) << writer.text;
      // No name was set on this printer, so the document gets the default FaultTree.
      EXPECT_NE(std::string::npos, writer.text.find("<define-fault-tree name=\"FaultTree\">"));
    }
    tree.DeleteItems(TREEGENBooleanEquation::FreeWithExpression);
  }
  delete model;
}
