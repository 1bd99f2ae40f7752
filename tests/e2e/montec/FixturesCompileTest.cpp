// Every GTS fixture of the test data that montec accepts gives code that compiles against the
// stand-in simulation runtime (a syntax check, with the build's compiler).
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
// Checks that code generated by montec is valid C++ for each accepted model of the test data. The
// tree is searched for .xml files containing the text <orvane>, and each one found becomes a
// parameter of MontecFixture. The test gives every fixture a fresh output folder, runs montec
// there, skips when montec answers 1, and otherwise hands STOModel.cpp to the compiler, whose
// saved text explains a failure.
std::vector<std::string> GtsFixtures()
{
  std::vector<std::string> fixtures;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(OVT_TEST_DATA_DIR))
  {
    if (!entry.is_regular_file() || entry.path().extension() != ".xml")
      continue;
    std::ifstream in(entry.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find("<orvane>") != std::string::npos)
      fixtures.push_back(
        std::filesystem::relative(entry.path(), OVT_TEST_DATA_DIR).generic_string());
  }
  // The directory iterator promises no order, so sorting keeps the order of the parameters the
  // same from one machine to another.
  std::sort(fixtures.begin(), fixtures.end());
  return fixtures;
}

std::string Quoted(const std::string& word)
{
  return "'" + word + "'";
}

int RunCommand(const std::string& command)
{
  const int raw = std::system(command.c_str());
  // -1 lies outside the exit statuses 0 to 255, so an abnormal end cannot pass for a refusal.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

class MontecFixture : public ::testing::TestWithParam<std::string>
{
};
} // namespace

TEST_P(MontecFixture, AcceptedModelCompiles)
{
  std::string name = GetParam();
  std::replace(name.begin(), name.end(), '/', '_');
  const std::string folder = std::string(OVT_BINARY_DIR) + "/montec_fixtures/" + name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const int generated =
    RunCommand(Quoted(MONTEC_EXE) + " -o " + Quoted(folder) + " " +
        Quoted(std::string(OVT_TEST_DATA_DIR) + "/" + GetParam()) + " > " +
        Quoted(folder + "/montec.txt") + " 2>&1");
  // Only 1 counts as a refusal; a crash or another status must fail here, or the skip below would
  // hide it.
  ASSERT_TRUE(generated == 0 || generated == 1) << "montec exited " << generated;
  if (generated != 0)
    GTEST_SKIP() << "refused by montec";
  const int compiled = RunCommand(Quoted(MONTEC_CXX) + " -std=c++17 -fsyntax-only -I " + Quoted(folder) +
                           " -I " + Quoted(MONTEC_RUNTIME_INCLUDE) + " " +
                           Quoted(folder + "/STOModel.cpp") + " > " +
                           Quoted(folder + "/compiler.txt") + " 2>&1");
  std::ifstream in(folder + "/compiler.txt");
  EXPECT_EQ(0, compiled) << std::string((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
}

INSTANTIATE_TEST_SUITE_P(GtsFixtures, MontecFixture, ::testing::ValuesIn(GtsFixtures()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           // GoogleTest takes only letters, digits and underscores in names, so
                           // "a/b-c.xml" becomes "a_b_c_xml".
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c)))
                               c = '_';
                           return name;
                         });
