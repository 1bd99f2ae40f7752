// OV3CASTMemoryProcessor: name recording and shape checks over the syntax tree before the model
// is built. The walks recurse along the tree, whose depth the parser bounds.
#include "ov3c/frontend/OV3CASTMemoryProcessor.h"

#include "ov3c/frontend/OV3CDataMemory.h"
#include "ov3c/frontend/OV3CGrammarManager.h"
#include "ov3c/frontend/OV3CMessenger.h"
#include "ov3c/frontend/UTASTFactory.h"
#include "ov3c/frontend/UTASTNode.h"
#include "utility/UTAVLTree.h"
#include "utility/UTString.h"

namespace {

// Walks the syntax tree twice from ProcessAST, going down through blocks and classes to their
// clauses. The first pass records the names of variables and parameters in the shared data memory;
// the second also checks the shape of transitions and assertions. m_FirstPass tells the methods
// which pass is running. Results 0, 3 and 5 let a walk go on, while any other stops it and is
// handed up unchanged to the caller of ProcessAST.
bool IsGood(int result) { return result == 0 || result == 3 || result == 5; }

// Callback for LookForItem: both pointers are cast to UTString, so it fits only trees whose items
// are UTString pointers.
int CompareStringToKey(void* item, void* key) {
  return static_cast<UTString*>(item)->Compare(*static_cast<UTString*>(key));
}

bool IsName(UTASTNode* node) { return node->GetCode() == 85 || node->GetCode() == 90; }

}  // namespace

// The data memory is borrowed from the grammar manager and stays null when there is no manager.
// ProcessAST tests for that, while the methods below use the pointer untested, so a walk has to
// start there.
OV3CASTMemoryProcessor::OV3CASTMemoryProcessor()
    : m_DataMemory(OV3CGrammarManager::Get() ? OV3CGrammarManager::Get()->GetDataMemory()
                                             : nullptr),
      m_FirstPass(true) {}

OV3CASTMemoryProcessor::~OV3CASTMemoryProcessor() {}

// Without a root the result is 5, which counts as good; without a data memory it is 1. The second
// pass starts only after a good first one, so a malformed declaration in a late block is found
// before a malformed transition in an early one. Setting m_FirstPass again lets the same object
// process another tree.
int OV3CASTMemoryProcessor::ProcessAST(UTASTFactory& factory) {
  UTASTNode* root = factory.GetRootNode();
  if (!root) return 5;
  if (!m_DataMemory) return 1;
  m_FirstPass = true;
  int result = ProcessASTModel(root);
  if (!IsGood(result)) return result;
  m_FirstPass = false;
  return ProcessASTModel(root);
}

// A good result is that of the last child processed, since each one overwrites the result before
// it. Children with other codes are skipped and leave it as it was.
int OV3CASTMemoryProcessor::ProcessASTModel(UTASTNode* node) {
  int result = 0;
  for (UTASTNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    switch (child->GetCode()) {
      case 6: result = ProcessASTBlock(child); break;
      case 7: result = ProcessASTClass(child); break;
      // These three kinds wait for the second pass and also need the flag, so a first pass records
      // no names from records.
      case 3:
      case 4:
      case 5:
        // The model builder sets the Symbol-variable flag after this pre-pass has run.
        if (m_FirstPass || !m_DataMemory->GetHasSymbolVariable()) continue;
        if (child->GetCode() == 3) result = ProcessASTRecord(child);
        else if (child->GetCode() == 4) result = ProcessASTFunction(child);
        else result = ProcessASTOperator(child);
        break;
      default: continue;
    }
    if (!IsGood(result)) return result;
  }
  return result;
}

// Nested blocks come back here through ProcessASTElementsClauses, so names at all depths land in
// the same trees.
int OV3CASTMemoryProcessor::ProcessASTBlock(UTASTNode* node) {
  int result = 0;
  for (UTASTNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetCode() != 12) continue;
    result = ProcessASTElementsClauses(child);
    if (!IsGood(result)) return result;
  }
  return result;
}

int OV3CASTMemoryProcessor::ProcessASTClass(UTASTNode* node) { return ProcessASTBlock(node); }

// Takes the declaration clauses under code 13, where blocks and classes take the element clauses
// under code 12.
int OV3CASTMemoryProcessor::ProcessASTRecord(UTASTNode* node) {
  int result = 0;
  for (UTASTNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetCode() != 13) continue;
    result = ProcessASTDeclarationClauses(child);
    if (!IsGood(result)) return result;
  }
  return result;
}

int OV3CASTMemoryProcessor::ProcessASTElementsClauses(UTASTNode* node) {
  int result = 0;
  for (UTASTNode* clause = node->GetFirstChild(); clause; clause = clause->GetNextSibling()) {
    switch (clause->GetCode()) {
      case 6: result = ProcessASTBlock(clause); break;
      case 14:
      case 15: result = ProcessASTVariable(clause); break;
      case 16: result = ProcessASTParameter(clause); break;
      // Transitions and assertions are left to the second pass, when the declarations of all
      // blocks and classes have been recorded. Variables and parameters are visited in both
      // passes.
      case 26:
        if (m_FirstPass) continue;
        result = ProcessASTTransitionDeclarationList(clause);
        break;
      case 34:
        if (m_FirstPass) continue;
        result = ProcessASTAssertionClause(clause);
        break;
      default: continue;
    }
    if (!IsGood(result)) return result;
  }
  return result;
}

// Has no case for transitions or assertions: such a clause would be skipped without an error.
int OV3CASTMemoryProcessor::ProcessASTDeclarationClauses(UTASTNode* node) {
  int result = 0;
  for (UTASTNode* clause = node->GetFirstChild(); clause; clause = clause->GetNextSibling()) {
    switch (clause->GetCode()) {
      case 6: result = ProcessASTBlock(clause); break;
      case 14:
      case 15: result = ProcessASTVariable(clause); break;
      case 16: result = ProcessASTParameter(clause); break;
      default: continue;
    }
    if (!IsGood(result)) return result;
  }
  return result;
}

// Returns 1 for a node without text. The tree is handed the node's own text pointer; no copy is
// made here.
int OV3CASTMemoryProcessor::RecordName(void* tree, UTASTNode* name) {
  UTAVLTree* names = static_cast<UTAVLTree*>(tree);
  UTString* text = name->GetText();
  if (!text) return 1;
  // The second pass meets the names of blocks and classes again, so it looks before it inserts;
  // names from records can be new then. The first pass inserts without looking.
  if (m_FirstPass || !names->LookForItem(CompareStringToKey, text)) names->InsertItem(text);
  return 0;
}

// The first child is the type and decides whether names are recorded. Codes 48 to 51 are accepted
// as they are, 52 is a named type that must be a known domain, and anything else gives 1. So 49
// goes straight on to the names, while 47 fails.
int OV3CASTMemoryProcessor::ProcessASTVariable(UTASTNode* node) {
  UTASTNode* type = node->GetFirstChild();
  if (!type) return 1;
  int code = type->GetCode();
  if (code == 52) {
    UTASTNode* typeName = type->GetFirstChild();
    UTString* text = typeName ? typeName->GetText() : nullptr;
    // A class, record or block type, or an undeclared one, records nothing.
    if (!text || !m_DataMemory->GetDomainNames()->LookForItem(CompareStringToKey, text))
      return 0;
  } else if (code < 48 || code > 51) {
    return 1;
  }
  int result = 0;
  // The name lists are the siblings with code 84; others after the type are passed over.
  for (UTASTNode* child = type->GetNextSibling(); child; child = child->GetNextSibling()) {
    if (child->GetCode() != 84) continue;
    result = CollectIdentifierList(child);
    if (!IsGood(result)) return result;
  }
  return result;
}

// One item that is not a name fails the whole list, but the names before it stay recorded.
int OV3CASTMemoryProcessor::CollectIdentifierList(UTASTNode* node) {
  for (UTASTNode* name = node->GetFirstChild(); name; name = name->GetNextSibling()) {
    if (!IsName(name)) return 1;
    int result = RecordName(m_DataMemory->GetVariableNames(), name);
    if (!IsGood(result)) return result;
  }
  return 0;
}

// Expects a type with the name right after it. Unlike a variable, a parameter of a named type (52)
// is recorded without looking the type up among the domains.
int OV3CASTMemoryProcessor::ProcessASTParameter(UTASTNode* node) {
  UTASTNode* type = node->GetFirstChild();
  if (!type || type->GetCode() < 48 || type->GetCode() > 52) return 1;
  UTASTNode* name = type->GetNextSibling();
  if (!name || !IsName(name)) return 1;
  return RecordName(m_DataMemory->GetParameterNames(), name);
}

// The first instruction list found ends the search; a function without one passes with 0.
int OV3CASTMemoryProcessor::ProcessASTFunction(UTASTNode* node) {
  for (UTASTNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetCode() == 35) return ProcessASTInstructionList(child);
  }
  return 0;
}

// Steps over the type and the name to reach the expression. With children type, name, 10,
// expression, the node with code 10 is skipped as well; if nothing follows, the result is 1.
int OV3CASTMemoryProcessor::ProcessASTOperator(UTASTNode* node) {
  UTASTNode* type = node->GetFirstChild();
  UTASTNode* name = type ? type->GetNextSibling() : nullptr;
  UTASTNode* next = name ? name->GetNextSibling() : nullptr;
  if (next && next->GetCode() == 10) next = next->GetNextSibling();
  if (!next) return 1;
  return ProcessASTExpression(next);
}

int OV3CASTMemoryProcessor::ProcessASTTransitionDeclarationList(UTASTNode* node) {
  int result = 0;
  for (UTASTNode* item = node->GetFirstChild(); item; item = item->GetNextSibling()) {
    if (item->GetCode() != 28) continue;
    result = ProcessASTLabelledTransition(item);
    if (!IsGood(result)) return result;
  }
  return result;
}

// Children other than code 29 are ignored, but inside a 29 anything other than code 30 is an
// error.
int OV3CASTMemoryProcessor::ProcessASTLabelledTransition(UTASTNode* node) {
  int result = 0;
  for (UTASTNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetCode() != 29) continue;
    for (UTASTNode* members = child->GetFirstChild(); members;
         members = members->GetNextSibling()) {
      if (members->GetCode() != 30) return 1;
      result = ProcessASTSynchronizedEvents(members);
      if (!IsGood(result)) return result;
    }
  }
  return result;
}

int OV3CASTMemoryProcessor::ProcessASTSynchronizedEvents(UTASTNode* node) {
  int result = 0;
  for (UTASTNode* member = node->GetFirstChild(); member; member = member->GetNextSibling()) {
    if (member->GetCode() != 33) continue;
    result = ProcessASTAtomicTransition(member);
    if (!IsGood(result)) return result;
  }
  return result;
}

// The guard is checked before the action is looked for, so a bad guard decides the result even
// when the action is missing too.
int OV3CASTMemoryProcessor::ProcessASTAtomicTransition(UTASTNode* node) {
  UTASTNode* guard = node->GetFirstChild();
  if (!guard) return 1;
  int result = ProcessASTExpression(guard);
  if (!IsGood(result)) return result;
  UTASTNode* action = guard->GetNextSibling();
  if (!action) return 1;
  return ProcessASTInstruction(action);
}

int OV3CASTMemoryProcessor::ProcessASTAssertionClause(UTASTNode* node) {
  UTASTNode* list = node->GetFirstChild();
  if (!list || list->GetCode() != 35) return 1;
  return ProcessASTInstructionList(list);
}

int OV3CASTMemoryProcessor::ProcessASTInstructionList(UTASTNode* node) {
  int result = 0;
  for (UTASTNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    result = ProcessASTInstruction(child);
    if (!IsGood(result)) return result;
  }
  return result;
}

// Codes without a case here pass with 0 and their children are not looked at.
int OV3CASTMemoryProcessor::ProcessASTInstruction(UTASTNode* node) {
  if (!node) return 1;
  switch (node->GetCode()) {
    case 36: return ProcessASTIfThenInstruction(node);
    case 37: return ProcessASTIfThenElseInstruction(node);
    case 38: return ProcessASTBlockInstruction(node);
    case 39: return ProcessASTSwitchInstruction(node);
    case 43: return ProcessASTFunctionCallInstruction(node);
    case 45: return ProcessASTAssignment(node);
    case 46: return ProcessASTBidirectionalAssignment(node);
    default: return 0;
  }
}

int OV3CASTMemoryProcessor::ProcessASTIfThenInstruction(UTASTNode* node) {
  UTASTNode* condition = node->GetFirstChild();
  if (!condition) return 1;
  int result = ProcessASTExpression(condition);
  if (!IsGood(result)) return result;
  UTASTNode* instruction = condition->GetNextSibling();
  if (!instruction) return 1;
  return ProcessASTInstruction(instruction);
}

// All three parts must be present before any of them is walked, so a missing else part is found
// first.
int OV3CASTMemoryProcessor::ProcessASTIfThenElseInstruction(UTASTNode* node) {
  UTASTNode* condition = node->GetFirstChild();
  UTASTNode* then = condition ? condition->GetNextSibling() : nullptr;
  UTASTNode* otherwise = then ? then->GetNextSibling() : nullptr;
  if (!otherwise) return 1;
  int result = ProcessASTExpression(condition);
  if (!IsGood(result)) return result;
  result = ProcessASTInstruction(then);
  if (!IsGood(result)) return result;
  return ProcessASTInstruction(otherwise);
}

int OV3CASTMemoryProcessor::ProcessASTBlockInstruction(UTASTNode* node) {
  UTASTNode* list = node->GetFirstChild();
  if (!list || list->GetCode() != 35) return 1;
  return ProcessASTInstructionList(list);
}

// Without a messenger nothing is printed, but the callers still return 1, so the failure is not
// lost.
void OV3CASTMemoryProcessor::ReportSwitchWithoutCase(UTASTNode* node, const char* text) {
  OV3CMessenger* messenger = OV3CMessenger::Get();
  if (!messenger) return;
  UTString* file = node->GetFileDeclaration();
  messenger->ReportGenericError(text, file ? *file : UTString(), node->GetLineDeclaration());
}

int OV3CASTMemoryProcessor::ProcessASTSwitchInstruction(UTASTNode* node) {
  UTASTNode* cases = node->GetFirstChild();
  if (!cases) return 1;
  // Without any case the default would be taken for the case list; say what is wrong and where.
  if (cases->GetCode() != 40) {
    ReportSwitchWithoutCase(node, "switch instruction without any case.\n");
    return 1;
  }
  int result = 0;
  for (UTASTNode* item = cases->GetFirstChild(); item; item = item->GetNextSibling()) {
    result = ProcessASTSwitchCaseInstruction(item);
    if (!IsGood(result)) return result;
  }
  // The default is required: it is the sibling after the case list, and a switch without one gives
  // 1.
  UTASTNode* otherwise = cases->GetNextSibling();
  if (!otherwise) return 1;
  return ProcessASTSwitchDefaultInstruction(otherwise);
}

// A case has the layout of an if-then, a condition followed by an instruction, so the same check
// serves both.
int OV3CASTMemoryProcessor::ProcessASTSwitchCaseInstruction(UTASTNode* node) {
  return ProcessASTIfThenInstruction(node);
}

int OV3CASTMemoryProcessor::ProcessASTSwitchDefaultInstruction(UTASTNode* node) {
  UTASTNode* instruction = node->GetFirstChild();
  if (!instruction) return 1;
  return ProcessASTInstruction(instruction);
}

// A call without an argument node passes with 0.
int OV3CASTMemoryProcessor::ProcessASTFunctionCallInstruction(UTASTNode* node) {
  int result = 0;
  for (UTASTNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetCode() != 44) continue;
    result = ProcessASTFunctionCallArguments(child);
    if (!IsGood(result)) return result;
  }
  return result;
}

int OV3CASTMemoryProcessor::ProcessASTFunctionCallArguments(UTASTNode* node) {
  int result = 0;
  for (UTASTNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    result = ProcessASTExpression(child);
    if (!IsGood(result)) return result;
  }
  return result;
}

// Both sides are walked as expressions, the target first, so a target name without text fails
// before the value is examined.
int OV3CASTMemoryProcessor::ProcessASTAssignment(UTASTNode* node) {
  UTASTNode* target = node->GetFirstChild();
  UTASTNode* value = target ? target->GetNextSibling() : nullptr;
  if (!value) return 1;
  int result = ProcessASTExpression(target);
  if (!IsGood(result)) return result;
  return ProcessASTExpression(value);
}

int OV3CASTMemoryProcessor::ProcessASTBidirectionalAssignment(UTASTNode* node) {
  return ProcessASTAssignment(node);
}

// Works by ranges of codes and goes down to the names. For a 64 with two children, an 85 with text
// and a 61 without a child, the 85 gives 0, the 61 calls this method with null and gets 1, and the
// whole expression fails with 1. Codes not listed count as leaves and pass.
int OV3CASTMemoryProcessor::ProcessASTExpression(UTASTNode* node) {
  if (!node) return 1;
  int code = node->GetCode();
  if (code == 57 || (code >= 62 && code <= 75) || code == 77) {
    int result = 0;
    for (UTASTNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
      result = ProcessASTExpression(child);
      if (!IsGood(result)) return result;
    }
    return result;
  }
  // For these codes the first child is required and is the only one checked.
  if (code == 60 || code == 61 || code == 76) return ProcessASTExpression(node->GetFirstChild());
  if (code == 58) return ProcessASTSwitchExpression(node);
  if (code == 85 || code == 90) return node->GetText() ? 0 : 1;
  return 0;
}

int OV3CASTMemoryProcessor::ProcessASTSwitchExpression(UTASTNode* node) {
  UTASTNode* cases = node->GetFirstChild();
  if (cases && cases->GetCode() != 59) {
    ReportSwitchWithoutCase(node, "switch expression without any case.\n");
    return 1;
  }
  // An empty switch node gets no message but ends here with 1. Past this test cases is not null,
  // which the loop below relies on.
  UTASTNode* otherwise = cases ? cases->GetNextSibling() : nullptr;
  if (!otherwise) return 1;
  int result = ProcessASTExpression(otherwise);
  if (!IsGood(result)) return result;
  // The default has been walked first and the cases follow from last to first: for cases c1, c2
  // and default d the order is d, c2, c1. As the walk stops at the first failure, this order
  // decides which faulty inner switch is reported.
  for (UTASTNode* item = cases->GetLastChild(); item; item = item->GetPreviousSibling()) {
    for (UTASTNode* child = item->GetFirstChild(); child; child = child->GetNextSibling()) {
      result = ProcessASTExpression(child);
      if (!IsGood(result)) return result;
    }
  }
  return result;
}
