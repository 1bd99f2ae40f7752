// Shared helpers of the treegen tests: fixture loading, a text writer into memory, and the
// exploration of a model or part as the compilation routes do it.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "gtscore/GTSAbstractModel.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSXMLReader.h"
#include "gtscore/GTSXMLReaderErrorMessenger.h"
#include "gtsengine/GTSInterpretedMachine.h"
#include "treegen/TREEGENReachGraph.h"
#include "treegen/TREEGENReachGraphBuilder.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"

namespace treegentest {

class StringWriter : public UTTextWriter {
public:
  void Write(char const& c) override { text.push_back(c); }
  void Write(UTString const& s) override { text.append(s.ToCString(), s.GetLength()); }
  std::string text;
};

inline std::string DataPath(char const* name) {
  return std::string(OVT_TEST_DATA_DIR) + "/treegen/" + name;
}

struct ModelDeleter {
  void operator()(GTSModel* model) const { delete model; }
};
using ModelPtr = std::unique_ptr<GTSModel, ModelDeleter>;

// The model read from an open GTS XML stream, which it closes; null when reading fails.
inline ModelPtr LoadModelFrom(std::FILE* file) {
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

// The model read from a fixture of tests/data/treegen, or null (the test then fails).
inline ModelPtr LoadModel(char const* name) {
  return LoadModelFrom(std::fopen(DataPath(name).c_str(), "rb"));
}

// The model read from GTS XML text (tests that generate their models), or null.
inline ModelPtr LoadModelText(std::string const& text) {
  return LoadModelFrom(fmemopen(const_cast<char*>(text.data()), text.size(), "rb"));
}

// Explores the model from its initial state; null when the machine or the search fails.
inline std::unique_ptr<TREEGENReachGraph> Explore(GTSAbstractModel& model, int* code = nullptr) {
  GTSInterpretedMachine* machine = nullptr;
  int result = GTSInterpretedMachine::Create(&model, machine, false);
  TREEGENReachGraph* graph = nullptr;
  if (machine) {
    result = 0;
    machine->Initialize();
    TREEGENReachGraphBuilder builder;
    result = builder.BuildReachGraph(*machine, graph);
  }
  delete machine;
  if (code) *code = result;
  return std::unique_ptr<TREEGENReachGraph>(graph);
}

}  // namespace treegentest
