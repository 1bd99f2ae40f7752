// Tests of QUILStream, QUILFileStream and QUILStringStream: reading with put-back and line
// counts, escapes, numbers with significant digits, flushing Putln, trace echo, constants.
#include "quil/src/Basics/QUILStream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "quil/src/Basics/QUILConstant.h"
#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Basics/QUILFunction.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Basics/QUILStringStream.h"
#include "tests/quil/QUILScratchDirectory.h"

namespace {

std::string Fixture(const char* name) {
  return std::string(OVT_TEST_DATA_DIR) + "/quil/basics/" + name;
}

// What a write does on an output string stream and on an output file stream.
void ExpectWritten(const std::function<void(QUILStream*)>& write, const std::string& expected) {
  // The write function runs twice, once for each kind of stream, so it must produce the same
  // output both times.
  QUILStringStream strings(false, 32, 32);
  write(&strings);
  EXPECT_EQ(std::string(strings.GetAscii()), expected) << "string stream";

  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  QUILFileStream files(false, file);
  write(&files);
  // The characters are read back through the same FILE, and C requires a flush or a repositioning
  // between writing and reading.
  files.Flush();
  std::rewind(file);
  std::string written;
  // The variable is an int so that EOF stays distinct from a byte of value 255.
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) written += static_cast<char>(c);
  std::fclose(file);
  EXPECT_EQ(written, expected) << "file stream";
}

}  // namespace

TEST(QUILFileStream, ReadsCountsLinesAndTakesCharactersBack) {
  // Binary mode keeps the line feed a single character on all platforms.
  FILE* file = std::fopen(Fixture("a_newline_b.txt").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  QUILFileStream stream(true, file);
  EXPECT_EQ(stream.GetChar(), 'a');
  EXPECT_EQ(stream.GetChar(), '\n');
  // The count starts at 0 and rises with each line feed read, so putting one back has to lower it;
  // otherwise reading it again would count it twice.
  EXPECT_EQ(stream.GetLineNumber(), 1);
  stream.UnGetChar('\n');
  EXPECT_EQ(stream.GetLineNumber(), 0);
  EXPECT_EQ(stream.GetChar(), '\n');
  EXPECT_EQ(stream.GetLineNumber(), 1);
  EXPECT_FALSE(stream.IsAtEnd());
  EXPECT_EQ(stream.GetChar(), 'b');
  EXPECT_TRUE(stream.IsAtEnd());
  // Asking twice shows that the question does not use up input.
  EXPECT_TRUE(stream.IsAtEnd());
  // The end can be read repeatedly; each time gives -1 and leaves the line count alone.
  EXPECT_EQ(stream.GetChar(), -1);
  EXPECT_EQ(stream.GetChar(), -1);
  EXPECT_EQ(stream.GetLineNumber(), 1);
  stream.Put('x');
  stream.Close();
  EXPECT_EQ(stream.GetFile(), nullptr);
  // Close drops the file and starts the line count afresh, after which reading behaves as at the
  // end.
  EXPECT_EQ(stream.GetLineNumber(), 0);
  EXPECT_EQ(stream.GetChar(), -1) << "no file any more";
}

TEST(QUILFileStream, DirectionIsFixed) {
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  // The temporary file would accept writes, so only the direction of the stream holds them back.
  QUILFileStream input(true, file);
  input.Put('x');
  input.Put("text");
  input.Put(5);
  input.Put(2.5);
  input.Flush();
  EXPECT_EQ(std::ftell(file), 0L) << "an input stream writes nothing";
  QUILFileStream output(false, file);
  EXPECT_EQ(output.GetChar(), -1);
  EXPECT_TRUE(output.IsAtEnd());
  // Without a file, output is dropped and Close has nothing to do; neither may fail.
  QUILFileStream none(false, nullptr);
  none.Put("nothing");
  none.Putln();
  none.Close();
  std::fclose(file);
}

TEST(QUILStream, TextsHaveTheirEscapesInterpreted) {
  struct Case {
    const char* name;
    const char* text;
    std::string expected;
  };
  // Pairs are read from left to right: in \\n the two backslashes give one, and the n after them
  // is an ordinary letter. A pair without a meaning keeps both characters, and so does a single
  // backslash at the end. Real line feeds pass through.
  const std::vector<Case> cases = {
      {"plain", "abc", "abc"},
      {"newline", "a\\nb", "a\nb"},
      {"tab", "a\\tb", "a\tb"},
      {"quote", "say \\\"hi\\\"", "say \"hi\""},
      {"backslash", "a\\\\b", "a\\b"},
      {"other pair", "a\\xb", "a\\xb"},
      {"final backslash", "ab\\", "ab\\"},
      {"escaped backslash then n", "\\\\n", "\\n"},
      {"real newline", "a\nb", "a\nb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectWritten([&](QUILStream* s) { s->Put(c.text); }, c.expected);
  }
  // The cast picks the text overload among the many forms of Put; a null text writes nothing.
  ExpectWritten([](QUILStream* s) { s->Put(static_cast<const char*>(nullptr)); }, "");
}

TEST(QUILStream, RealsUseTheSignificantDigits) {
  struct Case {
    const char* name;
    int digits;
    double value;
    std::string expected;
  };
  // The number counts significant digits, not decimals, and large or small values take exponent
  // form: 123456789 with six digits gives 1.23457e+08. A negative number is stored as given and
  // still prints 0.5.
  const std::vector<Case> cases = {
      {"third, default", 6, 1.0 / 3, "0.333333"},
      {"third, 3 digits", 3, 1.0 / 3, "0.333"},
      {"third, 12 digits", 12, 1.0 / 3, "0.333333333333"},
      {"large", 6, 123456789.0, "1.23457e+08"},
      {"small", 6, 1e-5, "1e-05"},
      {"integral", 6, 2.0, "2"},
      {"negative digits", -1, 0.5, "0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectWritten(
        [&](QUILStream* s) {
          s->SetSignificantDigitNumber(c.digits);
          EXPECT_EQ(s->GetSignificantDigitNumber(), c.digits);
          s->Put(c.value);
        },
        c.expected);
    ExpectWritten(
        [&](QUILStream* s) {
          s->SetSignificantDigitNumber(c.digits);
          // The float nearest to 1/3 is about 0.3333333433. Up to six digits it prints like the
          // double, but at twelve the difference shows, hence the separate expectation below.
          s->Put(static_cast<float>(c.value));
        },
        c.digits <= 6 ? c.expected : "0.333333343267");
  }
  QUILStringStream fresh(false, 8, 8);
  EXPECT_EQ(fresh.GetSignificantDigitNumber(), 6);
}

TEST(QUILStream, NumbersAndFormats) {
  struct Case {
    const char* name;
    std::function<void(QUILStream*)> write;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"int", [](QUILStream* s) { s->Put(-42); }, "-42"},
      {"long", [](QUILStream* s) { s->Put(LONG_MAX); }, std::to_string(LONG_MAX)},
      {"int64", [](QUILStream* s) { s->Put(static_cast<int64>(LLONG_MIN)); },
       std::to_string(LLONG_MIN)},
      {"format double", [](QUILStream* s) { s->Put("%.2f", 3.14159); }, "3.14"},
      {"format float", [](QUILStream* s) { s->Put("[%g]", 0.5f); }, "[0.5]"},
      {"format with escape", [](QUILStream* s) { s->Put("%g\\n", 1.0); }, "1\n"},
      {"wide format", [](QUILStream* s) { s->Put("%f", 1e300); },
       [] {
         // The value has 301 digits before the point, so with the point and six decimals the text
         // is 308 characters long. A stream that formats into a small fixed buffer would cut it.
         char text[400];
         std::snprintf(text, sizeof text, "%f", 1e300);
         return std::string(text);
       }()},
      {"address", [](QUILStream* s) { s->Put(static_cast<void*>(nullptr)); },
       [] {
         // The printed form of a null address differs between platforms, so the expectation comes
         // from the same %p format.
         char text[32];
         std::snprintf(text, sizeof text, "%p", static_cast<void*>(nullptr));
         return std::string(text);
       }()},
      {"string", [](QUILStream* s) {
         // The escape in a string object is interpreted as in a plain text, and the null string
         // after it adds nothing.
         QUILString text("q\\tr");
         s->Put(&text);
         s->Put(static_cast<QUILString*>(nullptr));
       },
       "q\tr"},
  };
  // The row with an escape in its format needs two steps: the value is put in for %g, and \n
  // becomes a line feed, giving "1" and a new line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectWritten(c.write, c.expected);
  }
}

TEST(QUILStream, ConstantsAreWrittenByType) {
  struct Case {
    const char* name;
    // Constants are made by a function so that each one exists only during its own turn of the
    // loop, which deletes it.
    std::function<QUILConstant*()> make;
    std::string expected;
  };
  int target = 0;
  char address[32];
  // The address changes from run to run, so the expected text is printed from the same variable
  // that the pointer constant holds.
  std::snprintf(address, sizeof address, "%p", static_cast<void*>(&target));
  const std::vector<Case> cases = {
      {"nil", [] { return new QUILConstant(); }, "nil"},
      {"true", [] { return new QUILConstant(true); }, "1"},
      {"false", [] { return new QUILConstant(false); }, "0"},
      {"int", [] { return new QUILConstant(17); }, "17"},
      {"double", [] { return new QUILConstant(0.125); }, "0.125"},
      {"string", [] { return new QUILConstant("a\\nb"); }, "a\nb"},
      {"pointer", [&] { return new QUILConstant(&target, QUILFunction::DoNothing, 3); },
       address},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QUILConstant* constant = c.make();
    // The constant is written four times in all, by Put and Putln on two streams each, so writing
    // must leave it unchanged.
    ExpectWritten([&](QUILStream* s) { s->Put(constant); }, c.expected);
    ExpectWritten([&](QUILStream* s) { s->Putln(constant); }, c.expected + "\n");
    delete constant;
  }
}

TEST(QUILStream, PutlnFormsEndTheLine) {
  struct Case {
    const char* name;
    std::function<void(QUILStream*)> write;
    std::string expected;
  };
  // Both objects are captured by reference in the table and have to outlive the loop.
  QUILString text("s");
  QUILConstant constant(2);
  // The suffixes and casts choose the overload. With one decimal 0.25 lies exactly halfway, and
  // rounding to the even digit gives 0.2, not 0.3.
  const std::vector<Case> cases = {
      {"empty", [](QUILStream* s) { s->Putln(); }, "\n"},
      {"char", [](QUILStream* s) { s->Putln('c'); }, "c\n"},
      {"int", [](QUILStream* s) { s->Putln(5); }, "5\n"},
      {"long", [](QUILStream* s) { s->Putln(6L); }, "6\n"},
      {"int64", [](QUILStream* s) { s->Putln(static_cast<int64>(7)); }, "7\n"},
      {"float", [](QUILStream* s) { s->Putln(0.5f); }, "0.5\n"},
      {"format float", [](QUILStream* s) { s->Putln("%.1f", 0.25f); }, "0.2\n"},
      {"double", [](QUILStream* s) { s->Putln(0.75); }, "0.75\n"},
      {"format double", [](QUILStream* s) { s->Putln("%.3f", 0.5); }, "0.500\n"},
      {"text", [](QUILStream* s) { s->Putln("t"); }, "t\n"},
      {"string", [&](QUILStream* s) { s->Putln(&text); }, "s\n"},
      {"constant", [&](QUILStream* s) { s->Putln(&constant); }, "2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectWritten(c.write, c.expected);
  }
}

TEST(QUILFileStream, PutlnFlushesTheFile) {
  // The scratch directory becomes the working directory, so the relative name "out.txt" lands
  // inside it. Declared first, it is removed only after the stream is gone.
  QUILScratchDirectory scratch;
  ASSERT_TRUE(scratch.IsReady());
  FILE* file = std::fopen("out.txt", "w");
  ASSERT_NE(file, nullptr);
  QUILFileStream stream(false, file);
  stream.Put(5);
  stream.Putln();
  // The file is read through a second handle while the first is still open, so the text is visible
  // only because Putln flushed it.
  EXPECT_EQ(scratch.Read("out.txt"), "5\n");
  stream.Putln(6);
  EXPECT_EQ(scratch.Read("out.txt"), "5\n6\n");
  stream.Close();
  EXPECT_EQ(stream.GetFile(), nullptr);
}

TEST(QUILFileStream, CloseLeavesStandardStreamsOpen) {
  QUILFileStream stream(false, stdout);
  stream.Close();
  EXPECT_EQ(stream.GetFile(), nullptr);
  // A flush that returns 0 shows that stdout itself is still open; the stream has only let go of
  // it.
  EXPECT_EQ(std::fflush(stdout), 0);
  EXPECT_NE(std::fprintf(stdout, "%s", ""), -1);
  // A closed stream can be given another file and used again.
  stream.SetFile(stderr);
  EXPECT_EQ(stream.GetFile(), stderr);
  stream.Close();
  EXPECT_EQ(std::fflush(stderr), 0);
}

TEST(QUILStringStream, WritesIntoItsString) {
  QUILStringStream stream(false, 4, 4);
  stream.Put(42);
  stream.Put("x");
  EXPECT_STREQ(stream.GetAscii(), "42x");
  EXPECT_STREQ(stream.GetString()->GetAscii(), "42x");
  QUILString* copy = stream.CopyString();
  // This compares addresses, not characters: the copy points at the same buffer as the stream.
  EXPECT_EQ(copy->GetAscii(), stream.GetAscii()) << "shares the text";
  // Because the text is shared, Reset has to leave the old buffer to the copy instead of emptying
  // it in place.
  stream.Reset();
  EXPECT_STREQ(stream.GetAscii(), "");
  EXPECT_STREQ(copy->GetAscii(), "42x");
  delete copy;
  EXPECT_EQ(stream.GetFile(), nullptr);
  EXPECT_EQ(stream.GetChar(), -1) << "output stream";
}

#if QUIL_ENGINE_BUILD
TEST(QUILStringStream, FormattedIntegersOfTheEngineBuild) {
  QUILStringStream stream(false, 4, 4);
  stream.Put("%d", -12);
  stream.Put("<%ld>", 7L);
  // The cast comes before the shift, because 1 shifted by 40 does not fit an int. The value,
  // 1099511627776, needs the 64-bit form.
  stream.Put("%lld", static_cast<int64>(1) << 40);
  EXPECT_STREQ(stream.GetAscii(), "-12<7>1099511627776");
}
#endif

TEST(QUILStringStream, ReadsItsStringThenZero) {
  QUILStringStream stream(true, 32, 32);
  // An input string stream starts without a text; what it will read is set through its string.
  stream.GetString()->Set("a\nb");
  EXPECT_FALSE(stream.IsAtEnd());
  EXPECT_EQ(stream.GetChar(), 'a');
  EXPECT_EQ(stream.GetChar(), '\n');
  EXPECT_EQ(stream.GetLineNumber(), 1);
  stream.UnGetChar('\n');
  EXPECT_EQ(stream.GetLineNumber(), 0);
  EXPECT_EQ(stream.GetChar(), '\n');
  EXPECT_EQ(stream.GetChar(), 'b');
  EXPECT_TRUE(stream.IsAtEnd());
  stream.UnGetChar('b');
  // A character that was put back counts as unread input, although the string itself has been read
  // to its end.
  EXPECT_FALSE(stream.IsAtEnd()) << "b waits to be read again";
  EXPECT_EQ(stream.GetChar(), 'b');
  EXPECT_TRUE(stream.IsAtEnd());
  // The end of a string reads as the zero character, where a file stream gives -1, so a reading
  // loop has to test for the right one or ask IsAtEnd.
  EXPECT_EQ(stream.GetChar(), '\0');
  EXPECT_EQ(stream.GetChar(), '\0');
  EXPECT_EQ(stream.GetLineNumber(), 1);
  stream.Put('x');
  EXPECT_STREQ(stream.GetAscii(), "a\nb") << "an input stream writes no character";
  stream.ResetLineNumber();
  EXPECT_EQ(stream.GetLineNumber(), 0);
}

TEST(QUILStream, TraceStreamEchoesReadsPutBacksAndWrites) {
  // The trace stream is declared before the streams that write to it and so outlives them.
  QUILStringStream trace(false, 32, 32);
  QUILStringStream input(true, 32, 32);
  input.GetString()->Set("ab");
  input.SetTraceStream(&trace);
  EXPECT_EQ(input.GetTraceStream(), &trace);
  EXPECT_EQ(input.GetChar(), 'a');
  input.UnGetChar('a');
  EXPECT_EQ(input.GetChar(), 'a');
  // One a comes from the first read, one from putting it back and one from reading it again; a
  // put-back adds to the trace and does not shorten it.
  EXPECT_STREQ(trace.GetAscii(), "aaa");

  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  QUILFileStream output(false, file);
  output.SetTraceStream(&trace);
  output.Put("\\tz");
  output.Putln();
  // The trace gets the characters after the escapes are interpreted, a real tab and not \t, and
  // the line feed of Putln as well.
  EXPECT_STREQ(trace.GetAscii(), "aaa\tz\n");
  output.ResetTraceStream();
  output.Put('q');
  EXPECT_STREQ(trace.GetAscii(), "aaa\tz\n");
  std::fclose(file);

  input.Close();
  // Close also detaches the trace stream.
  EXPECT_EQ(input.GetTraceStream(), nullptr);
}

TEST(QUILStream, StreamsAreCounted) {
  long before = QUILMemoryManager::GetAllocationBalance();
  QUILStream* file = new QUILFileStream(false, stdout);
  // The stream, its put-back string and that string's body.
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 3);
  QUILFileStream::Delete(file);
  QUILStream* text = new QUILStringStream(false, 8, 8);
  // The file stream has been released by now, so these five allocations belong to the string
  // stream alone, two more than a file stream needs.
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before + 5);
  QUILStringStream::Delete(text);
  EXPECT_EQ(QUILMemoryManager::GetAllocationBalance(), before);
}

#if QUIL_ENGINE_BUILD
TEST(QUILFileStream, FormattedIntegersOnOutputStreamsOnly) {
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  QUILFileStream output(false, file);
  output.Put("%5d", 42);
  output.Put("<%ld>", 7L);
  output.Put("%lld\\n", static_cast<int64>(-9));
  output.Flush();
  std::rewind(file);
  char text[64] = {0};
  size_t read = std::fread(text, 1, sizeof text - 1, file);
  EXPECT_EQ(std::string(text, read), "   42<7>-9\n");
  QUILFileStream input(true, file);
  long at = std::ftell(file);
  // The input stream shares the FILE with the output stream, so an unchanged position proves that
  // the formatted write was ignored.
  input.Put("%5d", 42);
  EXPECT_EQ(std::ftell(file), at);
  std::fclose(file);
}
#endif

// Texts reach a derived stream's Put(char) one character at a time, after escape processing,
// and a long text with escapes far apart is written whole.
TEST(QUILFileStream, TextsGoThroughAnOverriddenPutChar) {
  struct UpperCaseStream : QUILFileStream {
    explicit UpperCaseStream(FILE* file) : QUILFileStream(false, file) {}
    // Declaring this one form hides the inherited ones; the using-declaration below brings them
    // back, so that Put still accepts a text.
    void Put(char c) override {
      ++calls;
      QUILFileStream::Put(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    }
    using QUILFileStream::Put;
    int calls = 0;
  };
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  UpperCaseStream stream(file);
  stream.Put("ab\\tc\\\\d");
  // The eight characters of the argument make six calls, since \t and the doubled backslash each
  // become one: a, b, tab, c, backslash, d.
  EXPECT_EQ(stream.calls, 6);
  std::string longText(10000, 'x');
  longText += "\\n";
  stream.Put(longText.c_str());
  stream.Flush();
  std::rewind(file);
  std::string written;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) written += static_cast<char>(c);
  std::fclose(file);
  EXPECT_EQ(written, "AB\tC\\D" + std::string(10000, 'X') + "\n");
  // The long text adds 10000 calls for its letters and one for the line feed.
  EXPECT_EQ(stream.calls, 6 + 10001);
}

// Appending texts whole gives the text and the capacity that appending them one character at a
// time gives; a text taken from the stream's own string is written as it was.
TEST(QUILStringStream, TextsGrowTheStringAsCharacterByCharacter) {
  struct CharacterStream : QUILStringStream {
    CharacterStream() : QUILStringStream(false, 8, 8) {}
    // The override changes nothing in the output; it is there so that texts take the path of
    // single characters.
    void Put(char c) override { QUILStringStream::Put(c); }
    using QUILStringStream::Put;
  };
  QUILStringStream whole(false, 8, 8);
  CharacterStream characters;
  const std::vector<std::string> texts = {"", "abc", "a\\nb\\\\c\\\"d\\x", std::string(100, 'y'),
                                          "end\\"};
  // The streams are not reset between rows, so text and size are compared after each step of
  // growth and not only from an empty start.
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    whole.Put(text.c_str());
    characters.Put(text.c_str());
    EXPECT_STREQ(whole.GetAscii(), characters.GetAscii());
    EXPECT_EQ(whole.GetString()->GetSize(), characters.GetString()->GetSize());
  }

  QUILStringStream self(false, 4, 4);
  self.Put("ab\\tc");
  // The source is the stream's own buffer, which growing may replace while it is being read. Its
  // tab is already a real one, so nothing is interpreted a second time.
  self.Put(self.GetAscii());
  EXPECT_STREQ(self.GetAscii(), "ab\tcab\tc");
  QUILString* shared = self.CopyString();
  // The text is shared at this point, so the stream has to write into a buffer of its own.
  self.Put("!");
  EXPECT_STREQ(shared->GetAscii(), "ab\tcab\tc") << "a string sharing the text keeps it";
  EXPECT_STREQ(self.GetAscii(), "ab\tcab\tc!");
  delete shared;
}
