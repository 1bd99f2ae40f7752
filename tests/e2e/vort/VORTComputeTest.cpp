// End-to-end runs of the compute command through vorthost: the worked small tree (probability,
// orders, importance, curves), the reports that leave the result file untouched, and scram (when
// installed) as a peer on small generated trees for probabilities, importance factors and
// minimal cutsets.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/vort/VORTHostTestSupport.h"

namespace {

namespace fs = std::filesystem;

using vorttest::ReadFile;
using vorttest::RunResult;

// A fresh temporary folder that the runs use as working directory.
class Folder : public vorttest::RunFolder {
public:
  Folder() : RunFolder("vort-compute") {}
  // The script s.vs through vorthost.
  RunResult Host(const std::string& script) const { return HostScript(script); }
};

// The runs need the build command's diagram words; a library without them says 13002.
bool DiagramsAreBuilt() {
  static const bool built = [] {
    Folder folder;
    folder.Write("t.sbe", "gate top = a or b;\nbasic-event a = 0.1;\nbasic-event b = 0.1;\n");
    RunResult run = folder.Host("load model \"t.sbe\";\nbuild BDD top;\nbuild BDT top;\n");
    return run.err.find("code: 13002") == std::string::npos;
  }();
  return built;
}

#define SKIP_WITHOUT_DIAGRAMS()                                                       \
  if (!DiagramsAreBuilt())                                                            \
  GTEST_SKIP() << "this library does not build diagrams yet (build BDD reports 13002)"

// top = G1 or c, G1 = a and b; a = 1e-3, b = exponential(1e-4), c = 2e-3.
const char kSmallTree[] =
    "gate top = G1 or c;\n"
    "gate G1 = a and b;\n"
    "basic-event a = 0.001;\n"
    "basic-event b = exponential(0.0001, mission-time);\n"
    "basic-event c = 0.002;\n";

// The lines of a text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(VORTCompute, SmallTreeProbabilityAndOrders) {
  SKIP_WITHOUT_DIAGRAMS();
  Folder folder;
  folder.Write("small.sbe", kSmallTree);
  RunResult run = folder.Host(
      "load model \"small.sbe\";\nbuild BDD top;\n"
      "compute probability top mission-time = 8760.0;\n");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = Lines(folder.Read("results.txt"));
  ASSERT_EQ(lines.size(), 5u) << folder.Read("results.txt");
  EXPECT_EQ(lines[0], "variable\ttop");
  EXPECT_EQ(lines[1].substr(0, 14), "source-handle\t");
  EXPECT_EQ(lines[2], "quantification-method\tPr");
  EXPECT_EQ(lines[3], "mission-time\tQ");
  EXPECT_EQ(lines[4], "8760\t0.00258239");
  // The cutsets {a, b} and {c} of a BDT: one product of each order.
  run = folder.Host(
      "load model \"small.sbe\";\nbuild BDT top;\ncompute orders top;\n"
      "compute numbers-of-occurrences top mode = append;\n");
  ASSERT_EQ(run.status, 0) << run.err;
  lines = Lines(folder.Read("results.txt"));
  // The module G1 has a BDT index but occurs in no product: written with 0, not counted.
  ASSERT_EQ(lines.size(), 13u) << folder.Read("results.txt");
  EXPECT_EQ(lines[2], "order\t#MCS");
  EXPECT_EQ(lines[3], "1\t1");
  EXPECT_EQ(lines[4], "2\t1");
  EXPECT_EQ(lines[5], "total\t2");
  EXPECT_EQ(lines[6], "Variables\t#Occurrences");
  std::vector<std::string> rows(lines.begin() + 7, lines.begin() + 11);
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"G1\t0", "a\t1", "b\t1", "c\t1"}));
  EXPECT_EQ(lines[11], "#Occurrences\t3");
  EXPECT_EQ(lines[12], "#Variables\t3");
}

TEST(VORTCompute, CurvesImportanceAndTimeLines) {
  SKIP_WITHOUT_DIAGRAMS();
  Folder folder;
  folder.Write("small.sbe", kSmallTree);
  RunResult run = folder.Host(
      "load model \"small.sbe\";\nbuild BDD top;\nverbose == true;\n"
      "compute probability top mission-time = [0, 1000, 2000] print-mean-unavailability = true;\n"
      "compute importance-measures top mission-time = 8760.0 mode = append;\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // One timing line per timed sub-command, processor seconds with two decimals.
  EXPECT_TRUE(std::regex_search(
      run.out, std::regex("compute probability\trunning-time\t[0-9]+\\.[0-9][0-9]\n")))
      << run.out;
  EXPECT_NE(run.out.find("compute importance-measures\trunning-time\t"), std::string::npos);
  const std::string text = folder.Read("results.txt");
  EXPECT_NE(text.find("time\tQ\tQavg\n0\t0.002\t0.002\n1000\t"), std::string::npos) << text;
  // c alone is a cutset: its RAW is 1 / P, its MIF 1 - P(G1).
  EXPECT_NE(text.find("variable\tPr\tMIF\tCIF\tDIF\tRAW\tRRW\n"), std::string::npos) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("\nc\t0\\.002\t0\\.99941[0-9]*\t"))) << text;
}

// Reports of the shared steps end the command before its result file is opened.
TEST(VORTCompute, ReportsLeaveTheResultFile) {
  SKIP_WITHOUT_DIAGRAMS();
  Folder folder;
  folder.Write("small.sbe", kSmallTree);
  struct Case {
    const char* command;
    const char* message;
  };
  const Case cases[] = {
      {"compute probability top mission-time = range(0, 10, 0);",
       "ERROR code: 11304 file: s.vs line: 3\n"
       "The value of option mission-time must be a floating point number.\n---\n\n"},
      {"compute probability top output = \"missing/r.txt\";",
       "ERROR code: 10003 file: s.vs line: 3\nUnable to open file missing/r.txt (No such file or directory)\n---\n\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.command);
    folder.Write("results.txt", "kept\n");
    RunResult run =
        folder.Host(std::string("load model \"small.sbe\";\nbuild BDD top;\n") + k.command + "\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, k.message);
    EXPECT_EQ(folder.Read("results.txt"), "kept\n");
  }
}

// A small random fault tree in Open-PSA, its elements named with the prefix: gates of and, or
// and atleast (2 of 3) over basic events and the gates below them (each gate holds the next
// one, others are shared at random), events of probability 0.01 to 0.3; only the events used
// are defined, so that every element is reached from the top, prefix "g0".
std::string RandomTree(std::mt19937& random, const std::string& prefix) {
  const int n = std::uniform_int_distribution<int>(5, 8)(random);
  const int gates = 4;
  std::vector<bool> usedEvents(n, false);
  std::ostringstream xml;
  xml << "<define-fault-tree name=\"" << prefix << "\">\n";
  for (int g = 0; g < gates; ++g) {
    const char* kinds[] = {"and", "or", "atleast"};
    const std::string op = kinds[std::uniform_int_distribution<int>(0, 2)(random)];
    std::vector<int> chosen;  // events 0..n-1, gates n + i
    if (g + 1 < gates) chosen.push_back(n + g + 1);
    const int k = op == "atleast" ? 3 : std::uniform_int_distribution<int>(2, 3)(random);
    while (static_cast<int>(chosen.size()) < k) {
      const int choice = std::uniform_int_distribution<int>(0, n + gates - 1)(random);
      if (choice >= n && choice <= n + g) continue;
      bool seen = false;
      for (int c : chosen) seen = seen || c == choice;
      if (!seen) chosen.push_back(choice);
    }
    xml << "<define-gate name=\"" << prefix << "g" << g << "\"><" << op
        << (op == "atleast" ? " min=\"2\"" : "") << ">";
    for (int c : chosen) {
      if (c < n) {
        usedEvents[c] = true;
        xml << "<basic-event name=\"" << prefix << "e" << c << "\"/>";
      } else {
        xml << "<gate name=\"" << prefix << "g" << c - n << "\"/>";
      }
    }
    xml << "</" << op << "></define-gate>\n";
  }
  std::uniform_real_distribution<double> p(0.01, 0.3);
  for (int i = 0; i < n; ++i) {
    const double value = p(random);
    if (!usedEvents[i]) continue;
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    xml << "<define-basic-event name=\"" << prefix << "e" << i << "\"><float value=\"" << text
        << "\"/></define-basic-event>\n";
  }
  xml << "</define-fault-tree>\n";
  return xml.str();
}

bool SameToSixDigits(double a, double b) {
  return std::fabs(a - b) <= 5e-6 * std::max(std::fabs(a), std::fabs(b)) + 1e-300;
}

// A basic event defined without any expression takes the probability 0 that the target-model
// build gives it, and the first computation that relies on it names it in a warning: the run
// still succeeds; a later computation says nothing more.
TEST(VORTCompute, ABasicEventWithoutProbabilityIsNamed) {
  SKIP_WITHOUT_DIAGRAMS();
  Folder folder;
  folder.Copy(fs::path(OVT_TEST_DATA_DIR) / "vort" / "basic_event_without_probability.xml");
  RunResult run = folder.Host(
      "load model \"basic_event_without_probability.xml\" format = open-psa;\n"
      "build BDD top;\ncompute probability top output = \"p.txt\";\n"
      "compute importance-measures top output = \"i.txt\";\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "WARNING code: 10036\nBasic event e is not defined (no probability: taken as 0)\n"
            "---\n\n");
  EXPECT_NE(folder.Read("p.txt").find("\n0\t0.1\n"), std::string::npos) << folder.Read("p.txt");
}

// scram's BDD probability and its MIF, CIF, RAW and RRW match vort's on generated trees, all
// in one file so that each program runs once.
TEST(VORTCompute, ScramAgreesOnProbabilityAndImportance) {
  if (std::system("command -v scram > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "scram is not installed: probabilities and importance are not compared with it";
  SKIP_WITHOUT_DIAGRAMS();
  std::mt19937 random(20261217);
  const int trees = 6;
  std::string xml = "<?xml version=\"1.0\"?>\n<opsa-mef>\n";
  std::string script = "load model \"t.xml\" format = open-psa;\n";
  for (int t = 0; t < trees; ++t) {
    const std::string prefix = "t" + std::to_string(t);
    xml += RandomTree(random, prefix);
    script += "build BDD " + prefix + "g0;\ncompute probability " + prefix +
              "g0 mission-time = 0.0 output = \"" + prefix + "p.txt\";\n" +
              "compute importance-measures " + prefix + "g0 mission-time = 0.0 output = \"" +
              prefix + "i.txt\" print-probability = false " +
              "print-diagnostic-importance-factor = false;\n";
  }
  xml += "</opsa-mef>\n";
  Folder folder;
  folder.Write("t.xml", xml);
  RunResult scram = folder.Shell("scram --bdd --probability true --importance true t.xml");
  ASSERT_EQ(scram.status, 0) << scram.err << xml;
  RunResult run = folder.Host(script);
  ASSERT_EQ(run.status, 0) << run.err << xml;
  for (int t = 0; t < trees; ++t) {
    const std::string top = "t" + std::to_string(t) + "g0";
    SCOPED_TRACE(top);
    const std::vector<std::string> lines = Lines(folder.Read("t" + std::to_string(t) + "p.txt"));
    ASSERT_EQ(lines.size(), 5u);
    const double vortP = std::atof(lines[4].substr(lines[4].find('\t') + 1).c_str());
    std::smatch match;
    ASSERT_TRUE(std::regex_search(
        scram.out, match,
        std::regex("<sum-of-products name=\"" + top + "\"[^>]* probability=\"([^\"]+)\"")))
        << scram.out;
    EXPECT_TRUE(SameToSixDigits(vortP, std::atof(match[1].str().c_str())))
        << "vort " << vortP << " scram " << match[1];
    // vort's rows: name, MIF, CIF, RAW, RRW.
    std::map<std::string, std::vector<double>> vortRows;
    for (const std::string& line : Lines(folder.Read("t" + std::to_string(t) + "i.txt"))) {
      std::istringstream cells(line);
      std::string name;
      std::vector<double> values;
      std::getline(cells, name, '\t');
      if (name.rfind("t", 0) != 0 || name == top) continue;
      for (std::string cell; std::getline(cells, cell, '\t');)
        values.push_back(std::atof(cell.c_str()));
      vortRows[name] = values;
    }
    ASSERT_TRUE(std::regex_search(
        scram.out, match, std::regex("<importance name=\"" + top + "\"[^>]*>([^]*?)</importance>")))
        << scram.out;
    const std::string rows = match[1];
    const std::regex row(
        "<basic-event name=\"([^\"]+)\"[^>]* MIF=\"([^\"]+)\" CIF=\"([^\"]+)\" "
        "DIF=\"[^\"]+\" RAW=\"([^\"]+)\" RRW=\"([^\"]+)\"");
    int compared = 0;
    for (auto it = std::sregex_iterator(rows.begin(), rows.end(), row);
         it != std::sregex_iterator(); ++it) {
      const std::smatch& m = *it;
      SCOPED_TRACE(m[1].str());
      ASSERT_EQ(vortRows.count(m[1]), 1u);
      const std::vector<double>& v = vortRows[m[1]];
      ASSERT_EQ(v.size(), 4u);
      for (int k = 0; k < 4; ++k) {
        // With the event false the top cannot happen: vort's RRW is then 0 by its rule, where
        // scram divides by a rounding residue.
        if (k == 3 && v[3] == 0.0) continue;
        EXPECT_TRUE(SameToSixDigits(v[k], std::atof(m[k + 2].str().c_str())))
            << "measure " << k << " vort " << v[k] << " scram " << m[k + 2];
      }
      ++compared;
    }
    EXPECT_GT(compared, 0) << rows;
  }
}

// Each product of a listing as its events sorted and joined by blanks.
using CutsetList = std::set<std::string>;

std::string JoinSorted(std::set<std::string> events) {
  std::string joined;
  for (const std::string& event : events) joined += (joined.empty() ? "" : " ") + event;
  return joined;
}

// vort's rows: rank, probability, contribution, then the events.
CutsetList VortCutsets(const std::string& listing) {
  CutsetList cutsets;
  const std::regex row("^[0-9]+\t[^\t]+\t[^\t]+\t(.*)$");
  for (const std::string& line : Lines(listing)) {
    std::smatch match;
    if (!std::regex_match(line, match, row)) continue;
    std::istringstream words(match[1].str());
    std::set<std::string> events;
    for (std::string word; words >> word;) events.insert(word);
    cutsets.insert(JoinSorted(events));
  }
  return cutsets;
}

// scram's products of the sum of products of the top.
CutsetList ScramCutsets(const std::string& report, const std::string& top) {
  CutsetList cutsets;
  std::smatch block;
  if (!std::regex_search(report, block,
                         std::regex("<sum-of-products name=\"" + top +
                                    "\"[^>]*>([^]*?)</sum-of-products>")))
    return cutsets;
  const std::string products = block[1];
  const std::regex product("<product[^>]*>([^]*?)</product>");
  const std::regex event("<basic-event name=\"([^\"]+)\"");
  for (auto p = std::sregex_iterator(products.begin(), products.end(), product);
       p != std::sregex_iterator(); ++p) {
    const std::string body = (*p)[1];
    std::set<std::string> events;
    for (auto e = std::sregex_iterator(body.begin(), body.end(), event);
         e != std::sregex_iterator(); ++e)
      events.insert((*e)[1]);
    cutsets.insert(JoinSorted(events));
  }
  return cutsets;
}

// scram's minimal cutsets (ZBDD, no order limit that matters) are vort's, tree by tree.
TEST(VORTCutsets, ScramListsTheSameMinimalCutsets) {
  if (std::system("command -v scram > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "scram is not installed: minimal cutsets are not compared with it";
  SKIP_WITHOUT_DIAGRAMS();
  std::mt19937 random(20261218);
  const int trees = 8;
  std::string xml = "<?xml version=\"1.0\"?>\n<opsa-mef>\n";
  std::string script = "load model \"t.xml\" format = open-psa;\n";
  for (int t = 0; t < trees; ++t) {
    const std::string top = "t" + std::to_string(t) + "g0";
    xml += RandomTree(random, "t" + std::to_string(t));
    script += "build BDD " + top + ";\nbuild ZBDD-from-BDD " + top +
              ";\nprint minimal-cutsets " + top + " output = \"" + top + ".txt\";\n";
  }
  xml += "</opsa-mef>\n";
  Folder folder;
  folder.Write("t.xml", xml);
  RunResult scram = folder.Shell("scram --zbdd -l 10000 t.xml");
  ASSERT_EQ(scram.status, 0) << scram.err << xml;
  RunResult run = folder.Host(script);
  ASSERT_EQ(run.status, 0) << run.err << xml;
  for (int t = 0; t < trees; ++t) {
    const std::string top = "t" + std::to_string(t) + "g0";
    SCOPED_TRACE(top);
    const CutsetList expected = ScramCutsets(scram.out, top);
    EXPECT_FALSE(expected.empty()) << scram.out;
    EXPECT_EQ(VortCutsets(folder.Read(top + ".txt")), expected) << folder.Read(top + ".txt");
  }
}

}  // namespace
