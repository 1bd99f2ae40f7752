// Shared helpers of the pathgen tests: fixture paths, model loading, scratch folders, the
// messenger captured in a file, and the sequences held by a trie.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "gtscore/GTSModel.h"
#include "gtscore/GTSXMLReader.h"
#include "gtscore/GTSXMLReaderErrorMessenger.h"
#include "pathgen/GTSSequenceNode.h"
#include "pathgen/GTSSequenceNodeFactory.h"
#include "pathgen/PATHGENMessenger.h"
#include "utility/UTIdentifier.h"
#include "utility/UTList.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"

namespace pathgentest {

using Sequences = std::vector<std::vector<int>>;

class StringWriter : public UTTextWriter {
public:
  void Write(char const& c) override { text.push_back(c); }
  void Write(UTString const& s) override { text.append(s.ToCString(), s.GetLength()); }
  std::string text;
};

inline std::string DataPath(std::string const& name) {
  return std::string(OVT_TEST_DATA_DIR) + "/pathgen/" + name;
}

inline std::string ReadFile(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(std::string const& path, std::string const& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A folder of its own for the running test, emptied first.
inline std::string Scratch() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string folder = std::string(OVT_BINARY_DIR) + "/pathgen_unit/" +
                       info->test_suite_name() + "." + info->name();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

struct ModelDeleter {
  void operator()(GTSModel* model) const { delete model; }
};
using ModelPtr = std::unique_ptr<GTSModel, ModelDeleter>;

inline ModelPtr LoadModel(std::string const& name) {
  std::FILE* file = std::fopen(DataPath(name).c_str(), "rb");
  if (!file) return nullptr;
  StringWriter messages;
  GTSXMLReaderErrorMessenger messenger(messages);
  GTSXMLReader reader(messenger);
  GTSModel* model = nullptr;
  int code = reader.LoadGTSFile(*file, model);
  std::fclose(file);
  if (code != 0) {
    delete model;
    return nullptr;
  }
  return ModelPtr(model);
}

// The messenger writes into a file of the scratch folder for the life of the object; Text()
// ends it and gives what was written.
class CapturedMessenger {
public:
  explicit CapturedMessenger(std::string const& folder) : path(folder + "/messages.txt") {
    PATHGENMessenger::TearDown();
    PATHGENMessenger::SetUp(UTString(path.c_str()));
  }
  ~CapturedMessenger() { PATHGENMessenger::TearDown(); }
  std::string Text() {
    PATHGENMessenger::TearDown();
    return ReadFile(path);
  }
  std::string path;
};

// A new list of UTIdentifier for the indices; free it with UTList::DeleteWithItems.
inline UTList* IndexList(std::vector<int> const& indices) {
  UTList* list = new UTList();
  for (int index : indices) list->InsertItemLast(new UTIdentifier(index));
  return list;
}

inline void Insert(GTSSequenceNodeFactory& trie, std::vector<int> const& indices) {
  UTList* list = IndexList(indices);
  trie.InsertSequence(*list);
  list->DeleteWithItems(UTIdentifier::Free);
}

// The sequences of the trie in trie order (an iterative walk, as the printer's).
inline Sequences SequencesOf(GTSSequenceNodeFactory& trie) {
  Sequences result;
  std::vector<int> path;
  std::vector<std::pair<GTSSequenceNode*, size_t>> stack{{trie.GetRootNode(), 0}};
  while (!stack.empty()) {
    auto [node, length] = stack.back();
    stack.pop_back();
    if (!node || trie.IsEmptySequenceSet(*node)) continue;
    path.resize(length);
    if (trie.IsEmptySequence(*node)) {
      result.push_back(path);
      continue;
    }
    stack.emplace_back(node->GetSiblingNode(), length);
    path.push_back(node->GetTransitionIndex());
    stack.emplace_back(node->GetSonNode(), length + 1);
  }
  return result;
}

}  // namespace pathgentest
