// OV3CASTMemoryProcessor: the syntax-tree pre-pass run after a successful parse: the first pass
// records the parameter and variable names declared in blocks and classes, the second checks
// the shape of transitions and assertions. Every walk stops at the first result other than
// 0, 3 and 5 and returns it.
#pragma once

class OV3CDataMemory;
class UTASTFactory;
class UTASTNode;

class OV3CASTMemoryProcessor {
public:
  // Binds to the grammar manager's data memory, first pass pending.
  OV3CASTMemoryProcessor();
  ~OV3CASTMemoryProcessor();

  // 5 for a tree without root; otherwise the result of the first pass when it is not good,
  // else that of the second.
  int ProcessAST(UTASTFactory& factory);

  int ProcessASTModel(UTASTNode* node);
  int ProcessASTBlock(UTASTNode* node);
  int ProcessASTClass(UTASTNode* node);
  int ProcessASTRecord(UTASTNode* node);
  int ProcessASTElementsClauses(UTASTNode* node);
  int ProcessASTDeclarationClauses(UTASTNode* node);
  int ProcessASTVariable(UTASTNode* node);
  int CollectIdentifierList(UTASTNode* node);
  int ProcessASTParameter(UTASTNode* node);
  int ProcessASTFunction(UTASTNode* node);
  int ProcessASTOperator(UTASTNode* node);
  int ProcessASTTransitionDeclarationList(UTASTNode* node);
  int ProcessASTLabelledTransition(UTASTNode* node);
  int ProcessASTSynchronizedEvents(UTASTNode* node);
  int ProcessASTAtomicTransition(UTASTNode* node);
  int ProcessASTAssertionClause(UTASTNode* node);
  int ProcessASTInstructionList(UTASTNode* node);
  int ProcessASTInstruction(UTASTNode* node);
  int ProcessASTIfThenInstruction(UTASTNode* node);
  int ProcessASTIfThenElseInstruction(UTASTNode* node);
  int ProcessASTBlockInstruction(UTASTNode* node);
  // A switch without any case is reported at its location and gives 1.
  int ProcessASTSwitchInstruction(UTASTNode* node);
  int ProcessASTSwitchCaseInstruction(UTASTNode* node);
  int ProcessASTSwitchDefaultInstruction(UTASTNode* node);
  int ProcessASTFunctionCallInstruction(UTASTNode* node);
  int ProcessASTFunctionCallArguments(UTASTNode* node);
  int ProcessASTAssignment(UTASTNode* node);
  int ProcessASTBidirectionalAssignment(UTASTNode* node);
  int ProcessASTExpression(UTASTNode* node);
  int ProcessASTSwitchExpression(UTASTNode* node);

private:
  // Inserts the name's text: always in the first pass, only when absent in the second.
  int RecordName(void* tree, UTASTNode* name);
  void ReportSwitchWithoutCase(UTASTNode* node, const char* text);

  OV3CDataMemory* m_DataMemory;
  bool m_FirstPass;
};
