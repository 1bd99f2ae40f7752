// montec_config_fuzz: feeds random mutations of the configuration fixtures to montec's
// configuration reader over a model with an observer of every kind, and walks what it read,
// in-process, for a given number of seconds; meant to run under the sanitizers. The XML
// reader's own messages (standard error) are dropped.
// Usage: montec_config_fuzz [seconds] [seed]; sanitizer reports need ASAN_OPTIONS=log_path=...
// since standard error is dropped.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/FuzzText.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSXMLReader.h"
#include "gtscore/GTSXMLReaderErrorMessenger.h"
#include "montec/MONTECMessenger.h"
#include "montec/MONTEConfiguration.h"
#include "montec/MONTEIndicator.h"
#include "montec/MONTEObserver.h"
#include "utility/UTFileStream.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"

namespace {

// Loads one model, then until the time is up picks a random configuration fixture, mutates it,
// writes it to a temporary file, reads it back with LoadConfiguration against that model and walks
// the result. The model serves every run, while a configuration lives for one run and is deleted
// before the next is read. This writer keeps nothing but a running character count, so messages
// are still produced in full but go nowhere; main prints the count for the configuration messages
// at the end.
class CountingWriter : public UTTextWriter {
public:
  void Write(char const&) override { ++characters; }
  void Write(UTString const& text) override { characters += text.GetLength(); }
  long characters = 0;
};

// Fragments that mutations splice in: the configuration's own words and XML punctuation.
const char* const kWords[] = {
    "<", ">", "/>", "</", "\"", "=", "<!--", "-->", "&amp;", "\n", "<calculation observer=\"lost\">",
    "<calculation observer-type=\"Event\">", "<calculation observer-type=\"Symbol\">",
    "</calculation>", "<indicator type=\"has-value\" value=\"true\">", "<indicator/>",
    "<indicator type=\"sequence\" name=\"s\" value=\"ON\"/>", "</indicator>", "<mean/>",
    "<standard-deviation/>", "<confidence-range level=\"nan\"/>",
    "<confidence-range level=\"1e308\"/>", "<distribution number-of-bins=\"99999999999\"/>",
    "<distribution shrink-factor=\"-2147483648\"/>", "<trace/>", "mission-time-only=\"yes\"",
    "value=\"\"", "value=\"inf\"", "%1", "\\\\", "\\n", "<?xml version=\"1.0\"?>", "<ov3ccp>",
    "</ov3ccp>"};

// Gives back a model that the caller must delete, or null when the fixture cannot be opened or the
// reader reports an error. The count in the local writer is dropped.
GTSModel* LoadModel() {
  FILE* file = std::fopen(MONTEC_FIXTURES "/observers.xml", "r");
  if (!file) return nullptr;
  CountingWriter writer;
  GTSXMLReaderErrorMessenger messenger(writer);
  GTSXMLReader reader(messenger);
  GTSModel* model = nullptr;
  int result = reader.LoadGTSFile(*file, model);
  std::fclose(file);
  if (result != 0) {
    // After an error the pointer may be set or still null; delete accepts both.
    delete model;
    return nullptr;
  }
  return model;
}

// Everything the generator would read of a configuration.
long Walk(MONTEConfiguration& configuration) {
  // The sum exists to make every getter run. An indicator with a type text of 6 characters, 2
  // confidences, a quantiles value of 3 and a need for an initial value adds 6 + 2 + 3 + 1 = 12.
  long total = 0;
  UTList observers;
  configuration.GetObservers().CollectItems(observers);
  for (UTListCell* cell = observers.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    MONTEObserver* observer = static_cast<MONTEObserver*>(cell->GetItem());
    UTList indicators;
    observer->GetIndicators().CollectItems(indicators);
    for (UTListCell* item = indicators.GetNthCell(1); item; item = item->GetNextCell()) {
      MONTEIndicator* indicator = static_cast<MONTEIndicator*>(item->GetItem());
      // The string belongs to this loop, which deletes it once its length is added.
      UTString* type = indicator->GetCPPType();
      total += type->GetLength() + indicator->GetConfidences().GetItemNumber() +
               indicator->GetQuantiles() + (indicator->NeedAValueAtInit() ? 1 : 0);
      delete type;
    }
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  std::mt19937_64 random(seed);
  std::vector<std::string> seeds;
  // Directory order is unspecified, so a random seed picks the same fixtures again only where the
  // listing order is the same.
  for (const auto& entry : std::filesystem::directory_iterator(MONTEC_FIXTURES "/config")) {
    seeds.push_back(fuzztext::ReadFile(entry.path().string()));
  }
  GTSModel* model = LoadModel();
  // The modulo by seeds.size() in the loop needs at least one fixture. The test also has to come
  // before standard error is redirected, or its message would be lost.
  if (seeds.empty() || !model) {
    std::fprintf(stderr, "fixtures not found\n");
    return 1;
  }
  std::string input = std::filesystem::temp_directory_path().string() + "/montec_fuzz_config.xml";
  auto stop = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long runs = 0;
  long loaded = 0;
  CountingWriter messages;
  MONTECMessenger::SetUp(messages);
  std::FILE* quiet = std::freopen("/dev/null", "w", stderr);
  while (std::chrono::steady_clock::now() < stop) {
    std::string text = fuzztext::Mutate(seeds[random() % seeds.size()], random, kWords);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before fopen reads it.
    std::ofstream(input, std::ios::binary) << text;
    FILE* file = std::fopen(input.c_str(), "r");
    if (!file) continue;
    UTFileStream stream(true, file);
    MONTEConfiguration* configuration = nullptr;
    int result = MONTEConfiguration::LoadConfiguration(configuration, model, stream);
    std::fclose(file);
    if (result == 0) ++loaded;
    // The pointer is tested apart from the result, so a configuration left behind by a failed read
    // is walked and deleted too.
    if (configuration) Walk(*configuration);
    delete configuration;
    ++runs;
  }
  MONTECMessenger::TearDown();
  delete model;
  std::filesystem::remove(input);
  std::printf("%ld runs, %ld configurations read without error, %ld message bytes\n",
               runs, loaded, messages.characters);
  // The status tells whether standard error could be redirected; configurations that were refused
  // do not change it.
  return quiet ? 0 : 1;
}
