// Shared helpers of the montec tests: writers that collect into memory, a messenger and a
// renamer set up for one test, fixture loading, and builders of small expressions.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "gtscore/GTSAttribute.h"
#include "gtscore/GTSConstant.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSEventReference.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSObserverReference.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSParameterReference.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "gtscore/GTSXMLReader.h"
#include "gtscore/GTSXMLReaderErrorMessenger.h"
#include "montec/MONTECMessenger.h"
#include "montec/MONTEDataMemory.h"
#include "montec/MONTEObfuscation.h"
#include "utility/UTAVLTree.h"
#include "utility/UTFileStream.h"
#include "utility/UTList.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"
#include "utility/UTVariant.h"

namespace montectest {

// A stream writer that keeps what it is given (it never reaches its stream).
class StringStreamWriter : public UTStreamWriter {
public:
  StringStreamWriter() : UTStreamWriter(Sink()) {}
  void Write(char const& c) override { text.push_back(c); }
  void Write(UTString const& s) override { text.append(s.ToCString(), s.GetLength()); }
  std::string text;

private:
  static UTFileStream& Sink() {
    static UTFileStream sink(false, static_cast<FILE*>(nullptr));
    return sink;
  }
};

class StringWriter : public UTTextWriter {
public:
  void Write(char const& c) override { text.push_back(c); }
  void Write(UTString const& s) override { text.append(s.ToCString(), s.GetLength()); }
  std::string text;
};

// The messenger on a string for the life of the object.
class Messages {
public:
  Messages() { MONTECMessenger::SetUp(writer); }
  ~Messages() { MONTECMessenger::TearDown(); }
  std::string const& Text() const { return writer.text; }
  StringWriter writer;
};

// The renamer over a data memory for the life of the object.
class Renamer {
public:
  explicit Renamer(MONTEDataMemory& memory) { MONTEObfuscation::SetUp(memory); }
  ~Renamer() { MONTEObfuscation::TearDown(); }
  MONTEObfuscation& operator*() { return *MONTEObfuscation::Get(); }
  MONTEObfuscation* operator->() { return MONTEObfuscation::Get(); }
};

inline std::string DataPath(char const* name) {
  return std::string(OVT_TEST_DATA_DIR) + "/montec/" + name;
}

inline std::string Text(UTString const* s) { return s ? std::string(s->ToCString()) : "<null>"; }

// Reads an open GTS XML file; null on failure.
inline GTSModel* LoadFile(FILE* file) {
  if (!file) return nullptr;
  StringWriter writer;
  GTSXMLReaderErrorMessenger messenger(writer);
  GTSXMLReader reader(messenger);
  GTSModel* model = nullptr;
  int result = reader.LoadGTSFile(*file, model);
  std::fclose(file);
  if (result != 0 && result != 3 && result != 5) {
    delete model;
    return nullptr;
  }
  return model;
}

// Loads a fixture of tests/data/montec; null on failure.
inline GTSModel* Load(char const* name) { return LoadFile(std::fopen(DataPath(name).c_str(), "r")); }

// Loads a GTS XML text through a temporary file; null on failure.
inline GTSModel* LoadText(std::string const& xml) {
  FILE* file = std::tmpfile();
  if (!file) return nullptr;
  std::fputs(xml.c_str(), file);
  std::rewind(file);
  return LoadFile(file);
}

// Builders; operators and constants own what they are given, as the model does.
inline UTList* List(std::initializer_list<GTSExpression*> items) {
  UTList* list = new UTList();
  for (GTSExpression* item : items) list->InsertItemLast(item);
  return list;
}

inline GTSOperator* Op(int id, std::initializer_list<GTSExpression*> arguments) {
  return new GTSOperator(UTVariant(id), List(arguments), false);
}

inline GTSOperator* NamedOp(char const* name, std::initializer_list<GTSExpression*> arguments) {
  return new GTSOperator(UTVariant(UTString(name)), List(arguments), false);
}

inline GTSVariableReference* Ref(GTSVariable* variable) {
  return new GTSVariableReference(*variable);
}

inline GTSParameterReference* Ref(GTSParameter* parameter) {
  return new GTSParameterReference(*parameter);
}

inline GTSConstant* Int(int value) { return new GTSConstant(UTVariant(value)); }
inline GTSConstant* Real(double value) { return new GTSConstant(UTVariant(value)); }
inline GTSConstant* Bool(bool value) { return new GTSConstant(UTVariant(value)); }
inline GTSConstant* Symbol(char const* text) {
  return new GTSConstant(UTVariant(UTString(text), 0));
}
inline GTSConstant* String(char const* text) { return new GTSConstant(UTVariant(UTString(text))); }

// Variables and parameters recorded in a data memory, owned by the bench.
class Elements {
public:
  explicit Elements(MONTEDataMemory& memory) : m_Memory(memory) {}
  ~Elements() {
    for (GTSVariable* variable : m_Variables) delete variable;
    for (GTSParameter* parameter : m_Parameters) delete parameter;
    for (GTSEvent* event : m_Events) delete event;
  }
  // kind 0 state, 1 flow; GTS type 1 Boolean, 2 Integer, 3 Real, 5 Symbol.
  GTSVariable* Variable(char const* name, int kind, int gtsType) {
    GTSVariable* variable = new GTSVariable(UTString(name), gtsType,
                                            static_cast<int>(m_Variables.size()), nullptr,
                                            kind == 0, UTString());
    m_Variables.push_back(variable);
    m_Memory.insertVariable(UTString(name), kind, Code(gtsType));
    return variable;
  }
  GTSParameter* Parameter(char const* name, int gtsType, GTSExpression* expression = nullptr) {
    GTSParameter* parameter = new GTSParameter(UTString(name), gtsType, expression, UTString());
    m_Parameters.push_back(parameter);
    m_Memory.insertParameter(UTString(name), Code(gtsType));
    return parameter;
  }
  GTSEvent* Event(char const* name) {
    GTSEvent* event = new GTSEvent(UTString(name), static_cast<int>(m_Events.size()), nullptr);
    m_Events.push_back(event);
    return event;
  }

private:
  static int Code(int gtsType) { return gtsType == 5 || gtsType == 4 ? 3 : gtsType - 1; }

  MONTEDataMemory& m_Memory;
  std::vector<GTSVariable*> m_Variables;
  std::vector<GTSParameter*> m_Parameters;
  std::vector<GTSEvent*> m_Events;
};

}  // namespace montectest
