// Engine message catalogue: the patterns and the printed layout of a message.
#include "vort/script/VORTMessenger.h"

#include <string>

#include <gtest/gtest.h>

#include "quil/src/Messengers/QUILMessage.h"
#include "quil/src/Messengers/QUILMessagePattern.h"
#include "quil/src/Messengers/QUILMessenger.h"
#include "vort/script/VORTInterpreter.h"

namespace {

// Checks the message patterns and the exact text of printed messages. The tests reach the inner
// QUILMessenger through the interpreter's own messenger, look patterns up by code or make messages
// from them, and set the location on each message. This helper then prints one message through the
// outer messenger and returns what arrived on standard error.
std::string Printed(VORTInterpreter& interpreter, QUILMessage* message) {
  testing::internal::CaptureStderr();
  interpreter.GetMessenger()->PrintMessage(message);
  return testing::internal::GetCapturedStderr();
}

TEST(VORTMessenger, CatalogueSharesTheMessengerOfTheXMLPatterns) {
  VORTInterpreter interpreter;
  QUILMessenger* messenger = interpreter.GetMessenger()->GetMessenger();
  // The total is fixed here, so adding or removing a pattern means changing this number too.
  EXPECT_EQ(VORTMessenger::GetNumberOfPatterns(), 114);
  // Codes from both sets must be found in the one messenger. These are assertions because the text
  // checks below dereference the result of a lookup.
  ASSERT_NE(messenger->LookForMessagePattern(1001), nullptr);
  ASSERT_NE(messenger->LookForMessagePattern(10001), nullptr);
  ASSERT_NE(messenger->LookForMessagePattern(14001), nullptr);
  EXPECT_STREQ(messenger->LookForMessagePattern(11210)->GetText(),
               "Invalid value %2 of argument %1.");
  EXPECT_STREQ(messenger->LookForMessagePattern(10004)->GetText(),
               "No root element \"open-psa\".");
  EXPECT_STREQ(messenger->LookForMessagePattern(10095)->GetText(), "%1: not read by this engine.");
}

TEST(VORTMessenger, LayoutOfPrintedMessages) {
  VORTInterpreter interpreter;
  QUILMessenger* messenger = interpreter.GetMessenger()->GetMessenger();
  struct Case {
    const char* name;
    int code;
    const char* a1;
    const char* a2;
    const char* file;
    int line;
    int column;
    const char* printed;
  };
  // A line or column of -1 is left out of the heading. Arguments go in by number and not by order
  // of appearance: 11062 prints its second argument, h, before its first, v. An argument that is
  // null leaves its mark, here %1, in the text. The file name "a\\tb" holds a backslash and a t,
  // which are printed as one tab.
  const Case cases[] = {
      {"no location", 10001, nullptr, nullptr, nullptr, -1, -1,
       "ERROR code: 10001\nFile name missing.\n---\n\n"},
      {"file only", 10003, "x", nullptr, "m.txt", -1, -1,
       "ERROR code: 10003 file: m.txt\nUnable to open file x\n---\n\n"},
      {"full location", 10093, "identifier", nullptr, "m.txt", 4, 2,
       "ERROR code: 10093 file: m.txt line: 4 column: 2\nA identifier was expected.\n---\n\n"},
      {"escape in the file name", 10001, nullptr, nullptr, "a\\tb", 1, -1,
       "ERROR code: 10001 file: a\tb line: 1\nFile name missing.\n---\n\n"},
      {"two arguments", 11052, "x", "build", nullptr, -1, -1,
       "ERROR code: 11052\nx is not a valid option of the command build\n---\n\n"},
      {"second argument first", 11062, "v", "h", nullptr, -1, -1,
       "ERROR code: 11062\nMissing handle h for variable v\n---\n\n"},
      {"missing argument", 10003, nullptr, nullptr, nullptr, -1, -1,
       "ERROR code: 10003\nUnable to open file %1\n---\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QUILMessage* message = messenger->NewMessageFromPattern(c.code, c.a1, c.a2);
    if (c.file != nullptr) message->SetFileName(c.file);
    message->SetLineNumber(c.line);
    message->SetColumnNumber(c.column);
    EXPECT_EQ(Printed(interpreter, message), c.printed);
  }
  // The messages made in the loop are still recorded in the messenger, so they are dropped
  // together at the end.
  messenger->ResetMessages();
}

}  // namespace
