// Tests of message patterns and the messenger: placeholder filling, catalogue order and
// replacement, message order, and (engine build) the printed form of messages.
#include "quil/src/Messengers/QUILMessenger.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Messengers/QUILMessage.h"
#include "quil/src/Messengers/QUILMessagePattern.h"

// A message gets its text when it is raised, and its code is the one its pattern was registered
// under. Until a location is set, the file name is null and both line and column are -1, so a
// reader of messages has to expect these values.
TEST(QUILMessenger, RaisedMessageFillsThePatternWithoutLocation) {
  QUILMessenger messenger;
  messenger.NewMessagePattern(10003, 1, "Unable to open file %1");
  QUILMessage* message = messenger.NewMessageFromPattern(10003, "m.xml");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->GetCode(), 10003);
  EXPECT_STREQ(message->GetText(), "Unable to open file m.xml");
  EXPECT_EQ(message->GetFileName(), nullptr);
  EXPECT_EQ(message->GetLineNumber(), -1);
  EXPECT_EQ(message->GetColumnNumber(), -1);
  EXPECT_EQ(messenger.GetNumberOfMessages(), 1);
}

// Arguments go in one after another, each into the text the previous one left: "[%1]" with "%2"
// and "z" becomes "[%2]" and then "[z]". Matching is on the bare characters, so "%10" holds "%1"
// and gives "x0". Argument text is plain data, so backslashes, digits, "&" and "$" in it come out
// unchanged.
TEST(QUILMessenger, PlaceholdersAreFilledByTheRulesOfSubstitution) {
  struct Case {
    const char* name;
    int numberOfArguments;
    const char* text;
    const char* a1;
    const char* a2;
    const char* expected;
  } cases[] = {
      {"extra argument ignored", 1, "%1 %2", "x", "y", "x %2"},
      {"absent argument leaves its placeholder", 2, "<%1|%2>", nullptr, "y", "<%1|y>"},
      {"every occurrence", 1, "%1 and %1", "v", nullptr, "v and v"},
      {"second placeholder brought in by the first", 2, "[%1]", "%2", "z", "[z]"},
      {"backslash and digits as they stand", 1, "(%1)", "a\\12b", nullptr, "(a\\12b)"},
      {"backslash and digit in a file name", 1, "Unable to open file \"%1\"", "dir\\1x.xml",
       nullptr, "Unable to open file \"dir\\1x.xml\""},
      {"ampersand and dollar as they stand", 1, "<%1>", "a&$1\\0", nullptr, "<a&$1\\0>"},
      {"no argument", 0, "plain %1", "x", nullptr, "plain %1"},
      {"placeholder 10 meets placeholder 1", 1, "%10", "x", nullptr, "x0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh messenger for each row lets all rows use code 7 without meeting a pattern from the
    // row before.
    QUILMessenger messenger;
    messenger.NewMessagePattern(7, c.numberOfArguments, c.text);
    // Both arguments are passed in every row; the count given at registration limits which are
    // used. With a count of 1, "%1 %2" keeps its "%2" although "y" was passed. A null argument
    // within the count leaves its placeholder standing.
    QUILMessage* message = messenger.NewMessageFromPattern(7, c.a1, c.a2);
    EXPECT_STREQ(message->GetText(), c.expected);
  }
}

TEST(QUILMessenger, FiveArgumentsAndTheArrayFormAgree) {
  QUILMessenger messenger;
  // The placeholders run backwards so that arguments filled in the wrong order would show in the
  // text.
  QUILMessagePattern* pattern = messenger.NewMessagePattern(5, 5, "%5%4%3%2%1");
  QUILMessage* fromArguments = messenger.NewMessageFromPattern(5, "a", "b", "c", "d", "e");
  // The array form takes char* elements, which string literals cannot convert to, hence the
  // writable arrays.
  char a[] = "a", b[] = "b", c[] = "c", d[] = "d", e[] = "e";
  char* array[] = {a, b, c, d, e};
  QUILMessage* fromArray = messenger.NewMessageFromPattern(pattern, 5, array);
  // Here the first number is the code and the second the length of the array. Only two of the
  // pattern's five arguments are supplied, so "%5%4%3" stays and "%2%1" becomes "ba".
  QUILMessage* fromFewer = messenger.NewMessageFromPattern(5, 2, array);
  EXPECT_STREQ(fromArguments->GetText(), "edcba");
  EXPECT_STREQ(fromArray->GetText(), "edcba");
  EXPECT_STREQ(fromFewer->GetText(), "%5%4%3ba");
}

TEST(QUILMessenger, RegisteringACodeAgainReplacesItsPattern) {
  QUILMessenger messenger;
  messenger.NewMessagePattern(2, 0, "first");
  // The second registration under code 2 takes the place of the first, so the count stays at 1 and
  // a lookup gives the newer text.
  messenger.NewMessagePattern(2, 0, "second");
  EXPECT_EQ(messenger.GetNumberOfMessagePatterns(), 1);
  EXPECT_STREQ(messenger.LookForMessagePattern(2)->GetText(), "second");
  messenger.DeleteMessagePattern(2);
  // A lookup of a code that has no pattern returns null, so callers must check before using the
  // result.
  EXPECT_EQ(messenger.LookForMessagePattern(2), nullptr);
  EXPECT_EQ(messenger.GetNumberOfMessagePatterns(), 0);
}

TEST(QUILMessenger, CursorsGivePatternsByCodeAndMessagesInOrderRaised) {
  QUILMessenger messenger;
  // Codes are registered as 30, 10, 20 and raised as 20, 30, 10. Neither order is ascending, so
  // the catalogue's 10, 20, 30 can only come from sorting, and the messages' order only from the
  // raising.
  const int codes[] = {30, 10, 20};
  for (int code : codes) messenger.NewMessagePattern(code, 1, "m%1");
  messenger.NewMessageFromPattern(20, "1");
  messenger.NewMessageFromPattern(30, "2");
  messenger.NewMessageFromPattern(10, "3");

  std::vector<int> patternCodes;
  // The caller owns the cursor and deletes it after the walk; the items it gives stay with the
  // messenger.
  QUILCursor* patterns = messenger.NewCursorOnMessagePatterns();
  for (patterns->ResetOnFirstItem(); !patterns->IsAfterLastItem(); patterns->Increment())
    patternCodes.push_back(static_cast<QUILMessagePattern*>(patterns->GetItem())->GetCode());
  delete patterns;
  EXPECT_EQ(patternCodes, (std::vector<int>{10, 20, 30}));

  std::vector<std::string> texts;
  QUILCursor* messages = messenger.NewCursorOnMessages();
  for (messages->ResetOnFirstItem(); !messages->IsAfterLastItem(); messages->Increment())
    texts.push_back(static_cast<QUILMessage*>(messages->GetItem())->GetText());
  delete messages;
  EXPECT_EQ(texts, (std::vector<std::string>{"m1", "m2", "m3"}));

  // Resetting drops the raised messages but keeps the catalogue, so the same patterns can be
  // raised again.
  messenger.ResetMessages();
  EXPECT_EQ(messenger.GetNumberOfMessages(), 0);
  EXPECT_NE(messenger.LookForMessagePattern(30), nullptr);
}

TEST(QUILMessenger, MessageLocationAndTextCanBeSet) {
  QUILMessenger messenger;
  // This message is made straight from a code and a text, with no pattern registered.
  QUILMessage* message = messenger.NewMessage(4, "text");
  message->SetMetaData("a.xml", 3, 9);
  char* fileName = nullptr;
  int line = 0;
  int column = 0;
  // The three variables are filled through references; their starting values differ from the
  // expected ones, so a call that set nothing would be noticed.
  message->GetMetaData(fileName, line, column);
  EXPECT_STREQ(fileName, "a.xml");
  EXPECT_EQ(line, 3);
  EXPECT_EQ(column, 9);
  message->SetFileName("b.xml");
  EXPECT_STREQ(message->GetFileName(), "b.xml");
  // Null and -1 bring the message back to the state of one without a location.
  message->SetMetaData(nullptr, -1, -1);
  EXPECT_EQ(message->GetFileName(), nullptr);
  // This local string is destroyed before the messenger, so the message must not take ownership of
  // it.
  QUILString replacement("other");
  message->SetText(&replacement);
  EXPECT_STREQ(message->GetText(), "other");
  message->SetCode(5);
  EXPECT_EQ(message->GetCode(), 5);
}

TEST(QUILMessenger, RaisingAndDeletingLeavesTheBalanceUnchanged) {
  long before = QUILMemoryManager::GetAllocationBalance();
  // The messenger is on the heap so that it can be deleted before the balance is read again.
  QUILMessenger* messenger = new QUILMessenger();
  messenger->NewMessagePattern(1, 2, "%1-%2");
  char x[] = "x", y[] = "y";
  char* array[] = {x, y};
  // Setting a location brings the file name into the balance as well. Neither message is deleted
  // here: the messenger releases them along with its pattern.
  messenger->NewMessageFromPattern(1, 2, array)->SetMetaData("f", 1, 2);
  messenger->NewMessageFromPattern(1, "p", "q");
  delete messenger;
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

TEST(QUILMessenger, UnregisteredCodeRecordsAnEmptyText) {
  QUILMessenger messenger;
  // Raising an unregistered code still records a message. It keeps the code, while the argument is
  // dropped because there is no text to put it into.
  QUILMessage* message = messenger.NewMessageFromPattern(99, "x");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->GetCode(), 99);
  EXPECT_STREQ(message->GetText(), "");
}

#if QUIL_ENGINE_BUILD
TEST(QUILMessenger, PrintMessagesWritesEachReportOnStandardErrorAndEmptiesTheList) {
  QUILMessenger messenger;
  messenger.NewMessage(4001, "Bad value");
  // Code -1 prints no "Error code" line, just as the first message, having no location, prints no
  // "Error file" line.
  QUILMessage* located = messenger.NewMessage(-1, "Located");
  // The name holds a backslash followed by the letter n, not a line break. Printing turns the two
  // characters into a real line break, as the expected text shows.
  located->SetMetaData("dir\\nname", 7, 3);
  testing::internal::CaptureStderr();
  messenger.PrintMessages();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error code: 4001\nBad value\n---\n\n"
            "Error file: dir\nname line: 7 column: 3\nLocated\n---\n\n");
  EXPECT_EQ(messenger.GetNumberOfMessages(), 0);
  // Reading the captured text ended the first capture, so a new one is needed. The second print
  // writes nothing because the first emptied the list.
  testing::internal::CaptureStderr();
  messenger.PrintMessages();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
#endif
