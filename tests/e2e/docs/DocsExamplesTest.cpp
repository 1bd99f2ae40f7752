// The users' reference runs as written: every page of docs/ is played in a folder of its own,
// on the tool chain installed into a temporary prefix, so that no example can drift from the
// programs it describes.
//
// A fenced block takes part through the words after its language name:
//   ```orvane file=pumps.ov     the block is written into that file (a relative name);
//   ```sh run                   the block runs in bash (-euo pipefail) and must exit 0,
//   ```sh run status=1          or with the status named;
//   ```text output              equals what the last run block printed (standard output and
//                               error together);
//   ```text result=p.txt        equals the content of that file, as the last run left it.
// In an output or result block a line "..." stands for any number of lines, so that running
// times and long listings can be left out. Other blocks are prose and are not run.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/chain/ChainTestSupport.h"

using chaintest::ScratchFolder;
namespace fs = std::filesystem;

namespace {

struct Block {
  std::vector<std::string> words;  // the info string, split at blanks
  std::string text;
  int line = 0;  // of the opening fence
};

std::vector<std::string> SplitWords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The fenced blocks of a page, in order; a fence is three backquotes at the start of a line.
std::vector<Block> ReadBlocks(const std::string& page) {
  std::vector<Block> blocks;
  std::istringstream in(page);
  std::string line;
  int number = 0;
  Block* open = nullptr;
  while (std::getline(in, line)) {
    ++number;
    if (line.compare(0, 3, "```") == 0) {
      if (open == nullptr) {
        blocks.push_back(Block{SplitWords(line.substr(3)), "", number});
        open = &blocks.back();
      } else {
        open = nullptr;
      }
    } else if (open != nullptr) {
      open->text += line + "\n";
    }
  }
  return blocks;
}

// The value of "key=value" among the words, or "" when the key is absent.
std::string Attribute(const Block& block, const std::string& key) {
  for (const std::string& word : block.words)
    if (word.compare(0, key.size() + 1, key + "=") == 0) return word.substr(key.size() + 1);
  return "";
}

bool HasWord(const Block& block, const std::string& word) {
  return std::find(block.words.begin(), block.words.end(), word) != block.words.end();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Whether the actual lines match the expected ones, where an expected "..." matches any run of
// lines (none included).
bool Matches(const std::vector<std::string>& expected, size_t e, const std::vector<std::string>& actual,
             size_t a) {
  if (e == expected.size()) return a == actual.size();
  if (expected[e] == "...") {
    for (size_t skip = a; skip <= actual.size(); ++skip)
      if (Matches(expected, e + 1, actual, skip)) return true;
    return false;
  }
  return a < actual.size() && expected[e] == actual[a] && Matches(expected, e + 1, actual, a + 1);
}

// A file name an example may write: relative, and never out of the page's folder.
bool IsPlainRelativeName(const std::string& name) {
  fs::path path(name);
  if (name.empty() || path.is_absolute()) return false;
  for (const fs::path& part : path)
    if (part == "..") return false;
  return true;
}

std::vector<std::string> ListPages() {
  std::vector<std::string> pages;
  const fs::path docs = fs::path(OVT_SOURCE_DIR) / "docs";
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(docs, error))
    if (entry.path().extension() == ".md") pages.push_back(entry.path().stem().string());
  std::sort(pages.begin(), pages.end());
  return pages;
}

class DocsExamples : public ::testing::TestWithParam<std::string> {};

TEST_P(DocsExamples, PageRunsAsWritten) {
  const fs::path page = fs::path(OVT_SOURCE_DIR) / "docs" / (GetParam() + ".md");
  const std::vector<Block> blocks = ReadBlocks(chaintest::ReadFile(page));

  ScratchFolder root("docs-examples");
  ASSERT_EQ(root.Run("cmake --install '" OVT_BINARY_DIR "' --prefix prefix"), 0) << root.Output();
  const fs::path work = root.GetPath() / "work";
  fs::create_directory(work);
  const std::string path = "PATH='" + (root.GetPath() / "prefix/bin").string() + "':\"$PATH\"";

  std::string output;   // of the last run block
  bool ranOnce = false;  // an output or result block needs a run before it
  for (const Block& block : blocks) {
    const std::string where = page.filename().string() + ":" + std::to_string(block.line);
    SCOPED_TRACE(where);
    std::string file = Attribute(block, "file");
    std::string result = Attribute(block, "result");
    if (!file.empty()) {
      ASSERT_TRUE(IsPlainRelativeName(file)) << file;
      fs::create_directories((work / file).parent_path());
      std::ofstream out(work / file, std::ios::binary);
      out << block.text;
      ASSERT_TRUE(out.flush()) << file;
    } else if (HasWord(block, "run")) {
      const std::string statusText = Attribute(block, "status");
      const int expected = statusText.empty() ? 0 : std::stoi(statusText);
      {
        std::ofstream script(root.GetPath() / "block.sh");
        script << block.text;
      }
      int raw = std::system(("cd '" + work.string() + "' && " + path +
                             " bash -euo pipefail ../block.sh < /dev/null > ../block.out 2>&1")
                                .c_str());
      int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
      output = chaintest::ReadFile(root.GetPath() / "block.out");
      ranOnce = true;
      EXPECT_EQ(status, expected) << block.text << "printed:\n" << output;
    } else if (HasWord(block, "output")) {
      ASSERT_TRUE(ranOnce) << "an output block with no run block before it";
      EXPECT_TRUE(Matches(Lines(block.text), 0, Lines(output), 0))
          << "expected:\n" << block.text << "printed:\n" << output;
    } else if (!result.empty()) {
      ASSERT_TRUE(ranOnce) << "a result block with no run block before it";
      ASSERT_TRUE(IsPlainRelativeName(result)) << result;
      const std::string actual = chaintest::ReadFile(work / result);
      EXPECT_TRUE(Matches(Lines(block.text), 0, Lines(actual), 0))
          << "expected:\n" << block.text << result << " holds:\n" << actual;
    }
  }
}

std::string PageTestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name;
  for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Pages, DocsExamples, ::testing::ValuesIn(ListPages()), PageTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DocsExamples);

// The reader of pages itself: fences, attributes and the "..." wildcard.
TEST(DocsExamplesReader, BlocksAttributesAndWildcards) {
  std::vector<Block> blocks =
      ReadBlocks("prose\n```orvane file=a.ov\nblock A\n```\n```sh run status=2\nfalse\n```\n```\nx\n```\n");
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(Attribute(blocks[0], "file"), "a.ov");
  EXPECT_EQ(blocks[0].text, "block A\n");
  EXPECT_EQ(blocks[0].line, 2);
  EXPECT_TRUE(HasWord(blocks[1], "run"));
  EXPECT_EQ(Attribute(blocks[1], "status"), "2");
  EXPECT_TRUE(blocks[2].words.empty());

  struct Case {
    const char* name;
    std::vector<std::string> expected, actual;
    bool matches;
  } cases[] = {
      {"equal", {"a", "b"}, {"a", "b"}, true},
      {"differs", {"a", "b"}, {"a", "c"}, false},
      {"longer output", {"a"}, {"a", "b"}, false},
      {"wildcard skips several", {"a", "...", "d"}, {"a", "b", "c", "d"}, true},
      {"wildcard skips none", {"a", "...", "b"}, {"a", "b"}, true},
      {"wildcard at the end", {"a", "..."}, {"a", "b"}, true},
      {"wildcard cannot invent a line", {"...", "z"}, {"a", "b"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Matches(c.expected, 0, c.actual, 0), c.matches);
  }
  EXPECT_FALSE(IsPlainRelativeName("../x"));
  EXPECT_FALSE(IsPlainRelativeName("/tmp/x"));
  EXPECT_TRUE(IsPlainRelativeName("sub/x.ov"));
}

}  // namespace
