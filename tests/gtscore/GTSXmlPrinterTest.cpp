// Tests of the GTS XML writer: the whole-file layout, type words, value texts, the flattened
// assertion, operator arguments and the failures that leave an incomplete file.
#include "gtscore/GTSXmlPrinter.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "gtscore/GTSXmlExpressionPrinter.h"
#include "gtscore/GTSXmlInstructionPrinter.h"
#include "tests/gtscore/GTSTestSupport.h"
#include "utility/UTFileStream.h"
#include "utility/UTStreamWriter.h"

using namespace gtstest;

namespace {

// Prints from indentation level 0 into memory and drops the result code, so a test that cares
// about failure has to drive the printer itself.
std::string PrintExpression(GTSExpression& expression) {
  StringWriter writer;
  GTSXmlExpressionPrinter printer(0);
  printer.PrintExpression(expression, writer);
  return writer.text;
}

// The assertion comes as a callback because the instruction has to be created by the very manager
// that is then handed to the model. The callback may return null, which gives a model without
// assertion. It is a plain function pointer, so only lambdas without captures can be passed.
GTSModel* EmptyModel(GTSInstruction* (*assertion)(GTSInstructionManager&)) {
  GTSInstructionManager* manager = new GTSInstructionManager();
  GTSModel* model = new GTSModel(
      new UTAVLTree(GTSDomain::CompareByName), new UTAVLTree(GTSTypedElement::CompareByName),
      new UTAVLTree(GTSEvent::CompareByName), new UTAVLTree(GTSTypedElement::CompareByName),
      new UTAVLTree(GTSTypedElement::CompareByName), manager, assertion(*manager), new UTArray());
  model->SetName("E");
  return model;
}

// The bytes a plain stream writer puts in a file (the route the compiler takes).
template <typename Print>
std::string WrittenToFile(char const* name, Print print) {
  std::string path = testing::TempDir() + "gtsxml_" + name;
  {
    // The inner scope destroys the writer and then the stream before the path is read back; text
    // still waiting in a buffer would otherwise be absent from the comparison. The flag is false
    // for writing, while the line reader test passes true to read.
    UTFileStream stream(false, UTString(path.c_str()));
    UTStreamWriter writer(stream);
    print(writer);
  }
  std::string text = ReadFile(path);
  std::remove(path.c_str());
  return text;
}

}  // namespace

// The file route writes whole runs of characters at once; it must give the very bytes of a
// writer that takes them one by one, indentation deeper than any fixed run of blanks included.
TEST(GTSXmlPrinter, FileWriterGivesTheBytesOfACharacterWriter) {
  GTSModel* model = BuildPump();
  EXPECT_EQ(ReadFile(DataPath("pump.xml")), WrittenToFile("pump.xml", [&](UTTextWriter& writer) {
              GTSXmlPrinter printer(false);
              EXPECT_EQ(0, printer.PrintGTSModel(*model, writer));
            }));
  delete model;

  // The variable lives on the stack and the nodes only refer to it, so it has to outlive the tree
  // that is deleted at the end of the test.
  GTSVariable a("a", 1, 0, nullptr, false, "");
  const int kDepth = 45;
  GTSExpression* deep = Ref(&a);
  std::string expected;
  // The tree grows from the inside out while the text grows from the outside in. Both fit in one
  // loop because all levels are the same operator: the node made last is the root, which goes with
  // the line of i = 0 and no blanks, and i = 44 gives 88 blanks.
  for (int i = 0; i < kDepth; ++i) {
    deep = Op(GTSOperator::Not, {deep});
    expected += std::string(2 * static_cast<std::size_t>(i), ' ') + "<not>\n";
  }
  expected += std::string(2 * kDepth, ' ') + "<variable name=\"a\"/>\n";
  // Closing tags run back from 88 blanks to none, mirroring the opening ones around the variable
  // at 90 blanks.
  for (int i = kDepth - 1; i >= 0; --i) {
    expected += std::string(2 * static_cast<std::size_t>(i), ' ') + "</not>\n";
  }
  EXPECT_EQ(expected, PrintExpression(*deep));
  EXPECT_EQ(expected, WrittenToFile("deep.xml", [&](UTTextWriter& writer) {
              GTSXmlExpressionPrinter printer(0);
              EXPECT_EQ(0, printer.PrintExpression(*deep, writer));
            }));
  delete deep;
}

TEST(GTSXmlPrinter, PumpModelGivesTheReferenceFile) {
  GTSModel* model = BuildPump();
  // Starting from -1 shows that the 0 checked below was really stored by the call.
  int result = -1;
  EXPECT_EQ(ReadFile(DataPath("pump.xml")), WriteXml(*model, false, &result));
  EXPECT_EQ(0, result);
  delete model;
}

// Sections whose tree or array is empty leave no element behind, but a skip assertion is still
// written out as an instruction of its own.
TEST(GTSXmlPrinter, EmptySectionsWriteNothing) {
  GTSModel* model = EmptyModel([](GTSInstructionManager& m) { return m.CreateSkip(); });
  EXPECT_EQ(
      "<?xml version=\"1.0\"?>\n<!DOCTYPE orvane>\n<orvane>\n"
      "  <define-block name=\"E\">\n"
      "    <assertion>\n      <skip/>\n    </assertion>\n"
      "  </define-block>\n</orvane>\n",
      WriteXml(*model));
  delete model;
}

TEST(GTSXmlPrinter, TypeWords) {
  GTSModel* model = EmptyModel([](GTSInstructionManager& m) { return m.CreateSkip(); });
  // The second argument is a numeric type code. With code 4 the word written is the text passed
  // last; code 0 still writes the attribute, with an empty value.
  model->GetVariables()->InsertItem(new GTSVariable("c", 4, 0, nullptr, false, "Color"));
  model->GetVariables()->InsertItem(new GTSVariable("s", 5, 1, nullptr, false, ""));
  model->GetVariables()->InsertItem(new GTSVariable("z", 0, 2, nullptr, false, ""));
  // A text given to the observer is written as it stands. Without one, code 5 gives "symbol" in
  // lower case, whereas the variable with the same code gives "Symbol"; the difference is part of
  // the expected format.
  model->GetObservers()->InsertItem(new GTSObserver("e", 5, "event", 0, new GTSConstant(UTVariant(1))));
  model->GetObservers()->InsertItem(new GTSObserver("o", 5, "", 1, new GTSConstant(UTVariant(1))));
  std::string text = WriteXml(*model);
  char const* lines[] = {
      "    <define-variable name=\"c\" type=\"Color\"/>\n",
      "    <define-variable name=\"s\" type=\"Symbol\"/>\n",
      "    <define-variable name=\"z\" type=\"\"/>\n",
      "    <define-observer name=\"e\" type=\"event\">\n",
      "    <define-observer name=\"o\" type=\"symbol\">\n",
  };
  // Each line is looked up on its own, so the order of the sections is not checked here. The
  // leading blanks and the line feed in each text still pin the indentation and the end of the
  // tag: variables close themselves, observers stay open for their expression.
  for (char const* line : lines) {
    SCOPED_TRACE(line);
    EXPECT_NE(std::string::npos, text.find(line));
  }
  delete model;
}

TEST(GTSXmlPrinter, ConstantForms) {
  // A whole-valued real keeps a ".0", as in 2.0 and 123456789.0, which sets it apart from an
  // integer, while 1e-07 keeps its exponent and gets no ".0". A nil value has no element of its
  // own and comes out as an empty String.
  struct Case {
    char const* name;
    UTVariant value;
    char const* text;
  } cases[] = {
      {"real two", UTVariant(2.0), "<Real value=\"2.0\"/>\n"},
      {"small real", UTVariant(1e-07), "<Real value=\"1e-07\"/>\n"},
      {"large real", UTVariant(123456789.0), "<Real value=\"123456789.0\"/>\n"},
      {"integer", UTVariant(-4), "<Integer value=\"-4\"/>\n"},
      {"boolean", UTVariant(false), "<Boolean value=\"false\"/>\n"},
      {"symbol", UTVariant(UTString("ON"), 3), "<Symbol value=\"ON\"/>\n"},
      {"string", UTVariant(UTString("x")), "<String value=\"x\"/>\n"},
      {"nil", UTVariant(), "<String value=\"\"/>\n"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    GTSConstant constant(c.value);
    EXPECT_EQ(c.text, PrintExpression(constant));
  }
}

// How many arguments are written depends on the operator and on its built-in flag: the same minus
// over a and b gives only b without the flag, and both with it.
TEST(GTSXmlPrinter, OperatorArguments) {
  GTSVariable a("a", 1, 0, nullptr, false, "");
  GTSVariable b("b", 1, 1, nullptr, false, "");
  GTSVariable c("c", 1, 2, nullptr, false, "");
  struct Case {
    char const* name;
    GTSOperator* node;
    char const* text;
  } cases[] = {
      {"ite writes its three arguments", Op(GTSOperator::Ite, {Ref(&a), Ref(&b), Ref(&c)}),
       "<ite>\n  <variable name=\"a\"/>\n  <variable name=\"b\"/>\n  <variable name=\"c\"/>\n</ite>\n"},
      {"not writes its argument once", Op(GTSOperator::Not, {Ref(&a)}),
       "<not>\n  <variable name=\"a\"/>\n</not>\n"},
      {"minus writes only the last", Op(GTSOperator::Minus, {Ref(&a), Ref(&b)}),
       "<minus>\n  <variable name=\"b\"/>\n</minus>\n"},
      {"built-in writes all", Op(GTSOperator::Minus, {Ref(&a), Ref(&b)}, true),
       "<minus>\n  <variable name=\"a\"/>\n  <variable name=\"b\"/>\n</minus>\n"},
      {"no arguments", Op(GTSOperator::And, {}), "<and/>\n"},
      {"held by name", new GTSOperator(UTVariant(UTString("hypot")), List({Ref(&a), Ref(&b)}), true),
       "<hypot>\n  <variable name=\"a\"/>\n  <variable name=\"b\"/>\n</hypot>\n"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // The check is not fatal, so the node is deleted even when the texts differ.
    EXPECT_EQ(c.text, PrintExpression(*c.node));
    delete c.node;
  }
  // A null argument list is not the same as an empty one: the empty list above gives a
  // self-closing element, the null list gives result 1. The empty text shows that the failure is
  // found before the opening tag is written.
  GTSOperator missing(UTVariant(2), nullptr, false);
  StringWriter writer;
  GTSXmlExpressionPrinter printer(0);
  EXPECT_EQ(1, printer.PrintExpression(missing, writer));
  EXPECT_EQ("", writer.text);
}

TEST(GTSXmlPrinter, AssertionIsFlattened) {
  GTSVariable a("a", 2, 0, nullptr, false, "");
  GTSVariable b("b", 2, 1, nullptr, false, "");
  // Declared after a and b, the manager is destroyed before them, while the variables its
  // instructions refer to still exist.
  GTSInstructionManager manager;
  GTSInstruction* block = manager.CreateBlock(
      List({manager.CreateAssignment(Ref(&a), new GTSConstant(UTVariant(1))),
            manager.CreateAssignment(Ref(&b), new GTSConstant(UTVariant(2)))}));
  // The factory takes target, condition and value, but the XML puts the condition first, then the
  // variable, then the value.
  GTSInstruction* conditional = manager.CreateConditionalAssignment(
      Ref(&a), new GTSConstant(UTVariant(true)), new GTSConstant(UTVariant(3)));
  GTSInstruction* fixpoint = manager.CreateFixPoint(List({block, conditional}));
  StringWriter writer;
  GTSXmlInstructionPrinter printer(0);
  // Has to be set before printing. With it the outer fixpoint and the nested block write no
  // element of their own, and their members follow one another at level 0 in list order.
  printer.SetIsTheAssertion();
  EXPECT_EQ(0, printer.PrintInstruction(*fixpoint, writer));
  EXPECT_EQ(
      "<assignment>\n  <variable name=\"a\"/>\n  <Integer value=\"1\"/>\n</assignment>\n"
      "<assignment>\n  <variable name=\"b\"/>\n  <Integer value=\"2\"/>\n</assignment>\n"
      "<conditional-assignment>\n  <Boolean value=\"true\"/>\n  <variable name=\"a\"/>\n"
      "  <Integer value=\"3\"/>\n</conditional-assignment>\n",
      writer.text);
}

TEST(GTSXmlPrinter, FailuresLeaveAnIncompleteFileButCloseTheBlock) {
  {
    SCOPED_TRACE("null domain tree");
    GTSModel* model = BuildPump();
    // The tree is kept aside and put back before the model is deleted, so the model is destroyed
    // with the tree it was built with.
    UTAVLTree* domains = model->GetDomains();
    model->SetDomains(nullptr);
    int result = 0;
    std::string text = WriteXml(*model, false, &result);
    EXPECT_EQ(1, result);
    // Nothing after the failing domain section is written, yet both enclosing elements are closed.
    EXPECT_EQ(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE orvane>\n<orvane>\n  <define-block name=\"Pump\">\n"
        "  </define-block>\n</orvane>\n",
        text);
    model->SetDomains(domains);
    delete model;
  }
  {
    SCOPED_TRACE("parameter without expression");
    GTSModel* model = EmptyModel([](GTSInstructionManager& m) { return m.CreateSkip(); });
    model->GetParameters()->InsertItem(new GTSParameter("p", 3, nullptr, ""));
    int result = 0;
    std::string text = WriteXml(*model, false, &result);
    EXPECT_EQ(1, result);
    // The opening tag is already out when the missing expression is found, so the parameter is
    // never closed and the end of the block follows at once.
    EXPECT_NE(std::string::npos, text.find("    <define-parameter name=\"p\" type=\"Real\">\n  </define-block>\n"));
    delete model;
  }
  {
    SCOPED_TRACE("null assertion");
    // The return type has to be spelled out: a lambda returning a bare nullptr would deduce
    // std::nullptr_t and not convert to the function pointer.
    GTSModel* model = EmptyModel([](GTSInstructionManager&) -> GTSInstruction* { return nullptr; });
    int result = 0;
    WriteXml(*model, false, &result);
    EXPECT_EQ(1, result);
    delete model;
  }
}

// A real written to GTS XML reads back as the very same double.
TEST(GTSXmlPrinter, RealsReadBackToTheSameDouble) {
  // The values cover both notations and the edges of the type: 5e-324 is the smallest positive
  // double, 1.0 / 3.0 has no finite decimal form, and -0.0 differs from 0.0 only in its sign.
  double const values[] = {0.0001, 1e-06,  2.5,    1.2345678e-5, 1.0 / 3.0,
                           1e300,  5e-324, -0.0,   1.0 / 8760.0, 123456789.0};
  for (double value : values) {
    SCOPED_TRACE(value);
    // Braces are needed here: with parentheses the line would declare a function taking a
    // parameter named value.
    GTSConstant constant{UTVariant(value)};
    std::string document = "<?xml version=\"1.0\"?>\n<orvane>\n<define-block name=\"B\">\n"
                           "<define-parameter name=\"p\" type=\"Real\">\n" +
                           PrintExpression(constant) +
                           "</define-parameter>\n</define-block>\n</orvane>\n";
    // The stream reads straight from the string's own buffer, so document must stay alive and
    // unchanged until the file is closed.
    std::FILE* file = fmemopen(&document[0], document.size(), "r");
    ASSERT_NE(file, nullptr);
    StringWriter messages;
    GTSXMLReaderErrorMessenger messenger(messages);
    GTSXMLReader reader(messenger);
    GTSModel* model = nullptr;
    EXPECT_EQ(0, reader.LoadGTSFile(*file, model)) << messages.text;
    std::fclose(file);
    ASSERT_NE(model, nullptr);
    UTAVLTreeCursor cursor(*model->GetParameters());
    cursor.ResetOnFirstItem();
    GTSParameter* parameter = static_cast<GTSParameter*>(cursor.GetItem());
    ASSERT_NE(parameter, nullptr);
    // The checked cast gives null if the reader built another kind of expression, which the next
    // line turns into a failure.
    GTSConstant* read = dynamic_cast<GTSConstant*>(parameter->GetExpression());
    ASSERT_NE(read, nullptr);
    double back = read->GetConstant().ToReal();
    EXPECT_EQ(back, value);
    // Equality treats -0.0 and 0.0 as the same number, so the sign needs a check of its own.
    EXPECT_EQ(std::signbit(back), std::signbit(value));
    delete model;
  }
}
