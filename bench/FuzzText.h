// FuzzText: the reading and text mutation shared by the fuzz drivers of the programs that read
// XML inputs: each mutation inserts a word the reader knows, erases a run, flips a byte or cuts
// the text short, so that both well-formed and broken inputs reach the readers.
#pragma once

#include <cstddef>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace fuzztext {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One to six edits of the text; `words` are the tokens worth inserting.
template <std::size_t N>
std::string Mutate(std::string text, std::mt19937_64& random, const char* const (&words)[N]) {
  int edits = 1 + static_cast<int>(random() % 6);
  for (int i = 0; i < edits; ++i) {
    std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
    switch (random() % 4) {
      case 0:
        text.insert(at, words[random() % N]);
        break;
      case 1:
        if (!text.empty()) text.erase(at, 1 + random() % 16);
        break;
      case 2:
        if (at < text.size()) text[at] = static_cast<char>(random() % 256);
        break;
      default:
        text = text.substr(0, at);
        break;
    }
  }
  return text;
}

}  // namespace fuzztext
