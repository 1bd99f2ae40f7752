// Tests of the in-memory string stream in both modes.
#include "ov3c/frontend/UTStringStream.h"

#include <gtest/gtest.h>

// Shows which calls translate backslash sequences: a text passed to Put does, a single character
// and Putln do not. An integer is written as digits, so 65 gives "65" and not a letter. Reading
// from an output stream gives -1.
TEST(UTStringStream, OutputEscapesTextsButNotCharacters) {
  UTStringStream stream(false, 16, 16);
  stream.Put("a\\tb");
  stream.Put('\\');
  stream.Put(65);
  stream.Put(1.5);
  stream.Put("%.2f", 0.25);
  stream.Putln("\\q");
  EXPECT_STREQ("a\tb\\651.50.25\\q\n", stream.GetString()->ToCString());
  EXPECT_EQ(-1, stream.GetChar());
  EXPECT_EQ(-1, stream.IsAtEnd());
  stream.Reset();
  EXPECT_TRUE(stream.GetString()->IsEmpty());
}

TEST(UTStringStream, InputReadsWithPushBackAndLineCount) {
  UTStringStream stream(true, 16, 16);
  stream.GetString()->Append("x\ny");
  stream.Put("ignored");
  EXPECT_EQ('x', stream.GetChar());
  EXPECT_EQ('\n', stream.GetChar());
  EXPECT_EQ(1, stream.GetLineNumber());
  // Pushing back a newline also takes the line count back, so reading it again doesn't count it
  // twice.
  stream.UnGetChar('\n');
  EXPECT_EQ(0, stream.GetLineNumber());
  EXPECT_EQ('\n', stream.GetChar());
  EXPECT_EQ('y', stream.GetChar());
  EXPECT_EQ(1, stream.IsAtEnd());
  EXPECT_EQ(0, stream.GetChar());
}
