// Shared helpers of the treegen writer tests: a text writer into memory, fixture loading,
// output paths in the build tree, and a small decision-diagram fixture over model events.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "gtscore/GTSEvent.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSXMLReader.h"
#include "gtscore/GTSXMLReaderErrorMessenger.h"
#include "treegen/kova/KOVAConstant.h"
#include "treegen/kova/KOVADomain.h"
#include "treegen/kova/KOVAFactory.h"
#include "treegen/kova/KOVANode.h"
#include "treegen/kova/KOVAVariable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"

namespace treegentest {

class StringWriter : public UTTextWriter {
public:
  void Write(char const& c) override { text.push_back(c); }
  // Appends by length, so a zero byte inside the string does not cut the text short.
  void Write(UTString const& s) override { text.append(s.ToCString(), s.GetLength()); }
  std::string text;
};

inline std::string DataPath(char const* name) {
  return std::string(OVT_TEST_DATA_DIR) + "/treegen/" + name;
}

inline std::string OutputPath(char const* name) {
  return std::string(OVT_BINARY_DIR) + "/tests/treegen/" + name;
}

// A file that cannot be opened gives an empty string, the same result as an empty file. Binary
// mode keeps line ends as they are on disk.
inline std::string ReadFile(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Returns null when the fixture cannot be opened or the reader gives a nonzero code; otherwise the
// caller owns the model. What the messenger writes goes to a local writer and is dropped on
// return.
inline GTSModel* Load(char const* name) {
  std::string path = DataPath(name);
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return nullptr;
  StringWriter writer;
  GTSXMLReaderErrorMessenger messenger(writer);
  GTSXMLReader reader(messenger);
  GTSModel* model = nullptr;
  int result = reader.LoadGTSFile(*file, model);
  std::fclose(file);
  if (result != 0) {
    // The model starts as null, so this delete is harmless when the reader stored nothing.
    delete model;
    return nullptr;
  }
  return model;
}

// A factory whose Boolean domain holds false and true, with one event variable per model event.
struct Diagrams {
  explicit Diagrams(UTAVLTree* events) {
    boolean = factory.NewDomain("Boolean");
    no = factory.NewConstant(false);
    yes = factory.NewConstant(true);
    boolean->InsertConstant(no);
    boolean->InsertConstant(yes);
    boolean->Terminate();
    this->events = events;
  }
  // The cast relies on the tree holding GTSEvent items. The search compares them with a UTString
  // key, hence the local copy of the name.
  KOVAVariable* Event(char const* name) {
    UTString key(name);
    GTSEvent* event = static_cast<GTSEvent*>(events->LookForItem(GTSEvent::CompareToName, &key));
    return factory.NewEventVariable(event, name, boolean);
  }
  // With no then son the node stands for the single literal x = value. Passing another literal
  // chains them: Literal(x, true, Literal(y, false)) holds the one product x = true and y = false.
  KOVANode* Literal(KOVAVariable* x, bool value, KOVANode* then = nullptr) {
    return factory.NewNode(x, value ? yes : no, then ? then : factory.GetEmptyProductLeaf(),
                           factory.GetEmptySetLeaf());
  }
  KOVAFactory factory;
  KOVADomain* boolean;
  KOVAConstant* no;
  KOVAConstant* yes;
  // Borrowed: the struct never frees it, so the tree must outlive the calls to Event.
  UTAVLTree* events;
};

}  // namespace treegentest
