// Shared helpers of the engine tests: fixture loading, a text writer into memory, and small
// builders of variables, expressions and instructions for tests that need no model file.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gtscore/GTSAttribute.h"
#include "gtscore/GTSConstant.h"
#include "gtscore/GTSInstructionManager.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSTypedElement.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "gtscore/GTSXMLReader.h"
#include "gtscore/GTSXMLReaderErrorMessenger.h"
#include "utility/UTAVLTree.h"
#include "utility/UTIdentifier.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"
#include "utility/UTVariant.h"

namespace enginetest {

class StringWriter : public UTTextWriter {
public:
  void Write(char const& c) override { text.push_back(c); }
  void Write(UTString const& s) override { text.append(s.ToCString(), s.GetLength()); }
  std::string text;
};

inline std::string DataPath(char const* name) {
  return std::string(OVT_TEST_DATA_DIR) + "/gtsengine/" + name;
}

// The model read from a file, or null (the test then fails). Read as the programs that run the
// engine read it: an operator held by name, which has no value, refuses the model.
inline GTSModel* LoadModelFile(std::string const& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  StringWriter messages;
  GTSXMLReaderErrorMessenger messenger(messages);
  GTSXMLReader reader(messenger);
  reader.RefuseOperatorsHeldByName();
  GTSModel* model = nullptr;
  int code = reader.LoadGTSFile(*file, model);
  std::fclose(file);
  if (code != 0) {
    delete model;
    return nullptr;
  }
  return model;
}

// The model read from a fixture of tests/data/gtsengine, or null.
inline GTSModel* LoadModel(char const* name) { return LoadModelFile(DataPath(name)); }

struct ModelDeleter {
  void operator()(GTSModel* model) const { delete model; }
};
using ModelPtr = std::unique_ptr<GTSModel, ModelDeleter>;

// The indices held by a list of UTIdentifier, which are freed.
inline std::vector<int> TakeIndices(UTList& list) {
  std::vector<int> indices;
  for (UTListCell* cell = list.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    indices.push_back(static_cast<UTIdentifier*>(cell->GetItem())->GetId());
  }
  list.DeleteItems(UTIdentifier::Free);
  return indices;
}

inline GTSVariable* FindVariable(GTSAbstractModel& model, char const* name) {
  UTString key(name);
  return static_cast<GTSVariable*>(
      model.GetVariables()->LookForItem(GTSTypedElement::CompareToName, &key));
}

inline UTVariant Symbol(char const* name) { return UTVariant(UTString(name), 0); }

// Variables built in code: ids in creation order; defaults given by a "reset" attribute.
class VariableSet {
public:
  ~VariableSet() {
    for (GTSVariable* variable : m_Variables) delete variable;
  }
  GTSVariable* Add(char const* name, bool isState, UTVariant const* reset = nullptr) {
    UTAVLTree* attributes = new UTAVLTree(GTSAttribute::CompareByName);
    if (reset) attributes->InsertItem(new GTSAttribute(UTString("reset"), new GTSConstant(*reset)));
    GTSVariable* variable = new GTSVariable(UTString(name), 0, static_cast<int>(m_Variables.size()),
                                            attributes, isState, UTString(""));
    m_Variables.push_back(variable);
    return variable;
  }
  int Count() const { return static_cast<int>(m_Variables.size()); }
  // A tree by name of every variable (not owning them).
  UTAVLTree* Tree() const {
    UTAVLTree* tree = new UTAVLTree(GTSTypedElement::CompareByName);
    for (GTSVariable* variable : m_Variables) tree->InsertItem(variable);
    return tree;
  }

private:
  std::vector<GTSVariable*> m_Variables;
};

inline GTSExpression* Const(UTVariant const& value) { return new GTSConstant(value); }
inline GTSExpression* Ref(GTSVariable* variable) { return new GTSVariableReference(*variable); }

inline GTSExpression* Op(int id, std::vector<GTSExpression*> arguments) {
  UTList* list = new UTList();
  for (GTSExpression* argument : arguments) list->InsertItemLast(argument);
  return new GTSOperator(UTVariant(id), list, true);
}

inline GTSInstruction* Assign(GTSInstructionManager& manager, GTSVariable* target,
                              GTSExpression* value) {
  return manager.CreateAssignment(new GTSVariableReference(*target), value);
}

inline UTList* ListOf(std::vector<GTSInstruction*> items) {
  UTList* list = new UTList();
  for (GTSInstruction* item : items) list->InsertItemLast(item);
  return list;
}

}  // namespace enginetest
