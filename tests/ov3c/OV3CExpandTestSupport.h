// Test support for the checker and the expansion steps: the factories, messenger and grammar
// manager of one test, builders of small Orvane models in memory and compact text forms of
// expressions and instructions to compare against.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "ov3c/frontend/OV3Attribute.h"
#include "ov3c/frontend/OV3AttributeFactory.h"
#include "ov3c/frontend/OV3Block.h"
#include "ov3c/frontend/OV3CDataMemory.h"
#include "ov3c/frontend/OV3CGrammarManager.h"
#include "ov3c/frontend/OV3CMessenger.h"
#include "ov3c/frontend/OV3Class.h"
#include "ov3c/frontend/OV3CloneElement.h"
#include "ov3c/frontend/OV3Domain.h"
#include "ov3c/frontend/OV3EmbeddedElement.h"
#include "ov3c/frontend/OV3Event.h"
#include "ov3c/frontend/OV3Expression.h"
#include "ov3c/frontend/OV3ExpressionFactory.h"
#include "ov3c/frontend/OV3ExtendedElement.h"
#include "ov3c/frontend/OV3Function.h"
#include "ov3c/frontend/OV3Instruction.h"
#include "ov3c/frontend/OV3InstructionFactory.h"
#include "ov3c/frontend/OV3Model.h"
#include "ov3c/frontend/OV3Observer.h"
#include "ov3c/frontend/OV3Operator.h"
#include "ov3c/frontend/OV3Parameter.h"
#include "ov3c/frontend/OV3Record.h"
#include "ov3c/frontend/OV3SynchronizedEvent.h"
#include "ov3c/frontend/OV3Transition.h"
#include "ov3c/frontend/OV3Variable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

namespace ov3cexpand {

// A file that cannot be opened yields an empty string rather than an error, so an absent log reads
// the same as a log without messages. Binary mode keeps line ends as stored, which matters to
// tests that compare whole messages.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string DataFile(const std::string& name) {
  return std::string(OVT_TEST_DATA_DIR) + "/ov3c/expand/" + name;
}

// Factories, grammar manager (for the data-memory flags) and a messenger writing to a log file
// of the test's own folder, for the life of one test.
class Environment {
public:
  // Must run inside a test body: current_test_info() is null outside a running test, and it is
  // dereferenced below. The suite and test names in the folder keep the logs of different tests
  // apart, and an already existing folder is accepted. The builders below go through Get() of the
  // factories, so a test declares its Environment before it builds or reads anything.
  Environment() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string folder = std::string(OVT_BINARY_DIR) + "/ov3c_expand_tests/" +
                         info->test_suite_name() + "." + info->name();
    std::filesystem::create_directories(folder);
    m_Log = folder + "/messages.log";
    OV3InstructionFactory::SetUp();
    OV3ExpressionFactory::SetUp();
    OV3AttributeFactory::SetUp();
    OV3CGrammarManager::SetUp();
    OV3CMessenger::SetUp();
    // The pointer refers to the member m_Log, which is set before this call and not changed
    // afterwards, so it stays valid for the life of the environment.
    OV3CMessenger::Get()->SetLogStream(m_Log.c_str());
  }
  // Takes down the process-wide instances, so the next test starts from new ones. Locals are
  // destroyed in reverse order of declaration: an object declared after the Environment, such as a
  // model holder, is still destroyed while the factories exist.
  ~Environment() {
    OV3CMessenger::TearDown();
    OV3CGrammarManager::TearDown();
    OV3ExpressionFactory::TearDown();
    OV3InstructionFactory::TearDown();
    OV3AttributeFactory::TearDown();
  }
  // A copy would run the destructor a second time and tear down the shared instances twice.
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

  // The reference points into the grammar manager and must not be used once the environment is
  // gone.
  OV3CDataMemory& Memory() { return *OV3CGrammarManager::Get()->GetDataMemory(); }
  // Everything the messenger wrote so far.
  std::string Messages() {
    // The log is read back through a separate stream, so text still buffered in the messenger has
    // to reach the file first. Each call reads from the start of the file: the result holds all
    // the messages so far, not just those since the last call.
    OV3CMessenger::Get()->Flush();
    return ReadFile(m_Log);
  }

private:
  std::string m_Log;
};

// One string built on first use and shared by the builders below, so elements made in memory carry
// the file name "m.ov". Being static, it outlives each test's Environment.
inline const UTString& File() {
  static const UTString file("m.ov");
  return file;
}

// Expressions.
inline OV3Expression* Ref(const char* name, int line = 1) {
  // The ELEMENT tag is what separates this from ParamRef, whose arguments are otherwise the same.
  // Text shows the difference: Ref("x") prints as x and ParamRef("x") as $x.
  return OV3ExpressionFactory::Get()->CreateExpression(File(), line, OV3Expression::ELEMENT,
                                                       UTString(name));
}
inline OV3Expression* ParamRef(const char* name, int line = 1) {
  return OV3ExpressionFactory::Get()->CreateExpression(File(), line, OV3Expression::PARAMETER,
                                                       UTString(name));
}
inline OV3Expression* Int(int value) {
  // The C++ type of the argument selects the UTVariant constructor, not its value: Int(1) passes
  // an int and Real(1) a double. This is why there is one builder for each type.
  return OV3ExpressionFactory::Get()->CreateExpression(File(), 1, UTVariant(value));
}
inline OV3Expression* Real(double value) {
  return OV3ExpressionFactory::Get()->CreateExpression(File(), 1, UTVariant(value));
}
inline OV3Expression* Bool(bool value) {
  return OV3ExpressionFactory::Get()->CreateExpression(File(), 1, UTVariant(value));
}
inline OV3Expression* Symbol(const char* name) {
  // Built with the same second argument as the entries of Domain. The two have to stay alike for a
  // symbol constant to match a domain value.
  return OV3ExpressionFactory::Get()->CreateExpression(File(), 1, UTVariant(UTString(name), 5));
}
// Keeps the order given; empty braces give an empty list, not null. Items travel as void*, so the
// compiler does not check them: readers such as Text cast them straight back to OV3Expression* or
// OV3Instruction*, and an item of another type would be misread.
inline UTList* List(std::initializer_list<void*> items) {
  UTList* list = new UTList();
  for (void* item : items) list->InsertItemLast(item);
  return list;
}
inline OV3Expression* Call(const char* name, std::initializer_list<void*> arguments,
                           int line = 1) {
  // Passing a name here, where Op passes an operator identifier, selects a different overload of
  // CreateExpression. Text mirrors the split by printing the name for BUILTIN and the GTS name for
  // other operators.
  return OV3ExpressionFactory::Get()->CreateExpression(File(), line, UTString(name),
                                                       List(arguments));
}
inline OV3Expression* Op(OV3Expression::OV3OperatorName op, std::initializer_list<void*> args) {
  return OV3ExpressionFactory::Get()->CreateExpression(File(), 1, op, List(args));
}

// Instructions.
inline OV3Instruction* Assign(OV3Expression* lhs, OV3Expression* rhs, int line = 1) {
  // The tag is needed because a BIDIRECTIONAL instruction also has a left and a right side.
  return OV3InstructionFactory::Get()->CreateInstruction(File(), line, OV3Instruction::ASSIGNMENT,
                                                         lhs, rhs);
}
inline OV3Instruction* IfThen(OV3Expression* condition, OV3Instruction* then) {
  return OV3InstructionFactory::Get()->CreateInstruction(File(), 1, condition, then);
}
inline OV3Instruction* Sequence(std::initializer_list<void*> instructions) {
  return OV3InstructionFactory::Get()->CreateInstruction(File(), 1, List(instructions));
}
inline OV3Instruction* FunctionCall(const char* name, std::initializer_list<void*> arguments,
                                    int line = 1) {
  return OV3InstructionFactory::Get()->CreateInstruction(File(), line, UTString(name),
                                                         List(arguments));
}

// Attributes and declarations.
inline OV3Attribute* Attr(const char* name, OV3Expression* value, int line = 1) {
  return OV3AttributeFactory::Get()->NewAttribute(File(), line, UTString(name), value, false);
}
// Items are ordered by name, so whatever goes into such a tree must be an OV3NamedElement and must
// keep its name while it is inside. Named searches with the matching comparison, CompareToName.
inline UTAVLTree* NameTree() { return new UTAVLTree(OV3NamedElement::CompareByName); }
inline UTAVLTree* Attrs(std::initializer_list<OV3Attribute*> attributes) {
  UTAVLTree* tree = NameTree();
  for (OV3Attribute* attribute : attributes) tree->InsertItem(attribute);
  return tree;
}
inline OV3Variable* Var(const char* name, OV3TypedElement::Type type,
                        std::initializer_list<OV3Attribute*> attributes, const char* typeName = "",
                        OV3Variable::Kind kind = OV3Variable::BASIC, int line = 1) {
  return new OV3Variable(File(), line, UTString(name), type, kind, Attrs(attributes),
                         UTString(typeName));
}
// An instance is a variable of type NAMED and kind CLASS whose type name is the class. The class
// name comes second here but after the attributes in Var.
inline OV3Variable* Instance(const char* name, const char* className,
                             std::initializer_list<OV3Attribute*> attributes = {}, int line = 1) {
  return Var(name, OV3TypedElement::NAMED, attributes, className, OV3Variable::CLASS, line);
}
inline OV3Event* Event(const char* name, std::initializer_list<OV3Attribute*> attributes,
                       int line = 1) {
  return new OV3Event(File(), line, UTString(name), Attrs(attributes));
}
inline OV3Parameter* Param(const char* name, OV3Expression* value,
                           OV3TypedElement::Type type = OV3TypedElement::REAL,
                           const char* typeName = "", int line = 1) {
  return new OV3Parameter(File(), line, UTString(name), type, value, UTString(typeName));
}
inline OV3Observer* Observer(const char* name, OV3Expression* value, int line = 1) {
  OV3TypedElement::Type type = OV3TypedElement::BOOLEAN;
  return new OV3Observer(File(), line, UTString(name), type, UTString(), value);
}
inline OV3SynchronizedEvent* Member(const char* event, bool mandatory = true) {
  return new OV3SynchronizedEvent(File(), 1, UTString(event), mandatory);
}
// Guarded form of a member: it carries its own guard and action instead of the name of an event,
// and is mandatory in every case.
inline OV3SynchronizedEvent* Member(OV3Expression* guard, OV3Instruction* action) {
  return new OV3SynchronizedEvent(File(), 1, guard, action, true);
}
inline OV3Transition* Transition(const char* label,
                                 std::initializer_list<OV3SynchronizedEvent*> members) {
  UTList* list = new UTList();
  for (OV3SynchronizedEvent* member : members) list->InsertItemLast(member);
  return new OV3Transition(File(), 1, UTString(label), list);
}
inline OV3TypedElement* Formal(const char* name) {
  OV3TypedElement::Type type = OV3TypedElement::REAL;
  return new OV3TypedElement(File(), 1, UTString(name), type);
}
// Formals and result are REAL, and the formals keep the order given: {"x", "y"} makes x the first
// argument and y the second. The body is a single expression, whereas Function takes a list of
// instructions.
inline OV3Operator* Operator(const char* name, std::initializer_list<const char*> formals,
                             OV3Expression* body) {
  UTList* arguments = new UTList();
  for (const char* formal : formals) arguments->InsertItemLast(Formal(formal));
  OV3TypedElement::Type type = OV3TypedElement::REAL;
  return new OV3Operator(File(), 1, UTString(name), type, UTString(), arguments, body);
}
inline OV3Function* Function(const char* name, std::initializer_list<const char*> formals,
                             std::initializer_list<void*> body) {
  UTList* arguments = new UTList();
  for (const char* formal : formals) arguments->InsertItemLast(Formal(formal));
  return new OV3Function(File(), 1, UTString(name), arguments, List(body));
}
inline OV3ExtendedElement* Extends(const char* name,
                                   std::initializer_list<OV3Attribute*> attributes = {},
                                   int line = 1) {
  return new OV3ExtendedElement(File(), line, UTString(name), Attrs(attributes), false);
}
inline OV3CloneElement* Clones(const char* path, const char* alias,
                               std::initializer_list<OV3Attribute*> changes = {}, int line = 1) {
  return new OV3CloneElement(File(), line, UTString(path), UTString(alias), Attrs(changes),
                             false);
}
inline OV3EmbeddedElement* Embeds(const char* path, const char* alias, int line = 1) {
  return new OV3EmbeddedElement(File(), line, UTString(path), UTString(alias), false);
}

// Each container is a new empty one, not null, so callers such as AddBlock can insert through the
// getters without a test. Trees and lists are told apart only by their position in the call: two
// of the same type put in the wrong order would still compile.
inline OV3Block* NewBlock(const char* name, int line = 1) {
  return new OV3Block(File(), line, UTString(name), NameTree(), NameTree(), NameTree(), NameTree(),
                      new UTList(), new UTList(), new UTList(), new UTList(), NameTree(),
                      new UTList(), new UTList());
}
// Takes the same containers as NewBlock in the same order, followed by three more lists.
inline OV3Class* NewClass(const char* name, int line = 1) {
  return new OV3Class(File(), line, UTString(name), NameTree(), NameTree(), NameTree(), NameTree(),
                      new UTList(), new UTList(), new UTList(), new UTList(), NameTree(),
                      new UTList(), new UTList(), new UTList(), new UTList(), new UTList());
}
// Sets both directions of the link: the tree insertion lets the parent find the child, and
// SetParent lets the child find the parent. Inserting alone leaves the second unset, since the
// tree is not told which node it belongs to. The child is returned so that calls can nest, as in
// AddBlock(AddBlock(main, NewBlock("a")), NewBlock("b")), which puts b inside a.
inline OV3Block* AddBlock(OV3StructuralNode* parent, OV3Block* child) {
  parent->GetDeclaredBlocks()->InsertItem(child);
  child->SetParent(parent);
  return child;
}

// A model with empty trees; the caller fills them through the getters.
inline OV3Model* NewModel(OV3StructuralNode* main) {
  // The main element is handed over separately and is not entered in any of the seven trees.
  return new OV3Model(NameTree(), NameTree(), NameTree(), NameTree(), NameTree(), NameTree(),
                      NameTree(), main);
}
inline OV3Domain* Domain(const char* name, std::initializer_list<const char*> symbols) {
  UTList* list = new UTList();
  for (const char* symbol : symbols) list->InsertItemLast(new UTVariant(UTString(symbol), 5));
  return new OV3Domain(File(), 1, UTString(name), list);
}

// T cannot be deduced and must be written out by the caller. The cast from the stored pointer is
// unchecked, so T has to be the real type of the elements in that tree.
template <class T>
T* Named(UTAVLTree* tree, const char* name) {
  UTString key(name);
  // A null tree gives a null result, so a getter's value can be passed in directly. The key is
  // needed only during the search and may be a local.
  return tree ? static_cast<T*>(tree->LookForItem(OV3NamedElement::CompareToName, &key)) : nullptr;
}

// Text forms: operators by their GTS name, named calls by their name, element references
// bare, parameter references after '$', constants by value ('symbol for symbols).
inline std::string Text(const OV3Expression* expression) {
  // A missing operand stays visible inside the enclosing text, as in "x := <null>", instead of
  // stopping the test with a crash.
  if (!expression) return "<null>";
  switch (expression->GetType()) {
    case OV3Expression::CONSTANT: {
      std::string value = expression->GetConstant().ToString().ToCString();
      // The quote keeps a symbol apart from an element reference of the same name: the constant
      // prints as 'ok, the reference as ok.
      return expression->GetConstant().IsSymbol() ? "'" + value : value;
    }
    case OV3Expression::ELEMENT:
      return expression->GetName().ToCString();
    case OV3Expression::PARAMETER:
      return std::string("$") + expression->GetName().ToCString();
    case OV3Expression::CURVE:
      // The contents of a curve are left out, so two different curves compare as equal text.
      return "curve";
    case OV3Expression::OPERATOR: {
      // The characters are copied into text within this statement, so it does not matter how long
      // the string returned by OperatorNameToGTS lives.
      std::string text = expression->GetOperatorIdentifier() == OV3Expression::BUILTIN
                             ? expression->GetName().ToCString()
                             : OV3Expression::OperatorNameToGTS(
                                   expression->GetOperatorIdentifier()).ToCString();
      text += "(";
      bool first = true;
      // Cells are counted from 1. A null list skips the loop and prints as empty brackets.
      for (UTListCell* cell = expression->GetElements() ? expression->GetElements()->GetNthCell(1)
                                                        : nullptr;
           cell; cell = cell->GetNextCell()) {
        if (!first) text += ", ";
        first = false;
        // The recursion brackets each operator fully, so the text shows the shape of the tree: a
        // sum of y and 1.0 gives "add(y, 1.0)", and an operand that is itself an operator appears
        // with its own brackets.
        text += Text(static_cast<OV3Expression*>(cell->GetItem()));
      }
      return text + ")";
    }
  }
  // Reached for an expression type that has no case above.
  return "?";
}

inline std::string Text(const OV3Instruction* instruction) {
  if (!instruction) return "<null>";
  switch (instruction->GetType()) {
    case OV3Instruction::SKIP:
      return "skip";
    case OV3Instruction::ASSIGNMENT:
      return Text(instruction->GetLeftHandSide()) + " := " + Text(instruction->GetRightHandSide());
    case OV3Instruction::BIDIRECTIONAL:
      return Text(instruction->GetLeftHandSide()) + " :=: " +
             Text(instruction->GetRightHandSide());
    case OV3Instruction::IF_THEN:
      return "if " + Text(instruction->GetCondition()) + " then " +
             Text(instruction->GetThenInstruction());
    case OV3Instruction::FUNCTION_CALL: {
      std::string text = std::string(instruction->GetFunctionName().ToCString()) + "(";
      bool first = true;
      for (UTListCell* cell = instruction->GetFunctionArguments()
                                  ? instruction->GetFunctionArguments()->GetNthCell(1)
                                  : nullptr;
           cell; cell = cell->GetNextCell()) {
        if (!first) text += ", ";
        first = false;
        // List items come back as void*, so the cast also selects the overload of Text: this one
        // for expressions, the one in the BLOCK case for instructions.
        text += Text(static_cast<OV3Expression*>(cell->GetItem()));
      }
      return text + ")";
    }
    case OV3Instruction::BLOCK: {
      std::string text = "{";
      bool first = true;
      for (UTListCell* cell = instruction->GetBlockOfInstructions()
                                  ? instruction->GetBlockOfInstructions()->GetNthCell(1)
                                  : nullptr;
           cell; cell = cell->GetNextCell()) {
        // The opening brace is followed by a space and later items by "; ", so two assignments
        // give "{ a := false; b := false }" and an empty block gives "{ }". A block of one
        // instruction still differs from that instruction alone.
        text += first ? " " : "; ";
        first = false;
        text += Text(static_cast<OV3Instruction*>(cell->GetItem()));
      }
      return text + " }";
    }
  }
  return "?";
}

// The names of a name tree, comma-separated, in order.
inline std::string Names(UTAVLTree* tree) {
  std::string text;
  if (!tree) return text;
  UTAVLTreeCursor cursor(*tree);
  // The cursor follows the order of the tree's comparison, not the order of insertion, so expected
  // texts list the names sorted.
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    if (!text.empty()) text += ",";
    text += static_cast<OV3NamedElement*>(cursor.GetItem())->GetName().ToCString();
  }
  return text;
}

}  // namespace ov3cexpand
