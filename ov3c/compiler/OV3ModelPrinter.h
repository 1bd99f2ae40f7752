// OV3ModelPrinter: writes an Orvane model, as built or as flattened, back as Orvane source text
// that the compiler reads again (ov3c --orvane and --flatten). Two blanks per nesting level.
#pragma once
#include "utility/UTIndenter.h"
#include "utility/UTString.h"

class OV3Attribute;
class OV3Block;
class OV3Class;
class OV3CloneElement;
class OV3Domain;
class OV3EmbeddedElement;
class OV3Event;
class OV3Expression;
class OV3ExtendedElement;
class OV3FlatModel;
class OV3FlatNode;
class OV3Function;
class OV3Instruction;
class OV3Model;
class OV3Observer;
class OV3Operator;
class OV3Parameter;
class OV3Record;
class OV3StructuralNode;
class OV3SynchronizedEvent;
class OV3Transition;
class OV3TypedElement;
class OV3Variable;
class UTAVLTree;
class UTList;
class UTStreamWriter;

// Every operation writes through the writer and never flushes it; null containers and null
// items print nothing.
class OV3ModelPrinter {
public:
  OV3ModelPrinter();
  ~OV3ModelPrinter() {}

  void PrintModel(UTStreamWriter& writer, OV3Model& model);
  void PrintFlatModel(UTStreamWriter& writer, OV3FlatModel& model);
  void PrintFlatNode(UTStreamWriter& writer, OV3FlatNode& node);

  void PrintBlocks(UTStreamWriter& writer, UTAVLTree& blocks);
  void PrintClasses(UTStreamWriter& writer, UTAVLTree& classes);
  void PrintRecords(UTStreamWriter& writer, UTAVLTree& records);
  void PrintFunctions(UTStreamWriter& writer, UTAVLTree& functions);
  void PrintOperators(UTStreamWriter& writer, UTAVLTree& operators);
  void PrintDomains(UTStreamWriter& writer, UTAVLTree& domains);
  void PrintVariables(UTStreamWriter& writer, UTAVLTree& variables);
  void PrintEvents(UTStreamWriter& writer, UTAVLTree& events);
  void PrintParameters(UTStreamWriter& writer, UTAVLTree& parameters);
  void PrintObservers(UTStreamWriter& writer, UTAVLTree& observers);
  void PrintExtends(UTStreamWriter& writer, UTList& extends);
  void PrintClones(UTStreamWriter& writer, UTList& clones);
  void PrintVirtualEmbeds(UTStreamWriter& writer, UTList& embeds);
  void PrintEmbeds(UTStreamWriter& writer, UTList& embeds);

  void PrintBlock(UTStreamWriter& writer, OV3StructuralNode& block);
  void PrintClass(UTStreamWriter& writer, OV3StructuralNode& aClass);
  void PrintRecord(UTStreamWriter& writer, OV3Record& record);
  void PrintFunction(UTStreamWriter& writer, OV3Function& function);
  void PrintOperator(UTStreamWriter& writer, OV3Operator& op);
  void PrintDomain(UTStreamWriter& writer, OV3Domain& domain);
  void PrintVariable(UTStreamWriter& writer, OV3Variable& variable);
  void PrintEvent(UTStreamWriter& writer, OV3Event& event);
  void PrintParameter(UTStreamWriter& writer, OV3Parameter& parameter);
  void PrintObserver(UTStreamWriter& writer, OV3Observer& observer);
  void PrintExtendedClass(UTStreamWriter& writer, OV3ExtendedElement& element);
  void PrintCloneElement(UTStreamWriter& writer, OV3CloneElement& element);
  void PrintEmbeddedElement(UTStreamWriter& writer, OV3EmbeddedElement& element);
  void PrintHiddenEvent(UTStreamWriter& writer, UTString& name);

  void PrintTransitions(UTStreamWriter& writer, UTList* transitions, UTList* hiddenEvents);
  void PrintTransition(UTStreamWriter& writer, OV3Transition& transition);
  void PrintSynchronizedEvent(UTStreamWriter& writer, OV3SynchronizedEvent& member);
  void PrintAssertion(UTStreamWriter& writer, UTList* instructions);
  void PrintAttributes(UTStreamWriter& writer, UTAVLTree* attributes);
  void PrintAttribute(UTStreamWriter& writer, OV3Attribute& attribute);
  // An instruction writes no line feed of its own.
  void PrintInstruction(UTStreamWriter& writer, OV3Instruction& instruction);
  void PrintExpression(UTStreamWriter& writer, OV3Expression& expression);
  void PrintType(UTStreamWriter& writer, OV3TypedElement& element);
  void PrintArgument(UTStreamWriter& writer, OV3TypedElement& element);

private:
  // The body of a block or class.
  void PrintStructuralBody(UTStreamWriter& writer, OV3StructuralNode& node);
  // An operand of the operator parent: prefix operators, conditionals and negative numbers are
  // put in parentheses where the grammar accepts them only parenthesised.
  void PrintOperand(UTStreamWriter& writer, OV3Expression* operand, int parent);
  void PrintTypedArguments(UTStreamWriter& writer, UTList* arguments);
  void Indent(UTStreamWriter& writer);

  UTIndenter m_Indenter;
  bool m_InTransitions;
  // The main element, kept out of the block and class trees when they hold it too.
  OV3StructuralNode* m_MainElement;
};
