// Tests of the text stream, the stream writer, the indenter and the library banner.
#include "utility/UTFileStream.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "utility/UTIndenter.h"
#include "utility/UTInterface.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"

namespace {

std::string DataPath(char const* name) {
  return std::string(OVT_TEST_DATA_DIR) + "/utility/core/" + name;
}

std::string TempPath(char const* name) { return testing::TempDir() + "utcore_" + name; }

std::string ReadAll(std::string const& path) {
  std::string text;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return "<missing>";
  }
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
    text += static_cast<char>(c);
  }
  std::fclose(file);
  return text;
}

// Writes through a fresh output stream and returns the bytes of the file.
template <typename Write>
std::string Written(char const* name, Write write) {
  std::string path = TempPath(name);
  {
    UTFileStream out(false, UTString(path.c_str()));
    EXPECT_NE(out.GetFile(), nullptr);
    write(out);
  }
  std::string text = ReadAll(path);
  std::remove(path.c_str());
  return text;
}

// A writer that sees every character the base writer forwards.
class CountingWriter : public UTStreamWriter {
public:
  explicit CountingWriter(UTFileStream& stream) : UTStreamWriter(stream) {}
  using UTStreamWriter::Write;
  void Write(char const& c) override {
    ++count;
    UTStreamWriter::Write(c);
  }
  int count = 0;
};

}  // namespace

TEST(UTFileStream, PutTranslatesBackslashEscapes) {
  struct Case {
    char const* name;
    char const* text;
    char const* written;
  };
  Case const cases[] = {
      {"line feed", "a\\nb", "a\nb"},
      {"tab", "C:\\temp", "C:\temp"},
      {"quote", "say \\\"hi\\\"", "say \"hi\""},
      {"backslash", "a\\\\b", "a\\b"},
      {"other pair kept", "a\\rb\\x", "a\\rb\\x"},
      {"trailing backslash", "end\\", "end\\"},
      {"no escape", "plain", "plain"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Written("escape.txt", [&](UTFileStream& out) { out.Put(c.text); }), c.written);
    EXPECT_EQ(Written("escape.txt", [&](UTFileStream& out) { out.Put(UTString(c.text)); }),
              c.written);
  }
}

TEST(UTFileStream, CharactersAndWritersPassUnchanged) {
  std::string raw = "a\\nb";
  EXPECT_EQ(Written("raw.txt",
                    [&](UTFileStream& out) {
                      for (char c : raw) {
                        out.Put(c);
                      }
                    }),
            raw);
  EXPECT_EQ(Written("writer.txt",
                    [&](UTFileStream& out) {
                      CountingWriter writer(out);
                      writer.Write(UTString(raw.c_str()));
                      EXPECT_EQ(writer.count, 4);
                    }),
            raw);
}

TEST(UTFileStream, NumbersAndLines) {
  std::string text = Written("numbers.txt", [](UTFileStream& out) {
    out.Put(-12);
    out.Put(' ');
    out.Put(1234567890123L);
    out.Putln();
    out.Putln(2.0);
    out.Putln(1.0 / 3.0);
    out.SetSignificantDigitNumber(3);
    EXPECT_EQ(out.GetSignificantDigitNumber(), 3);
    out.Putln(1.0 / 3.0);
    out.Putln(0.5f);
    out.SetSignificantDigitNumber(-4);  // invalid precision: the library default
    out.Putln(1.0 / 3.0);
    out.Putln("%.2f", 2.0);
    out.Putln("%5.1f", 1.25f);
    out.Putln('c');
    out.Putln("x\\ty");
    out.Putln(UTString("s"));
    out.Putln(7);
    out.Putln(8L);
  });
  EXPECT_EQ(text,
            "-12 1234567890123\n2\n0.333333\n0.333\n0.5\n0.333333\n2.00\n  1.2\nc\nx\ty\ns\n7\n8\n");
}

TEST(UTFileStream, LongFormattedTextIsWrittenWhole) {
  std::string text =
      Written("long.txt", [](UTFileStream& out) { out.Put("%.70f", 1.0); });
  EXPECT_EQ(text, "1." + std::string(70, '0'));
}

TEST(UTFileStream, StreamWithoutFileDoesNothing) {
  UTFileStream missing(true, UTString(DataPath("no_such_file.txt").c_str()));
  EXPECT_EQ(missing.GetFile(), nullptr);
  EXPECT_EQ(missing.GetChar(), -1);
  EXPECT_TRUE(missing.IsAtEnd());
  missing.UnGetChar('x');
  EXPECT_EQ(missing.GetChar(), -1);
  missing.Put("text");
  missing.Putln();
  missing.Flush();
  missing.Close();
  UTFileStream emptyPath(false, UTString(""));
  EXPECT_EQ(emptyPath.GetFile(), nullptr);
  emptyPath.Putln("nothing");
  EXPECT_FALSE(emptyPath.SetFile(true, UTString(DataPath("no_such_file.txt").c_str())));
}

TEST(UTFileStream, ReadsCharactersAndCountsLines) {
  UTFileStream in(true, UTString(DataPath("two_lines.txt").c_str()));
  ASSERT_NE(in.GetFile(), nullptr);
  EXPECT_FALSE(in.IsAtEnd());
  EXPECT_EQ(in.GetChar(), 'a');
  EXPECT_EQ(in.GetChar(), '\n');
  EXPECT_EQ(in.GetLineNumber(), 1);
  EXPECT_FALSE(in.IsAtEnd());
  EXPECT_EQ(in.GetChar(), 'b');
  EXPECT_TRUE(in.IsAtEnd());
  EXPECT_EQ(in.GetChar(), -1);
  in.ResetLineNumber();
  EXPECT_EQ(in.GetLineNumber(), 0);
  in.Put("ignored on input");
}

TEST(UTFileStream, UnGetCharGivesBackInReverseOrder) {
  UTFileStream in(true, UTString(DataPath("two_lines.txt").c_str()));
  EXPECT_EQ(in.GetChar(), 'a');
  EXPECT_EQ(in.GetChar(), '\n');
  EXPECT_EQ(in.GetLineNumber(), 1);
  in.UnGetChar('\n');
  EXPECT_EQ(in.GetLineNumber(), 0);
  in.UnGetChar('a');
  EXPECT_EQ(in.GetChar(), 'a');
  EXPECT_EQ(in.GetChar(), '\n');
  EXPECT_EQ(in.GetChar(), 'b');

  // A copy with Set takes the push-back; assignment leaves its own.
  UTFileStream other(true, UTString(DataPath("two_lines.txt").c_str()));
  other.UnGetChar('z');
  UTFileStream viaSet(true, stdin);
  EXPECT_TRUE(viaSet.Set(other));
  EXPECT_EQ(viaSet.GetChar(), 'z');
  UTFileStream viaCopy(other);
  EXPECT_EQ(viaCopy.GetChar(), 'a');
}

TEST(UTFileStream, ByteFFIsAnOrdinaryCharacter) {
  UTFileStream in(true, UTString(DataPath("byte_ff.txt").c_str()));
  EXPECT_EQ(in.GetChar(), 'x');
  EXPECT_FALSE(in.IsAtEnd());
  EXPECT_EQ(in.GetChar(), 255);
  in.UnGetChar(static_cast<char>(0xFF));
  EXPECT_EQ(in.GetChar(), 255);
  EXPECT_EQ(in.GetChar(), 'y');
  EXPECT_TRUE(in.IsAtEnd());
}

// Copies share the FILE; closing a copy must not close it under the owner (a double fclose).
TEST(UTFileStream, OnlyTheOwnerClosesASharedFile) {
  std::string path = TempPath("shared.txt");
  {
    UTFileStream owner(false, UTString(path.c_str()));
    ASSERT_NE(owner.GetFile(), nullptr);
    {
      UTFileStream copy(owner);
      copy.Put("one ");
      copy.Close();
      EXPECT_EQ(copy.GetFile(), nullptr);
      EXPECT_EQ(copy.GetLineNumber(), 0);
    }
    UTFileStream assigned(true, stdin);
    assigned = owner;
    assigned.Put("two ");
    assigned.Close();
    UTFileStream writerTarget(true, stdin);
    UTStreamWriter writer(writerTarget);
    writer.SetFileStream(owner);
    writer.Write(UTString("three "));
    owner = UTFileStream(owner);  // sharing its own FILE again keeps it the owner
    owner.Put("four");
  }  // the owner closes the file once here
  EXPECT_EQ(ReadAll(path), "one two three four");
  std::remove(path.c_str());
}

TEST(UTFileStream, CloseOnStandardOutputLeavesItOpen) {
  UTFileStream out(false, stdout);
  EXPECT_EQ(out.GetFile(), stdout);
  out.Close();
  EXPECT_EQ(out.GetFile(), nullptr);
  EXPECT_EQ(std::fflush(stdout), 0);
  EXPECT_EQ(std::ferror(stdout), 0);
}

TEST(UTFileStream, SetFileRebindsAndResets) {
  std::string path = TempPath("rebind.txt");
  UTFileStream stream(false, UTString(path.c_str()));
  stream.SetSignificantDigitNumber(2);
  stream.Putln("first");
  EXPECT_TRUE(stream.SetFile(true, UTString(DataPath("two_lines.txt").c_str())));
  EXPECT_EQ(stream.GetSignificantDigitNumber(), 6);
  EXPECT_EQ(stream.GetChar(), 'a');
  EXPECT_TRUE(stream.SetFile(false, stdout));
  EXPECT_EQ(stream.GetFile(), stdout);
  EXPECT_EQ(ReadAll(path), "first\n");  // the owned file was closed (flushed) by SetFile
  std::remove(path.c_str());
}

TEST(UTInterface, BannerIsOneFlushedLine) {
  std::string path = TempPath("banner.txt");
  UTFileStream out(UTFileStream::kProgressive, UTString(path.c_str()));
  UTInterface::PrintInformation(out);
  std::string text = ReadAll(path);  // read while the stream is open: it was flushed
  EXPECT_EQ(text.rfind("UtilityToolkit: ", 0), 0u) << text;
  std::string tail = " Version 1.1.9 (r20220117-052439).\n";
  ASSERT_GT(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_EQ(text.find('\n'), text.size() - 1);
  out.Close();
  std::remove(path.c_str());
}

TEST(UTIndenter, LevelsAndSize) {
  UTIndenter indenter;
  EXPECT_EQ(indenter.GetIndentationDepth(), 0);
  EXPECT_STREQ(indenter.GetIndentation().ToCString(), "");
  indenter.IndentMore();
  indenter.SetIndentationSize(4);
  EXPECT_STREQ(indenter.GetIndentation().ToCString(), "  ");
  indenter.IndentMore();
  EXPECT_STREQ(indenter.GetIndentation().ToCString(), "      ");
  EXPECT_EQ(indenter.GetIndentationDepth(), 2);
  indenter.IndentLess();
  EXPECT_STREQ(indenter.GetIndentation().ToCString(), "    ");
  indenter.SetIndentationSize(-1);
  indenter.IndentMore();
  EXPECT_STREQ(indenter.GetIndentation().ToCString(), "        ");
  indenter.IndentLess();
  indenter.IndentLess();
  indenter.IndentLess();
  EXPECT_EQ(indenter.GetIndentationDepth(), -1);
  EXPECT_STREQ(indenter.GetIndentation().ToCString(), "");
}

// Long texts go out in runs between escapes: the bytes must be those of a character-by-
// character translation, and a plain writer must give a string's bytes (a stored NUL and what
// follows it included) exactly as a writer that sees every character does.
TEST(UTFileStream, LongTextsAndStringsKeepEveryByte) {
  std::string text;
  std::string translated;
  char const* pieces[] = {"\\n", "\\t", "\\\"", "\\\\", "\\q", "plain"};
  char const* outputs[] = {"\n", "\t", "\"", "\\", "\\q", "plain"};
  for (int i = 0; i < 20000; ++i) {
    text += static_cast<char>('a' + i % 26);
    if (i % 97 == 0) {
      text += pieces[i % 6];
      translated += static_cast<char>('a' + i % 26);
      translated += outputs[i % 6];
    } else {
      translated += static_cast<char>('a' + i % 26);
    }
  }
  text += "\\";
  translated += "\\";
  EXPECT_EQ(Written("long.txt", [&](UTFileStream& out) { out.Put(text.c_str()); }), translated);

  UTString withNul("x\\ny");
  withNul.Append('\0');
  withNul.Append('z');
  std::string raw("x\\ny\0z", 6);
  EXPECT_EQ(Written("plain.txt",
                    [&](UTFileStream& out) {
                      UTStreamWriter writer(out);
                      writer.Write(withNul);
                      writer.Write(UTString(text.c_str()));
                    }),
            raw + text);
  EXPECT_EQ(Written("counted.txt",
                    [&](UTFileStream& out) {
                      CountingWriter writer(out);
                      writer.Write(withNul);
                      EXPECT_EQ(writer.count, 6);
                    }),
            raw);
}

// Runs go out unescaped whatever their length (short ones one byte at a time, long ones in one
// call), and a writer that overrides the character operation still sees each of their bytes.
TEST(UTStreamWriter, RunsOfEveryLengthKeepEveryByte) {
  std::string source;
  for (int i = 0; i < 40; ++i) {
    source += static_cast<char>(i % 7 == 0 ? '\\' : 'a' + i % 26);
  }
  source[20] = '\0';
  for (int length : {0, 1, 15, 16, 17, 40}) {
    SCOPED_TRACE(length);
    std::string expected = source.substr(0, static_cast<std::size_t>(length)) + "\\n";
    EXPECT_EQ(Written("run.txt",
                      [&](UTFileStream& out) {
                        UTStreamWriter writer(out);
                        writer.WriteRun(source.data(), length);
                        writer.WriteRun("\\n", 2);
                      }),
              expected);
    EXPECT_EQ(Written("countedrun.txt",
                      [&](UTFileStream& out) {
                        CountingWriter writer(out);
                        writer.WriteRun(source.data(), length);
                        writer.WriteRun("\\n", 2);
                        EXPECT_EQ(writer.count, length + 2);
                      }),
              expected);
  }
}

// The indenter keeps only a count of blanks: after any mix of levels, size changes and negative
// depths, the count and the text must agree, and two indenters must not share their text.
TEST(UTIndenter, LengthFollowsTheTextItStandsFor) {
  UTIndenter indenter;
  UTIndenter other;
  std::string const forty(40, ' ');
  std::string const eighty(80, ' ');
  struct Step {
    char op;  // '+' more, '-' less, 's' size
    int size;
    char const* text;
  };
  Step const steps[] = {{'+', 0, "  "},   {'s', 3, "  "},        {'+', 0, "     "},
                        {'-', 0, "   "},  {'-', 0, ""},          {'-', 0, ""},
                        {'+', 0, "   "},  {'s', 0, "   "},       {'+', 0, "   "},
                        {'-', 0, ""},     {'s', 40, ""},         {'+', 0, forty.c_str()},
                        {'+', 0, eighty.c_str()}, {'-', 0, forty.c_str()}};
  for (Step const& step : steps) {
    if (step.op == '+') indenter.IndentMore();
    if (step.op == '-') indenter.IndentLess();
    if (step.op == 's') indenter.SetIndentationSize(step.size);
    UTString text = indenter.GetIndentation();
    EXPECT_EQ(text.GetLength(), indenter.GetIndentationLength());
    EXPECT_STREQ(text.ToCString(), step.text);
    EXPECT_STREQ(other.GetIndentation().ToCString(), "");
  }
}

namespace {

void WriteText(std::string const& path, char const* text) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs(text, file);
  std::fclose(file);
}

// The names in the folder besides the given one: a temporary file left behind shows here.
int OtherEntries(std::string const& folder, std::string const& name) {
  int count = 0;
  for (auto const& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() != name) ++count;
  }
  return count;
}

}  // namespace

// An output replaces the earlier file only when written whole; every way a run can end before
// that leaves the earlier file byte for byte, and no temporary file stays behind.
TEST(UTFileStream, OutputReplacesTheFileOnlyWhenComplete) {
  struct Case {
    char const* name;
    void (*run)(std::string const& path);
    char const* after;
  };
  Case const cases[] = {
      {"commit", [](std::string const& path) {
         UTFileStream out(false, UTString(path.c_str()));
         out.Putln("new");
         EXPECT_TRUE(out.Commit());
         EXPECT_FALSE(out.HasFailed());
       }, "new\n"},
      {"destruction", [](std::string const& path) {
         UTFileStream out(false, UTString(path.c_str()));
         out.Put("new");
       }, "new"},
      {"discard", [](std::string const& path) {
         UTFileStream out(false, UTString(path.c_str()));
         out.Putln("new");
         out.Discard();
       }, "old\n"},
      {"exception", [](std::string const& path) {
         try {
           UTFileStream out(false, UTString(path.c_str()));
           out.Putln("new");
           throw std::runtime_error("cut short");
         } catch (std::runtime_error const&) {
         }
       }, "old\n"},
      {"left at once", [](std::string const& path) {
         UTFileStream out(false, UTString(path.c_str()));
         UTFileStream other(false, UTString((path + ".other").c_str()));
         out.Putln("new");
         UTFileStream::RemoveUnfinished();
         other.Discard();
         EXPECT_FALSE(out.Commit());
       }, "old\n"},
      {"killed", [](std::string const& path) {
         pid_t child = fork();
         if (child == 0) {
           UTFileStream out(false, UTString(path.c_str()));
           out.Putln("new");
           out.Flush();
           raise(SIGKILL);
           _exit(0);
         }
         int status = 0;
         waitpid(child, &status, 0);
         EXPECT_TRUE(WIFSIGNALED(status));
       }, "old\n"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    std::string folder = TempPath("whole");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    std::string path = folder + "/result.txt";
    WriteText(path, "old\n");
    c.run(path);
    EXPECT_EQ(ReadAll(path), c.after);
    if (std::string(c.name) != "killed") {
      EXPECT_EQ(OtherEntries(folder, "result.txt"), 0);
    }
    std::filesystem::remove_all(folder);
  }
}

// A write that fails is found at the latest by Commit, with the system's reason; a special file
// is written in place and a folder that does not exist is reported at the open.
TEST(UTFileStream, FailuresAreReportedWithTheirReason) {
  struct Case {
    char const* path;
    bool opens;
    bool commits;
    int error;
  };
  Case const cases[] = {
      {"/dev/full", true, false, ENOSPC},
      {"/dev/null", true, true, 0},
      {"/no/such/folder/out.txt", false, false, ENOENT},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.path);
    UTFileStream out(false, UTString(c.path));
    EXPECT_EQ(out.GetFile() != nullptr, c.opens);
    out.Putln("a line that cannot be kept");
    EXPECT_EQ(out.Commit(), c.commits);
    EXPECT_EQ(out.GetError(), c.error);
    if (c.error != 0) {
      EXPECT_EQ(std::string(out.GetErrorText().ToCString()), std::strerror(c.error));
    }
  }
  // A full device on a borrowed FILE is seen at its flush too.
  FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  {
    UTFileStream borrowed(false, full);
    borrowed.Putln("lost");
    EXPECT_TRUE(borrowed.HasFailed());
    EXPECT_FALSE(borrowed.Commit());
  }
  std::fclose(full);
}

// The replaced file keeps its permissions; a link keeps leading to the file it named, which
// receives the text; a write-protected file is refused.
TEST(UTFileStream, ReplacementKeepsModeLinkAndProtection) {
  std::string folder = TempPath("mode");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory(folder);
  std::string path = folder + "/target.txt";
  WriteText(path, "old\n");
  chmod(path.c_str(), 0640);
  std::string link = folder + "/link.txt";
  ASSERT_EQ(symlink("target.txt", link.c_str()), 0);
  {
    UTFileStream out(false, UTString(link.c_str()));
    out.Put("new");
    EXPECT_TRUE(out.Commit());
  }
  struct stat status;
  ASSERT_EQ(lstat(link.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(ReadAll(path), "new");
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  // No write permission bit: refused for the superuser too, whom access() lets through.
  chmod(path.c_str(), 0444);
  {
    UTFileStream out(false, UTString(path.c_str()));
    EXPECT_EQ(out.GetFile(), nullptr);
    EXPECT_EQ(out.GetError(), EACCES);
  }
  EXPECT_EQ(ReadAll(path), "new");
  std::filesystem::remove_all(folder);
}

// A write-protected file is refused by every kind of output, through its name or a link, and
// keeps its content; no temporary file is left beside it.
TEST(UTFileStream, WriteProtectedFileIsRefusedByEveryOutput) {
  struct Case {
    char const* name;
    bool progressive;
    bool throughLink;
  };
  Case const cases[] = {
      {"replaced", false, false},
      {"replaced through a link", false, true},
      {"progressive", true, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    std::string folder = TempPath("protected");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    std::string path = folder + "/result.txt";
    WriteText(path, "old\n");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    std::string named = path;
    if (c.throughLink) {
      named = folder + "/link.txt";
      ASSERT_EQ(symlink("result.txt", named.c_str()), 0);
    }
    {
      UTFileStream out = c.progressive
                             ? UTFileStream(UTFileStream::kProgressive, UTString(named.c_str()))
                             : UTFileStream(false, UTString(named.c_str()));
      EXPECT_EQ(out.GetFile(), nullptr);
      EXPECT_EQ(out.GetError(), EACCES);
      EXPECT_EQ(std::string(out.GetErrorText().ToCString()), std::strerror(EACCES));
    }
    EXPECT_EQ(ReadAll(path), "old\n");
    EXPECT_EQ(OtherEntries(folder, "result.txt"), c.throughLink ? 1 : 0);
    std::filesystem::remove_all(folder);
  }
}

// Names of 248 to 255 bytes leave no room for ".<name>.XXXXXX" whole: the temporary name is cut,
// and the result still appears only when complete, the earlier file staying meanwhile.
TEST(UTFileStream, LongNamesAreWrittenThroughATemporaryFile) {
  std::string folder = TempPath("long");
  for (std::size_t length = 248; length <= 255; ++length) {
    SCOPED_TRACE(length);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    std::string name(length, 'n');
    std::string path = folder + "/" + name;
    WriteText(path, "old\n");
    {
      UTFileStream out(false, UTString(path.c_str()));
      ASSERT_NE(out.GetFile(), nullptr);
      out.Putln("new");
      EXPECT_EQ(ReadAll(path), "old\n");
      EXPECT_EQ(OtherEntries(folder, name), 1);
      EXPECT_TRUE(out.Commit());
    }
    EXPECT_EQ(ReadAll(path), "new\n");
    EXPECT_EQ(OtherEntries(folder, name), 0);
  }
  std::filesystem::remove_all(folder);
}

// Where no temporary file can be made beside the result, the open fails with the reason rather
// than emptying the earlier file in place (the superuser may create files in any folder).
TEST(UTFileStream, ResultThatCannotHaveATemporaryFileIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser may create files in any folder";
  std::string folder = TempPath("closed");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory(folder);
  std::string path = folder + "/result.txt";
  WriteText(path, "old\n");
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  {
    UTFileStream out(false, UTString(path.c_str()));
    EXPECT_EQ(out.GetFile(), nullptr);
    EXPECT_EQ(out.GetError(), EACCES);
  }
  EXPECT_EQ(ReadAll(path), "old\n");
  chmod(folder.c_str(), 0755);
  std::filesystem::remove_all(folder);
}

// A log is readable under its name while it is written, and its failed writes are found too.
TEST(UTFileStream, ProgressiveOutputIsWrittenInPlace) {
  std::string path = TempPath("progressive.log");
  WriteText(path, "old\n");
  {
    UTFileStream log(UTFileStream::kProgressive, UTString(path.c_str()));
    EXPECT_EQ(ReadAll(path), "");
    log.Putln("first");
    EXPECT_EQ(ReadAll(path), "first\n");
    EXPECT_TRUE(log.Commit());
  }
  EXPECT_EQ(ReadAll(path), "first\n");
  std::remove(path.c_str());
  UTFileStream full(UTFileStream::kProgressive, UTString("/dev/full"));
  full.Putln("lost");
  EXPECT_EQ(full.GetError(), ENOSPC);
  EXPECT_FALSE(full.Commit());
}

TEST(UTFileStream, OpenForReadingNamesTheReason) {
  int error = 0;
  EXPECT_EQ(UTFileStream::OpenForReading(UTString(DataPath("").c_str()), error), nullptr);
  EXPECT_EQ(error, EISDIR);
  EXPECT_EQ(UTFileStream::OpenForReading(UTString(DataPath("no_such_file.txt").c_str()), error),
            nullptr);
  EXPECT_EQ(error, ENOENT);
  FILE* file = UTFileStream::OpenForReading(UTString(DataPath("two_lines.txt").c_str()), error);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(UTFileStream::IsSameFile(UTString(DataPath("two_lines.txt").c_str()), file));
  EXPECT_FALSE(UTFileStream::IsSameFile(UTString(DataPath("byte_ff.txt").c_str()), file));
  std::fclose(file);
}

// The system reads a path only up to its first NUL byte: a path holding one names no file, and
// every way of opening refuses it rather than use the file named by its first part.
TEST(UTFileStream, PathHoldingANulByteIsRefused) {
  std::string cut = TempPath("nul");
  std::remove(cut.c_str());
  UTString path(cut.c_str());
  path.Append('\0');
  path.Append(".txt");
  UTFileStream output(false, path);
  EXPECT_EQ(output.GetFile(), nullptr);
  EXPECT_EQ(output.GetError(), EINVAL);
  UTFileStream progressive(UTFileStream::kProgressive, path);
  EXPECT_EQ(progressive.GetFile(), nullptr);
  EXPECT_EQ(progressive.GetError(), EINVAL);
  EXPECT_FALSE(std::filesystem::exists(cut));
  WriteText(cut, "kept\n");
  UTFileStream input(true, path);
  EXPECT_EQ(input.GetFile(), nullptr);
  EXPECT_EQ(input.GetError(), EINVAL);
  int error = 0;
  EXPECT_EQ(UTFileStream::OpenForReading(path, error), nullptr);
  EXPECT_EQ(error, EINVAL);
  EXPECT_EQ(ReadAll(cut), "kept\n");
  std::remove(cut.c_str());
}
