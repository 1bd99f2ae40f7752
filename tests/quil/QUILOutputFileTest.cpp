// Tests of QUILOutputFile: results replace or extend the earlier file whole, a failed or killed
// writer leaves the earlier file as it was, special files are written in place with their writes
// checked, and two names are found to be one file.
#include "quil/src/Basics/QUILOutputFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "quil/src/Basics/QUILFileStream.h"
#include "tests/quil/QUILScratchDirectory.h"

namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Names of the folder's entries other than the ones given: what a writer left behind.
std::string Leftovers(const fs::path& folder, const std::string& kept) {
  std::string names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name != kept) names += name + " ";
  }
  return names;
}

TEST(QUILOutputFile, CommitReplacesOrExtendsTheEarlierFileWhole) {
  struct Case {
    const char* name;
    QUILOutputFile::Mode mode;
    const char* earlier;  // null: no earlier file
    const char* expected;
  };
  const Case cases[] = {
      {"new file", QUILOutputFile::REPLACE, nullptr, "result\n"},
      {"replaced file", QUILOutputFile::REPLACE, "old line\nold line\n", "result\n"},
      {"extended file", QUILOutputFile::APPEND, "old line\n", "old line\nresult\n"},
      {"appended new file", QUILOutputFile::APPEND, nullptr, "result\n"},
      {"empty earlier file", QUILOutputFile::APPEND, "", "result\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QUILScratchDirectory folder;
    ASSERT_TRUE(folder.IsReady());
    const fs::path path = folder.GetPath() / "results.txt";
    if (c.earlier != nullptr) WriteText(path, c.earlier);
    QUILOutputFile output(path.c_str(), c.mode);
    ASSERT_TRUE(output.Open());
    EXPECT_FALSE(output.IsWrittenInPlace());
    output.GetStream()->Putln("result");
    // Until the commit, the final name holds the earlier content.
    EXPECT_EQ(folder.Read("results.txt"), c.earlier != nullptr ? c.earlier : "");
    EXPECT_TRUE(output.Commit());
    EXPECT_EQ(folder.Read("results.txt"), c.expected);
    EXPECT_EQ(Leftovers(folder.GetPath(), "results.txt"), "");
  }
}

TEST(QUILOutputFile, ReplacedFileKeepsItsPermissionsAndNewFileFollowsTheMask) {
  QUILScratchDirectory folder;
  ASSERT_TRUE(folder.IsReady());
  const fs::path kept = folder.GetPath() / "kept.txt";
  WriteText(kept, "old\n");
  ASSERT_EQ(chmod(kept.c_str(), 0640), 0);
  QUILOutputFile first(kept.c_str(), QUILOutputFile::REPLACE);
  ASSERT_TRUE(first.Open());
  ASSERT_TRUE(first.Commit());
  struct stat status;
  ASSERT_EQ(stat(kept.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);

  const mode_t mask = umask(022);
  const fs::path made = folder.GetPath() / "made.txt";
  QUILOutputFile second(made.c_str(), QUILOutputFile::REPLACE);
  ASSERT_TRUE(second.Open());
  ASSERT_TRUE(second.Commit());
  umask(mask);
  ASSERT_EQ(stat(made.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0644u);
}

// An abandoned run (an exception, a refused command) and the destructor of an open file leave
// the earlier file byte for byte, or no file at all.
TEST(QUILOutputFile, AbandonedFileLeavesTheEarlierContent) {
  for (QUILOutputFile::Mode mode : {QUILOutputFile::REPLACE, QUILOutputFile::APPEND}) {
    SCOPED_TRACE(mode == QUILOutputFile::REPLACE ? "replace" : "append");
    QUILScratchDirectory folder;
    ASSERT_TRUE(folder.IsReady());
    const fs::path path = folder.GetPath() / "results.txt";
    WriteText(path, "earlier\n");
    {
      QUILOutputFile output(path.c_str(), mode);
      ASSERT_TRUE(output.Open());
      output.GetStream()->Putln("partial");
      output.Abandon();
      EXPECT_FALSE(output.Commit());
    }
    {
      QUILOutputFile output(path.c_str(), mode);
      ASSERT_TRUE(output.Open());
      output.GetStream()->Putln("partial");
    }
    EXPECT_EQ(folder.Read("results.txt"), "earlier\n");
    EXPECT_EQ(Leftovers(folder.GetPath(), "results.txt"), "");

    const fs::path fresh = folder.GetPath() / "fresh.txt";
    {
      QUILOutputFile output(fresh.c_str(), mode);
      ASSERT_TRUE(output.Open());
      output.GetStream()->Putln("partial");
    }
    EXPECT_FALSE(fs::exists(fresh));
  }
}

// A writer killed between its first and its last byte leaves the earlier file (or none) under
// the final name, never a part of the new result.
TEST(QUILOutputFile, WriterKilledMidWriteLeavesTheEarlierFile) {
  struct Case {
    const char* name;
    QUILOutputFile::Mode mode;
    const char* earlier;
  };
  const Case cases[] = {
      {"replace", QUILOutputFile::REPLACE, "earlier 1\nearlier 2\n"},
      {"append", QUILOutputFile::APPEND, "earlier 1\nearlier 2\n"},
      {"replace, no earlier file", QUILOutputFile::REPLACE, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QUILScratchDirectory folder;
    ASSERT_TRUE(folder.IsReady());
    const fs::path path = folder.GetPath() / "results.txt";
    if (c.earlier != nullptr) WriteText(path, c.earlier);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      QUILOutputFile output(path.c_str(), c.mode);
      if (!output.Open()) _exit(3);
      // Every Putln reaches the file: the kill comes after bytes were written for real.
      for (int i = 0; i < 1000; ++i) output.GetStream()->Putln("a new row of the result");
      kill(getpid(), SIGKILL);
      _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    if (c.earlier != nullptr) {
      EXPECT_EQ(folder.Read("results.txt"), c.earlier);
    } else {
      EXPECT_FALSE(fs::exists(path));
    }
  }
}

// Devices cannot be renamed over: they are written in place and a write that fails is seen.
TEST(QUILOutputFile, SpecialFilesAreWrittenInPlaceWithTheirWritesChecked) {
  struct Case {
    const char* path;
    bool written;
  };
  const Case cases[] = {{"/dev/null", true}, {"/dev/full", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (access(c.path, W_OK) != 0) continue;
    for (QUILOutputFile::Mode mode : {QUILOutputFile::REPLACE, QUILOutputFile::APPEND}) {
      QUILOutputFile output(c.path, mode);
      ASSERT_TRUE(output.Open());
      EXPECT_TRUE(output.IsWrittenInPlace());
      output.GetStream()->Putln("result");
      EXPECT_EQ(output.Commit(), c.written);
    }
  }
}

TEST(QUILOutputFile, FIFOIsWrittenInPlace) {
  QUILScratchDirectory folder;
  ASSERT_TRUE(folder.IsReady());
  const fs::path fifo = folder.GetPath() / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A reader must be there for the opening to return.
  FILE* reader = std::fopen(fifo.c_str(), "r+");
  ASSERT_NE(reader, nullptr);
  QUILOutputFile output(fifo.c_str(), QUILOutputFile::REPLACE);
  ASSERT_TRUE(output.Open());
  EXPECT_TRUE(output.IsWrittenInPlace());
  output.GetStream()->Putln("through");
  EXPECT_TRUE(output.Commit());
  char line[16] = {};
  ASSERT_NE(std::fgets(line, sizeof line, reader), nullptr);
  EXPECT_STREQ(line, "through\n");
  std::fclose(reader);
  EXPECT_EQ(Leftovers(folder.GetPath(), "pipe"), "");
}

TEST(QUILOutputFile, LinkedFileIsReplacedAndTheLinkKept) {
  QUILScratchDirectory folder;
  ASSERT_TRUE(folder.IsReady());
  fs::create_directory(folder.GetPath() / "store");
  const fs::path target = folder.GetPath() / "store" / "results.txt";
  const fs::path link = folder.GetPath() / "link.txt";
  WriteText(target, "old\n");
  fs::create_symlink(target, link);
  QUILOutputFile output(link.c_str(), QUILOutputFile::APPEND);
  ASSERT_TRUE(output.Open());
  output.GetStream()->Putln("new");
  ASSERT_TRUE(output.Commit());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(folder.Read("store/results.txt"), "old\nnew\n");
}

TEST(QUILOutputFile, FileInAMissingFolderOrWithoutNameCannotBeOpened) {
  QUILScratchDirectory folder;
  ASSERT_TRUE(folder.IsReady());
  const fs::path path = folder.GetPath() / "no" / "such" / "out.txt";
  QUILOutputFile output(path.c_str(), QUILOutputFile::REPLACE);
  EXPECT_FALSE(output.Open());
  EXPECT_EQ(output.GetFile(), nullptr);
  EXPECT_EQ(output.GetStream(), nullptr);
  EXPECT_FALSE(output.Commit());
  for (const char* name : {static_cast<const char*>(nullptr), ""}) {
    QUILOutputFile none(name, QUILOutputFile::REPLACE);
    EXPECT_FALSE(none.Open());
  }
}

// A write-protected result, named or reached through a link, is refused in both modes, also for
// the superuser, whom access() lets through: it keeps its content and nothing is left beside it.
TEST(QUILOutputFile, WriteProtectedFileIsRefused) {
  for (QUILOutputFile::Mode mode : {QUILOutputFile::REPLACE, QUILOutputFile::APPEND}) {
    for (bool throughLink : {false, true}) {
      SCOPED_TRACE(std::string(mode == QUILOutputFile::REPLACE ? "replace" : "append") +
                   (throughLink ? " through a link" : ""));
      QUILScratchDirectory folder;
      ASSERT_TRUE(folder.IsReady());
      const fs::path path = folder.GetPath() / "results.txt";
      WriteText(path, "earlier\n");
      ASSERT_EQ(chmod(path.c_str(), 0444), 0);
      fs::path named = path;
      if (throughLink) {
        named = folder.GetPath() / "link.txt";
        fs::create_symlink(path, named);
      }
      QUILOutputFile output(named.c_str(), mode);
      errno = 0;
      EXPECT_FALSE(output.Open());
      EXPECT_EQ(errno, EACCES);
      EXPECT_EQ(output.GetFile(), nullptr);
      EXPECT_EQ(folder.Read("results.txt"), "earlier\n");
      EXPECT_EQ(Leftovers(folder.GetPath(), "results.txt"), throughLink ? "link.txt " : "");
    }
  }
}

// Names of 248 to 255 bytes leave no room for ".<name>.XXXXXX" whole: the temporary name is cut,
// and the earlier file stays under the final name until the commit.
TEST(QUILOutputFile, LongNamesAreWrittenThroughATemporaryFile) {
  for (size_t length = 248; length <= 255; ++length) {
    SCOPED_TRACE(length);
    QUILScratchDirectory folder;
    ASSERT_TRUE(folder.IsReady());
    const std::string name(length, 'n');
    WriteText(folder.GetPath() / name, "earlier\n");
    QUILOutputFile output((folder.GetPath() / name).c_str(), QUILOutputFile::REPLACE);
    ASSERT_TRUE(output.Open());
    EXPECT_FALSE(output.IsWrittenInPlace());
    output.GetStream()->Putln("result");
    EXPECT_EQ(folder.Read(name.c_str()), "earlier\n");
    EXPECT_TRUE(output.Commit());
    EXPECT_EQ(folder.Read(name.c_str()), "result\n");
    EXPECT_EQ(Leftovers(folder.GetPath(), name), "");
  }
}

// A folder that refuses new files: a replacement is refused with the reason rather than written
// in place, an append goes in place (the earlier content cannot be lost). The superuser may
// create files in any folder.
TEST(QUILOutputFile, ClosedFolderRefusesAReplacementAndTakesAnAppend) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser may create files in any folder";
  QUILScratchDirectory folder;
  ASSERT_TRUE(folder.IsReady());
  const fs::path path = folder.GetPath() / "results.txt";
  WriteText(path, "earlier\n");
  ASSERT_EQ(chmod(folder.GetPath().c_str(), 0555), 0);
  {
    QUILOutputFile output(path.c_str(), QUILOutputFile::REPLACE);
    errno = 0;
    EXPECT_FALSE(output.Open());
    EXPECT_EQ(errno, EACCES);
  }
  EXPECT_EQ(folder.Read("results.txt"), "earlier\n");
  {
    QUILOutputFile output(path.c_str(), QUILOutputFile::APPEND);
    ASSERT_TRUE(output.Open());
    EXPECT_TRUE(output.IsWrittenInPlace());
    output.GetStream()->Putln("result");
    EXPECT_TRUE(output.Commit());
  }
  EXPECT_EQ(folder.Read("results.txt"), "earlier\nresult\n");
  chmod(folder.GetPath().c_str(), 0755);
}

TEST(QUILOutputFile, NamesOfOneFileAreFoundByIdentity) {
  QUILScratchDirectory folder;
  ASSERT_TRUE(folder.IsReady());
  const std::string root = folder.GetPath().string();
  WriteText(folder.GetPath() / "model.txt", "model\n");
  WriteText(folder.GetPath() / "other.txt", "other\n");
  fs::create_hard_link(folder.GetPath() / "model.txt", folder.GetPath() / "hard.txt");
  fs::create_symlink(folder.GetPath() / "model.txt", folder.GetPath() / "soft.txt");
  struct Case {
    std::string a;
    std::string b;
    bool same;
  };
  const Case cases[] = {
      {root + "/model.txt", root + "/./model.txt", true},
      {root + "/model.txt", root + "/hard.txt", true},
      {root + "/model.txt", root + "/soft.txt", true},
      {root + "/model.txt", root + "/other.txt", false},
      {root + "/new.txt", root + "/../" + folder.GetPath().filename().string() + "/new.txt", true},
      {root + "/new.txt", root + "/model.txt", false},
      {root + "/new.txt", root + "/newer.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    EXPECT_EQ(QUILOutputFile::NameSameFile(c.a.c_str(), c.b.c_str()), c.same);
    EXPECT_EQ(QUILOutputFile::NameSameFile(c.b.c_str(), c.a.c_str()), c.same);
  }
  EXPECT_FALSE(QUILOutputFile::NameSameFile(nullptr, nullptr));

  QUILFileIdentity byName;
  QUILFileIdentity byFile;
  ASSERT_TRUE(QUILOutputFile::GetIdentity((root + "/soft.txt").c_str(), &byName));
  FILE* file = std::fopen((root + "/model.txt").c_str(), "r");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(QUILOutputFile::GetIdentity(file, &byFile));
  std::fclose(file);
  EXPECT_EQ(byName.device, byFile.device);
  EXPECT_EQ(byName.inode, byFile.inode);
  EXPECT_FALSE(QUILOutputFile::GetIdentity((root + "/new.txt").c_str(), &byName));
}

}  // namespace
