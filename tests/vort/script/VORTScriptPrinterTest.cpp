// Script printer: the text form of every value type and the "set option" lines.
#include "vort/script/VORTScriptPrinter.h"

#include <string>

#include <gtest/gtest.h>

#include "quil/extensions/QUILManagedList.h"
#include "quil/extensions/QUILManagedObject.h"
#include "quil/extensions/QUILManagedRange.h"
#include "quil/extensions/QUILManagedTuple.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILStringStream.h"
#include "vort/script/VORTInterpreter.h"
#include "vort/script/VORTScriptEnvironment.h"
#include "vort/script/VORTScriptVariable.h"

namespace {

// Each call prints into its own stream, so earlier output cannot mix in, and the text is copied
// into the returned string before that stream goes away.
std::string Printed(VORTInterpreter& interpreter, QUILManagedValue* value) {
  unsigned errors = 0;
  QUILStringStream text(false, 64, 64);
  interpreter.GetScriptPrinter()->PrintValue(&errors, value, &text);
  EXPECT_EQ(errors, 0u);
  return text.GetAscii();
}

TEST(VORTScriptPrinter, ValuesByType) {
  VORTInterpreter interpreter;
  // One value object is reused and changes type with each Set, the overload following from the
  // argument: -12 is an integer, 8760.0 a floating-point number that prints without a fraction.
  QUILManagedValue value(QUILManagedValue::NIL);
  EXPECT_EQ(Printed(interpreter, &value), "nil");
  value.Set(true);
  EXPECT_EQ(Printed(interpreter, &value), "true");
  value.Set(-12);
  EXPECT_EQ(Printed(interpreter, &value), "-12");
  value.Set(8760.0);
  EXPECT_EQ(Printed(interpreter, &value), "8760");
  value.Set(0.1);
  EXPECT_EQ(Printed(interpreter, &value), "0.1");
  value.SetRawString("DFLM");
  EXPECT_EQ(Printed(interpreter, &value), "DFLM");
  value.Set("results.txt");
  EXPECT_EQ(Printed(interpreter, &value), "\"results.txt\"");
  // The value holds a backslash and an n as two characters, and the expected text has a real line
  // break in their place. The inner quote comes out as it is.
  value.Set("a\"b\\nc");
  EXPECT_EQ(Printed(interpreter, &value), "\"a\"b\nc\"");

  QUILManagedList* list = new QUILManagedList();
  value.Set(list);
  // This gives up the creator's reference only. The value keeps its own, which is why the list can
  // still be reached through GetList below; the tuple and the range follow the same pattern.
  QUILManagedObject::Release(list);
  EXPECT_EQ(Printed(interpreter, &value), "[]");
  QUILManagedValue one(QUILManagedValue::INT);
  one.Set(1);
  QUILManagedValue text(QUILManagedValue::NIL);
  text.SetRawString("x");
  value.GetList()->AppendValue(&one);
  value.GetList()->AppendValue(&text);
  EXPECT_EQ(Printed(interpreter, &value), "[1, x]");

  // The tuple has two elements and only the first is set, so the second prints as nil.
  QUILManagedTuple* tuple = new QUILManagedTuple(2);
  tuple->SetElement(0, &one);
  value.Set(tuple);
  QUILManagedObject::Release(tuple);
  EXPECT_EQ(Printed(interpreter, &value), "(1, nil)");

  QUILManagedRange* range = new QUILManagedRange(1, 10, 2);
  value.Set(range);
  QUILManagedObject::Release(range);
  EXPECT_EQ(Printed(interpreter, &value), "range(1,10,2)");
}

TEST(VORTScriptPrinter, OptionLines) {
  VORTInterpreter interpreter;
  unsigned errors = 0;
  QUILStringStream text(false, 64, 64);
  VORTScriptPrinter* printer = interpreter.GetScriptPrinter();
  VORTScriptEnvironment* environment = interpreter.GetEnvironment();
  // No option is set beforehand, so the lines show the values a new interpreter starts with. All
  // four go into one stream, which also checks that each line ends itself.
  printer->PrintOption(&errors, environment->LookForVariable("smoothing-ratio"), &text);
  printer->PrintOption(&errors, environment->LookForVariable("output"), &text);
  printer->PrintOption(&errors, environment->LookForVariable("variable-ordering-heuristic"),
                       &text);
  printer->PrintOption(&errors, environment->LookForVariable("time-upper-bound"), &text);
  EXPECT_EQ(std::string(text.GetAscii()),
            "set option smoothing-ratio 0.1;\n"
            "set option output \"results.txt\";\n"
            "set option variable-ordering-heuristic DFLM;\n"
            "set option time-upper-bound 8760;\n");
}

}  // namespace
