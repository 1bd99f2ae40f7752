// Tests of the numbered message patterns and of the message registry.
#include "ov3c/frontend/UTMessenger.h"

#include <gtest/gtest.h>

#include "ov3c/frontend/UTMessage.h"
#include "ov3c/frontend/UTMessagePattern.h"
#include "utility/UTListCursor.h"
#include "utility/UTRawString.h"

namespace {

// Checks how a pattern becomes a text and how the messenger keeps patterns and messages apart.
// Built turns the buffer returned by BuildMessage into a std::string and frees it, since that
// buffer belongs to the caller. The messenger is one shared object that exists between SetUp and
// TearDown.
std::string Built(const UTMessagePattern& pattern, const char* a1, const char* a2 = nullptr) {
  char* text = pattern.BuildMessage(a1, a2);
  std::string result = text;
  UTRawString::Free(text);
  return result;
}

}  // namespace

TEST(UTMessagePattern, PlaceholdersUpToTheNumberOfArguments) {
  UTMessagePattern quoted(20001, 1, "Type mismatch in operands of \"%1\".");
  EXPECT_EQ("Type mismatch in operands of \"+\".", Built(quoted, "+"));
  EXPECT_EQ("Type mismatch in operands of \"%1\".", Built(quoted, nullptr));
  UTMessagePattern two(1, 1, "%1 and %2");
  // The pattern declares one argument, so "b" is ignored and %2 stays in the text.
  EXPECT_EQ("a and %2", Built(two, "a", "b"));
  UTMessagePattern chained(2, 2, "%1!");
  // Replacement works on the text built so far: "%1!" becomes "%2!", and then the inserted %2
  // becomes x.
  EXPECT_EQ("x!", Built(chained, "%2", "x"));
  char* copy = chained.BuildMessage(0, nullptr);
  EXPECT_STREQ("%1!", copy);
  UTRawString::Free(copy);
}

TEST(UTMessenger, PatternsAreUniquePerCodeAndMessagesAccumulate) {
  UTMessenger::SetUp();
  UTMessenger* messenger = UTMessenger::Get();
  ASSERT_NE(nullptr, messenger);
  messenger->NewMessagePattern(20012, 1, "first %1");
  // A second pattern with code 20012 replaces the first, so two patterns remain after three calls.
  messenger->NewMessagePattern(20012, 1, "second %1");
  messenger->NewMessagePattern(20001, 0, "plain");
  EXPECT_EQ(2, messenger->GetNumberOfMessagePatterns());
  EXPECT_STREQ("second %1", messenger->LookForMessagePattern(20012)->GetText());
  UTMessage* message = messenger->NewMessageFromPattern(20012, "x");
  EXPECT_STREQ("second x", message->GetText());
  EXPECT_EQ(20012, message->GetCode());
  char* file = nullptr;
  int line = 0, column = 0;
  // Without metadata the call returns -1, leaves the file null and sets the line to -1.
  EXPECT_EQ(-1, message->GetMetaData(file, line, column));
  EXPECT_EQ(nullptr, file);
  EXPECT_EQ(-1, line);
  message->SetMetaData("m.gts", 3, 4);
  EXPECT_STREQ("m.gts", message->GetFileName());
  // An unknown code gives null and adds no message, which is why the count below is 2.
  EXPECT_EQ(nullptr, messenger->NewMessageFromPattern(99999, "x"));
  messenger->NewMessage(7, "free text");
  EXPECT_EQ(2, messenger->GetNumberOfMessages());
  messenger->ResetMessages();
  EXPECT_EQ(0, messenger->GetNumberOfMessages());
  EXPECT_EQ(2, messenger->GetNumberOfMessagePatterns());
  UTListCursor* cursor = messenger->NewCursorOnMessages();
  cursor->ResetOnFirstItem();
  EXPECT_TRUE(cursor->IsAfterLastItem() || cursor->GetItem() == nullptr);
  delete cursor;
  messenger->DeleteMessagePattern(20001);
  EXPECT_EQ(nullptr, messenger->LookForMessagePattern(20001));
  UTMessenger::TearDown();
  EXPECT_EQ(nullptr, UTMessenger::Get());
}
