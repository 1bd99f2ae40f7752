// Tests of the string tools and the stream line reader.
#include "gtscore/UTStringTools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gtscore/UTStreamReader.h"
#include "utility/UTFileStream.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"

namespace {

// Copies the texts first and frees the strings afterwards, since the pieces are heap objects left
// to the caller. Cells are numbered from 1.
std::vector<std::string> Take(UTList& pieces) {
  std::vector<std::string> texts;
  for (UTListCell* cell = pieces.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    texts.push_back(static_cast<UTString*>(cell->GetItem())->ToCString());
  }
  pieces.DeleteItems(UTString::Free);
  return texts;
}

using Pieces = std::vector<std::string>;

}  // namespace

// Leading blanks vanish and a run of blanks or tabs counts as one separator, but a trailing one
// still opens an empty last piece. Empty input gives one empty piece, not none. The source text is
// used up.
TEST(UTStringTools, SeparateByWords) {
  struct Case {
    char const* text;
    Pieces pieces;
  } cases[] = {
      {" a  b\tc", {"a", "b", "c"}},
      {"a ", {"a", ""}},
      {"", {""}},
      {" \t ", {""}},
      {"word", {"word"}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.text);
    UTString text(c.text);
    UTList pieces;
    EXPECT_EQ(0, UTStringTools::SeparateByWords(text, pieces));
    EXPECT_EQ(c.pieces, Take(pieces));
    EXPECT_TRUE(text.IsEmpty());
  }
}

// Repeated and leading separators give no empty piece; a trailing one does, so "a," yields "a" and
// "".
TEST(UTStringTools, SeparateAndRemoveByChar) {
  struct Case {
    char const* text;
    Pieces pieces;
  } cases[] = {{"a,,b", {"a", "b"}}, {"a,", {"a", ""}}, {",x", {"x"}}, {"", {""}}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.text);
    UTString text(c.text);
    UTList pieces;
    EXPECT_EQ(0, UTStringTools::SeparateAndRemoveByChar(text, pieces, ','));
    EXPECT_EQ(c.pieces, Take(pieces));
  }
}

// Each separator opens the piece that follows it. The source is left holding the last piece if a
// separator was found, and empty if there was none.
TEST(UTStringTools, SeparateByCharKeepsTheSeparators) {
  struct Case {
    char const* text;
    Pieces pieces;
    char const* left;
  } cases[] = {
      {"a,b,c", {"a", ",b", ",c"}, ",c"},
      {"ab", {"ab"}, ""},
      {"a,", {"a", ","}, ","},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.text);
    UTString text(c.text);
    UTList pieces;
    EXPECT_EQ(0, UTStringTools::SeparateByChar(text, pieces, ','));
    EXPECT_EQ(c.pieces, Take(pieces));
    EXPECT_STREQ(c.left, text.ToCString());
  }
}

TEST(UTStringTools, JoinSkipsNullItems) {
  UTString x("x"), y("y"), z("z");
  UTList list;
  list.InsertItemLast(&x);
  // The null item must add neither text nor a second separator.
  list.InsertItemLast(nullptr);
  list.InsertItemLast(&y);
  list.InsertItemLast(&z);
  EXPECT_STREQ("x, y, z", UTStringTools::Join(list, ", ").ToCString());
  UTList empty;
  EXPECT_STREQ("", UTStringTools::Join(empty, ", ").ToCString());
}

TEST(UTStreamReader, ReadLine) {
  struct Case {
    char const* name;
    // The 0xFF input is split into two literals because the hex escape would otherwise swallow the
    // c and d after it.
    std::string input;
    Pieces lines;
    std::vector<bool> ended;  // what ReadLine answered for each line
  } cases[] = {
      {"line feed only", "\n", {""}, {true}},
      {"last line without line feed", "ab\ncd", {"ab", "cd"}, {true, false}},
      {"carriage return stays", "a\r\nb", {"a\r", "b"}, {true, false}},
      {"byte 0xFF ends the line", std::string("ab\xff" "cd\n", 6), {"ab", "cd"}, {true, true}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(nullptr, file);
    std::fwrite(c.input.data(), 1, c.input.size(), file);
    // Moves back to the start, which C also requires between writing to a stream and reading from
    // it.
    std::rewind(file);
    UTFileStream stream(true, file);
    UTStreamReader reader(stream);
    Pieces lines;
    std::vector<bool> ended;
    while (!reader.IsAtEnd()) {
      UTString line;
      ended.push_back(reader.ReadLine(line));
      lines.push_back(line.ToCString());
    }
    EXPECT_EQ(c.lines, lines);
    EXPECT_EQ(c.ended, ended);
    UTString atEnd;
    // False also marks a last line without line feed, so the loop has to ask IsAtEnd rather than
    // trust this answer.
    EXPECT_FALSE(reader.ReadLine(atEnd));
    EXPECT_TRUE(atEnd.IsEmpty());
    std::fclose(file);
  }
}
