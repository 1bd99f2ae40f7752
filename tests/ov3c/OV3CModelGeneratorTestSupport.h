// Test support for the model side of the front end: a whole Read step (parse, syntax-tree
// pre-pass, model building) over a source or fixture with the messages captured, and compact
// texts of built expressions and instructions.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "ov3c/frontend/OV3AttributeFactory.h"
#include "ov3c/frontend/OV3CASTMemoryProcessor.h"
#include "ov3c/frontend/OV3CMessenger.h"
#include "ov3c/frontend/OV3CModelGenerator.h"
#include "ov3c/frontend/OV3CurvePoint.h"
#include "ov3c/frontend/OV3Expression.h"
#include "ov3c/frontend/OV3ExpressionFactory.h"
#include "ov3c/frontend/OV3Instruction.h"
#include "ov3c/frontend/OV3InstructionFactory.h"
#include "ov3c/frontend/OV3Model.h"
#include "tests/ov3c/OV3CSyntaxTestSupport.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTVariant.h"

namespace ov3cmodeltest {

inline std::string ModelData(const std::string& name) {
  return std::string(OVT_TEST_DATA_DIR) + "/ov3c/model/" + name;
}

// The search resumes just past the inserted text, so a replacement that contains the searched text
// is not matched again: "a" to "aa" turns "aba" into "aabaa". The searched text must not be empty,
// because an empty match is found at every step and the loop would not end.
inline void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// One Read step: factories and messenger up, the file parsed and pre-passed, the builder run.
// Messages name the source by its base name.
class Read {
public:
  Read() {
    OV3InstructionFactory::SetUp();
    OV3ExpressionFactory::SetUp();
    OV3AttributeFactory::SetUp();
  }
  // The model goes first, while the factories set up by the constructor are still in place;
  // deleting it after their TearDown would destroy expressions and instructions with no factory
  // behind them. Deleting a null model is harmless when nothing was built.
  ~Read() {
    delete m_Model;
    OV3ExpressionFactory::TearDown();
    OV3InstructionFactory::TearDown();
    OV3AttributeFactory::TearDown();
  }
  // The object owns m_Model, so a copy would delete the same model a second time and run the
  // factories' TearDown twice.
  Read(const Read&) = delete;
  Read& operator=(const Read&) = delete;

  // Reads the file at path; base is the name messages show for it.
  int File(const std::string& path, const std::string& base, const char* main = "") {
    // Shared by all Read objects in the process, so each call logs to its own file: read1.log,
    // then read2.log.
    static int count = 0;
    std::string log = ov3ctest::TestFolder() + "/read" + std::to_string(++count) + ".log";
    OV3CMessenger::SetUp();
    OV3CMessenger::Get()->SetLogStream(log.c_str());
    m_ParseResult = m_FrontEnd.Parse({path});
    // Stays -1 when parsing or the pre-pass fails, so the generator's result is returned only if
    // it ran.
    int result = -1;
    if (m_ParseResult == 0) {
      OV3CASTMemoryProcessor processor;
      // Overwrites the parse result, so a nonzero ParseResult() can come from either stage, and
      // the builder runs only when both gave 0.
      m_ParseResult = processor.ProcessAST(*m_FrontEnd.Loader()->GetASTFactory());
    }
    if (m_ParseResult == 0) {
      OV3CModelGenerator generator;
      result = generator.GenerateOVModel(m_Model, UTString(main));
    }
    // The messenger stays up through all three stages and comes down before the log is read back,
    // so the text is taken only once logging has ended.
    OV3CMessenger::TearDown();
    m_Log = ov3ctest::ReadFile(log) + m_FrontEnd.Errors();
    // Expected texts can then name "m.ov" or a fixture without depending on the folder the tests
    // run in.
    ReplaceAll(m_Log, path, base);
    return result;
  }
  int Source(const std::string& text, const char* main = "") {
    return File(ov3ctest::WriteSource("m.ov", text), "m.ov", main);
  }
  int Fixture(const std::string& name, const char* main = "") {
    return File(ModelData(name), name, main);
  }

  // Is -1 until the first read, and 0 once both the parse and the pre-pass succeed.
  int ParseResult() const { return m_ParseResult; }
  const std::string& Log() const { return m_Log; }
  // The Read keeps ownership: callers must not delete the model or use it after the Read is gone.
  OV3Model* Model() const { return m_Model; }
  ov3ctest::FrontEnd& FrontEnd() { return m_FrontEnd; }

private:
  ov3ctest::FrontEnd m_FrontEnd;
  OV3Model* m_Model = nullptr;
  int m_ParseResult = -1;
  std::string m_Log;
};

// Declared ahead because ShowList and Show call each other to print nested expressions.
std::string Show(const OV3Expression* expression);

// Cells are numbered from 1. A null list gives "<no list>" while an empty one gives an empty text,
// so the two stay distinct in a test. The cast is unchecked: every item must be an OV3Expression.
inline std::string ShowList(UTList* list, const char* separator) {
  std::string text;
  if (!list) return "<no list>";
  for (UTListCell* cell = list->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    if (cell != list->GetNthCell(1)) text += separator;
    text += Show(static_cast<OV3Expression*>(cell->GetItem()));
  }
  return text;
}

// The prefix keeps constants with the same text apart, such as sym:a and str:a. Booleans carry no
// prefix, and a value of any other kind prints as nil.
inline std::string ShowValue(const UTVariant& value) {
  if (value.IsSymbol()) return std::string("sym:") + value.ToString().ToCString();
  if (value.IsString()) return std::string("str:") + value.ToString().ToCString();
  if (value.IsInt()) return "int:" + std::to_string(value.ToInteger());
  if (value.IsDouble())
    return "real:" + std::string(UTString::ToString(value.ToReal()).ToCString());
  if (value.IsBool()) return value.ToBoolean() ? "true" : "false";
  return "nil";
}

// ref:x element reference, par:p parameter reference, sym:/str:/int:/real: constants,
// gts-name(args) operators, call:name(args) named calls, curve[x:y ...].
inline std::string Show(const OV3Expression* expression) {
  if (!expression) return "null";
  switch (expression->GetType()) {
    case OV3Expression::OPERATOR:
      // Builtins share the OPERATOR type but are told apart by name, so they print like
      // call:f(ref:x,int:1).
      if (expression->GetOperatorIdentifier() == OV3Expression::BUILTIN)
        return std::string("call:") + expression->GetName().ToCString() + "(" +
               ShowList(expression->GetElements(), ",") + ")";
      return std::string(OV3Expression::OperatorNameToGTS(expression->GetOperatorIdentifier())
                             .ToCString()) +
             "(" + ShowList(expression->GetElements(), ",") + ")";
    case OV3Expression::CONSTANT: return ShowValue(expression->GetConstant());
    case OV3Expression::ELEMENT: return std::string("ref:") + expression->GetName().ToCString();
    case OV3Expression::PARAMETER: return std::string("par:") + expression->GetName().ToCString();
    case OV3Expression::CURVE: {
      std::string text = "curve[";
      UTList* points = expression->GetElements();
      for (UTListCell* cell = points ? points->GetNthCell(1) : nullptr; cell;
           cell = cell->GetNextCell()) {
        OV3CurvePoint* point = static_cast<OV3CurvePoint*>(cell->GetItem());
        // "curve[" is 6 characters long, so a longer text means a point is already there and a
        // space is due. A null point list prints "curve[]", just like an empty one.
        if (text.size() > 6) text += " ";
        text += std::string(UTString::ToString(point->GetFirstCoordinate()).ToCString()) + ":" +
                UTString::ToString(point->GetSecondCoordinate()).ToCString();
      }
      return text + "]";
    }
  }
  return "?";
}

// if(c,i) if-then, {i;i} block, name(args) call, a:=b, a:=:b, skip.
inline std::string Show(const OV3Instruction* instruction) {
  if (!instruction) return "null";
  switch (instruction->GetType()) {
    case OV3Instruction::IF_THEN:
      return "if(" + Show(instruction->GetCondition()) + "," +
             Show(instruction->GetThenInstruction()) + ")";
    case OV3Instruction::BLOCK: {
      std::string text = "{";
      UTList* block = instruction->GetBlockOfInstructions();
      for (UTListCell* cell = block ? block->GetNthCell(1) : nullptr; cell;
           cell = cell->GetNextCell()) {
        // Length 1 means only the brace is there, so the first instruction gets no semicolon:
        // {skip;skip}.
        if (text.size() > 1) text += ";";
        text += Show(static_cast<OV3Instruction*>(cell->GetItem()));
      }
      return text + "}";
    }
    case OV3Instruction::FUNCTION_CALL:
      // Unlike a named call inside an expression, a call instruction has no "call:" prefix.
      return std::string(instruction->GetFunctionName().ToCString()) + "(" +
             ShowList(instruction->GetFunctionArguments(), ",") + ")";
    case OV3Instruction::ASSIGNMENT:
      return Show(instruction->GetLeftHandSide()) + ":=" + Show(instruction->GetRightHandSide());
    case OV3Instruction::BIDIRECTIONAL:
      return Show(instruction->GetLeftHandSide()) + ":=:" + Show(instruction->GetRightHandSide());
    case OV3Instruction::SKIP: return "skip";
  }
  // Reached only for a type value that no case handles.
  return "?";
}

}  // namespace ov3cmodeltest
