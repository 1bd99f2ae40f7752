// OV3CModelGenerator: the declaration half of the model builder: main element, top-level
// duplicates, blocks, classes, records, domains, functions, operators, variables, events,
// attributes and transitions. Expressions and instructions are in _Expressions.cpp.
#include "ov3c/frontend/OV3CModelGenerator.h"

#include "ov3c/frontend/OV3Attribute.h"
#include "ov3c/frontend/OV3AttributeFactory.h"
#include "ov3c/frontend/OV3Block.h"
#include "ov3c/frontend/OV3CDataMemory.h"
#include "ov3c/frontend/OV3CGrammarManager.h"
#include "ov3c/frontend/OV3CLoader.h"
#include "ov3c/frontend/OV3CMessenger.h"
#include "ov3c/frontend/OV3CModelGenerator_Nodes.h"
#include "ov3c/frontend/OV3Class.h"
#include "ov3c/frontend/OV3CloneElement.h"
#include "ov3c/frontend/OV3Domain.h"
#include "ov3c/frontend/OV3EmbeddedElement.h"
#include "ov3c/frontend/OV3Event.h"
#include "ov3c/frontend/OV3ExpressionFactory.h"
#include "ov3c/frontend/OV3ExtendedElement.h"
#include "ov3c/frontend/OV3Function.h"
#include "ov3c/frontend/OV3InstructionFactory.h"
#include "ov3c/frontend/OV3Model.h"
#include "ov3c/frontend/OV3Observer.h"
#include "ov3c/frontend/OV3Operator.h"
#include "ov3c/frontend/OV3Parameter.h"
#include "ov3c/frontend/OV3Record.h"
#include "ov3c/frontend/OV3SynchronizedEvent.h"
#include "ov3c/frontend/OV3Transition.h"
#include "ov3c/frontend/OV3Variable.h"
#include "ov3c/frontend/UTASTFactory.h"
#include "ov3c/frontend/UTASTNode.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTVariant.h"

using namespace ov3cgen;

namespace {

// The tree keys on the name inside the element, so an element must have its final name before it
// is inserted. Plain deletion of such a tree leaves its items alone; DeleteWithItems is the call
// that frees them too.
UTAVLTree* NewNameTree() { return new UTAVLTree(OV3NamedElement::CompareByName); }

// The name of a path_identifier or identifier node, or null.
const UTString* NameOf(UTASTNode* node) {
  // Both node kinds are accepted because some rules give a plain identifier where others give a
  // path. Callers that insist on a path check the node code themselves. The result points into the
  // syntax tree, so it must be copied to outlive it.
  if (!node || (node->GetCode() != PATH_IDENTIFIER && node->GetCode() != IDENTIFIER))
    return nullptr;
  return node->GetText();
}

// Looks an element up by a bare string. The comparison differs from the one that orders the tree,
// because here one side is a name and the other an element; both rank by name, so the search
// follows the same order. Returns null when nothing has that name.
OV3NamedElement* Held(UTAVLTree* tree, const UTString& name) {
  return static_cast<OV3NamedElement*>(
      tree->LookForItem(OV3NamedElement::CompareToName, const_cast<UTString*>(&name)));
}

// The tables of the data memory hold strings, not elements, hence the plain string comparison. A
// null table counts as one that knows no name.
bool InNameTable(UTAVLTree* table, const UTString& name) {
  return table && table->LookForItem(UTString::Compare, const_cast<UTString*>(&name)) != nullptr;
}

void Report(const char* text, const UTASTNode& node) {
  OV3CMessenger::Get()->ReportGenericError(text, FileOf(node), LineOf(node));
}

}  // namespace

// The containers of a block or class while its clauses are read.
struct OV3CModelGenerator::Clauses {
  // The initialisers allocate, and there is no destructor. Whoever creates a Clauses must
  // therefore do one of two things with its containers: hand them to a block or class, or call
  // Delete. Doing both would free them twice.
  UTAVLTree* variables = NewNameTree();
  UTAVLTree* events = NewNameTree();
  UTAVLTree* parameters = NewNameTree();
  UTAVLTree* observers = NewNameTree();
  UTList* transitions = new UTList();
  UTList* hiddenEvents = new UTList();
  UTList* assertion = new UTList();
  UTList* extendedClasses = new UTList();
  UTAVLTree* declaredBlocks = NewNameTree();
  UTList* clones = new UTList();
  UTList* embeds = new UTList();

  // Deletes every container with its items (the assertion without its instructions).
  void Delete() {
    variables->DeleteWithItems(OV3Variable::Free);
    events->DeleteWithItems(OV3Event::Free);
    parameters->DeleteWithItems(OV3Parameter::Free);
    observers->DeleteWithItems(OV3Observer::Free);
    transitions->DeleteWithItems(OV3Transition::Free);
    hiddenEvents->DeleteWithItems(UTString::Free);
    delete assertion;
    extendedClasses->DeleteWithItems(OV3ExtendedElement::Free);
    declaredBlocks->DeleteWithItems(OV3Block::Free);
    clones->DeleteWithItems(OV3CloneElement::Free);
    embeds->DeleteWithItems(OV3EmbeddedElement::Free);
  }
};

// An attribute context of 6 means that no attribute is being read; GenerateAttribute sets 0 to 5
// and puts 6 back. The data memory is null when there is no grammar manager, and the factories
// stay null until GenerateOVModel fetches them, so the other methods rely on that entry point
// having run its checks.
OV3CModelGenerator::OV3CModelGenerator()
    : m_LeftHandSideMode(false), m_SymbolMode(false), m_AttributeContext(6),
      m_DataMemory(OV3CGrammarManager::Get() ? OV3CGrammarManager::Get()->GetDataMemory()
                                             : nullptr),
      m_InstructionFactory(nullptr), m_ExpressionFactory(nullptr), m_AttributeFactory(nullptr),
      m_ErrorReported(false) {}

// Checks a requested main element against the names gathered in the data memory, before any
// element is built. An empty name means that none was requested and passes. The result is 0 to go
// on and 1 to refuse.
int OV3CModelGenerator::CheckMainElement(OV3CDataMemory* memory, const UTString& name) {
  if (name.IsEmpty()) return 0;
  // A name was requested but there is nothing to check it against, so it is refused without a
  // message.
  if (!memory || !memory->GetBlockNames() || !memory->GetClassNames()) return 1;
  // Blocks are looked up first, so a name borne by both a block and a class passes here without
  // the warning below.
  if (InNameTable(memory->GetBlockNames(), name)) return 0;
  if (InNameTable(memory->GetClassNames(), name)) {
    // A class is accepted as main element, but the user is warned when the source also has blocks,
    // since one of those may have been meant.
    if (!memory->GetBlockNames()->IsEmpty())
      OV3CMessenger::Get()->ReportWarningMainClassWithBlock(name, UTString(), -1);
    return 0;
  }
  UTString text("The declared main element \"");
  text.Append(name);
  text.Append("\" does not match a defined block or class.\n");
  OV3CMessenger::Get()->ReportGenericError(text.ToCString(), UTString(), -1);
  return 1;
}

// Refuses a delay whose builtin function is not a known distribution. The name must be exactly
// "delay": GenerateAttribute calls this for names that merely contain the word, and
// "delay_expectation" passes here unchecked.
int OV3CModelGenerator::CheckDelayFunctionName(OV3Attribute* attribute) {
  if (!attribute || !attribute->GetName().Equals(UTString("delay"))) return 0;
  OV3Expression* value = attribute->GetExpression();
  if (!value) return 1;
  // Builtin calls are the ones that can be judged by name. A constant, a parameter or a call of a
  // user's operator is let through.
  if (value->GetType() != OV3Expression::OPERATOR ||
      value->GetOperatorIdentifier() != OV3Expression::BUILTIN)
    return 0;
  static const char* const kDelays[] = {"Dirac", "Weibull", "exponential", "constant", "uniform"};
  for (const char* delay : kDelays)
    if (value->GetName().Equals(UTString(delay))) return 0;
  OV3CMessenger::Get()->ReportErrorUnknownDelay(value->GetName(), value->GetFileDeclaration(),
                                                value->GetLineDeclaration());
  return 1;
}

// Walks the children of the syntax root once, sorts what it builds into one tree per kind and
// keeps one block or class aside as the main element. On success the new model receives the trees
// and that element; on failure all of them are freed and the caller's model pointer is left as it
// was.
int OV3CModelGenerator::GenerateOVModel(OV3Model*& model, const UTString& mainElementName) {
  int r = CheckMainElement(m_DataMemory, mainElementName);
  if (!Goes(r)) return r;
  m_InstructionFactory = OV3InstructionFactory::Get();
  m_ExpressionFactory = OV3ExpressionFactory::Get();
  m_AttributeFactory = OV3AttributeFactory::Get();
  // These pointers are used without further tests by the methods below, so the check has to come
  // before the first node is read. It also covers the next statement: a data memory can only have
  // come from an existing grammar manager.
  if (!m_InstructionFactory || !m_ExpressionFactory || !m_AttributeFactory || !m_DataMemory)
    return 1;
  OV3CLoader* loader = OV3CGrammarManager::Get()->GetLoader();
  UTASTNode* root = loader && loader->GetASTFactory() ? loader->GetASTFactory()->GetRootNode()
                                                      : nullptr;
  if (!root) return 1;
  // Cleared for each run, because the final result depends on whether an error was reported during
  // this one.
  m_ErrorReported = false;

  UTAVLTree* parameters = NewNameTree();
  UTAVLTree* domains = NewNameTree();
  UTAVLTree* functions = NewNameTree();
  UTAVLTree* operators = NewNameTree();
  UTAVLTree* records = NewNameTree();
  UTAVLTree* classes = NewNameTree();
  UTAVLTree* blocks = NewNameTree();
  // The candidate is the main element so far. While it is held here it is in neither the block
  // tree nor the class tree, which matters for the duplicate check, for the clean-up and for the
  // hand-over to the model.
  OV3StructuralNode* candidate = nullptr;
  const bool named = !mainElementName.IsEmpty();
  // Result codes are combined with Worst and tested with Goes. 0 is success, 1 is a refusal that
  // ends the work, and 3 marks something reported that still lets building go on, such as a
  // repeated domain symbol.
  r = 0;

  for (UTASTNode* node = root->GetFirstChild(); node && Goes(r); node = node->GetNextSibling()) {
    int code = node->GetCode();
    // An include adds no element of its own to the model.
    if (code == INCLUDE_DECLARATION) continue;
    if (code == EXTERN_PARAMETER_DECLARATION) {
      r = Worst(r, GenerateParameter(*node, *parameters));
      continue;
    }
    if (code == RECORD_DECLARATION || code == FUNCTION_DECLARATION ||
        code == DOMAIN_DECLARATION || code == OPERATOR_DECLARATION) {
      UTASTNode* nameNode = node->GetFirstChild();
      // An operator declaration starts with its result type, so its name is the second child; the
      // three other kinds start with the name.
      if (code == OPERATOR_DECLARATION && nameNode) nameNode = nameNode->GetNextSibling();
      const UTString* name = NameOf(nameNode);
      if (!name) {
        r = 1;
        break;
      }
      UTAVLTree* tree = code == RECORD_DECLARATION     ? records
                        : code == FUNCTION_DECLARATION ? functions
                        : code == DOMAIN_DECLARATION   ? domains
                                                       : operators;
      // The search comes before the build, so a second declaration costs no work and leaves
      // nothing to free. Names clash within one kind: a record and a function may share a name,
      // because they live in different trees. The message gives both positions.
      if (OV3NamedElement* held = Held(tree, *name)) {
        OV3CMessenger* messenger = OV3CMessenger::Get();
        const UTString& file = FileOf(*node);
        int line = LineOf(*node);
        const UTString& heldFile = held->GetFileDeclaration();
        int heldLine = held->GetLineDeclaration();
        if (code == RECORD_DECLARATION)
          messenger->ReportErrorRecordDeclaredTwice(*name, file, line, heldFile, heldLine);
        else if (code == FUNCTION_DECLARATION)
          messenger->ReportErrorFunctionDeclaredTwice(*name, file, line, heldFile, heldLine);
        else if (code == DOMAIN_DECLARATION)
          messenger->ReportErrorDomainDeclaredTwice(*name, file, line, heldFile, heldLine);
        else
          messenger->ReportErrorOperatorDeclaredTwice(*name, file, line, heldFile, heldLine);
        r = 1;
        break;
      }
      // The builders set their output pointer as their last act, so it is still null after a
      // failure. The typed locals are needed because a reference to a derived pointer cannot bind
      // to the base pointer.
      int step = 0;
      OV3NamedElement* built = nullptr;
      if (code == RECORD_DECLARATION) {
        OV3Record* record = nullptr;
        step = GenerateOVRecord(*node, record);
        built = record;
      } else if (code == FUNCTION_DECLARATION) {
        OV3Function* function = nullptr;
        step = GenerateOVFunction(*node, function);
        built = function;
      } else if (code == DOMAIN_DECLARATION) {
        OV3Domain* domain = nullptr;
        step = GenerateOVDomain(*node, domain);
        built = domain;
      } else {
        OV3Operator* op = nullptr;
        step = GenerateOVOperator(*node, op);
        built = op;
      }
      // The overall result gathers all steps, while this step alone decides whether the element is
      // kept. A domain that returns 3 for a repeated symbol is still inserted.
      r = Worst(r, step);
      if (built && Goes(step))
        tree->InsertItem(built);
      else
        delete built;
      continue;
    }
    if (code == BLOCK_DECLARATION || code == CLASS_DECLARATION) {
      const bool isBlock = code == BLOCK_DECLARATION;
      const UTString* name = NameOf(node->GetFirstChild());
      if (!name) {
        r = 1;
        break;
      }
      UTAVLTree* tree = isBlock ? blocks : classes;
      // The tree alone is not enough: the candidate is held outside it, so a second declaration of
      // the current main element would go unnoticed without the extra comparison. The kinds are
      // compared as well, since a block and a class may share a name.
      OV3NamedElement* held = Held(tree, *name);
      if (!held && candidate && candidate->IsBlock() == isBlock &&
          candidate->GetName().Equals(*name))
        held = candidate;
      if (held) {
        const UTString& file = FileOf(*node);
        int line = LineOf(*node);
        if (isBlock)
          OV3CMessenger::Get()->ReportErrorBlockDeclaredTwice(
              *name, file, line, held->GetFileDeclaration(), held->GetLineDeclaration());
        else
          OV3CMessenger::Get()->ReportErrorClassDeclaredTwice(
              *name, file, line, held->GetFileDeclaration(), held->GetLineDeclaration());
        r = 1;
        break;
      }
      OV3StructuralNode* built = nullptr;
      int step;
      if (isBlock) {
        OV3Block* block = nullptr;
        step = GenerateOVBlock(*node, block);
        built = block;
      } else {
        OV3Class* aClass = nullptr;
        step = GenerateOVClass(*node, aClass);
        built = aClass;
      }
      r = Worst(r, step);
      // The loop is left at once, so a failed element never becomes the candidate and never
      // reaches a tree.
      if (!Goes(step)) {
        delete built;
        break;
      }
      // The candidate is the last top-level block, else the last class, unless the command
      // line names the main element: then the first declaration of that name.
      bool becomesCandidate;
      // Without a requested name, take class A, block B, class C, block D. A is taken first; B
      // replaces it, as a block beats a class; C goes to the class tree because a block is already
      // held; D replaces B. The main element is D, and A, B and C end in their trees.
      if (!named)
        becomesCandidate = !candidate || isBlock || !candidate->IsBlock();
      else
        becomesCandidate = !candidate && built->GetName().Equals(mainElementName);
      if (becomesCandidate) {
        // The displaced candidate goes to the tree of its own kind, which need not be that of the
        // new one. If it were not put back here, it would be lost from the model.
        if (candidate) (candidate->IsBlock() ? blocks : classes)->InsertItem(candidate);
        candidate = built;
      } else {
        tree->InsertItem(built);
      }
      continue;
    }
    // Any other kind of node at top level refuses the whole source; the loop condition then stops
    // the walk.
    r = 1;
  }

  // Reached when the source declares no top-level block or class, or none with the requested name.
  // The second can happen after CheckMainElement has passed, because that check consults name
  // tables while this loop sees top-level declarations.
  if (Goes(r) && !candidate) {
    if (named) {
      UTString text("Main element \"");
      text.Append(mainElementName);
      text.Append("\" cannot be found.\n\t(Sub-blocks are not yet taken into account for main "
                  "elements).\n");
      OV3CMessenger::Get()->ReportGenericError(text.ToCString(), UTString(), -1);
      r = 1;
    } else {
      // A source made only of, say, functions and domains still gives a model: its main element is
      // an unnamed empty block, placed at the first declaration, or at the root when there is
      // none.
      OV3Block* empty = nullptr;
      UTASTNode* first = root->GetFirstChild() ? root->GetFirstChild() : root;
      r = Worst(r, GenerateEmptyOVBlock(*first, empty));
      candidate = empty;
    }
  }
  // The candidate is deleted separately because it is in none of the trees. It may be null here,
  // which delete accepts.
  if (!Goes(r)) {
    parameters->DeleteWithItems(OV3Parameter::Free);
    domains->DeleteWithItems(OV3Domain::Free);
    functions->DeleteWithItems(OV3Function::Free);
    operators->DeleteWithItems(OV3Operator::Free);
    records->DeleteWithItems(OV3Record::Free);
    classes->DeleteWithItems(OV3Class::Free);
    blocks->DeleteWithItems(OV3Block::Free);
    delete candidate;
    return r;
  }
  // From here the model holds the trees and the main element, so nothing may be freed in this
  // method any more.
  model = new OV3Model(parameters, domains, functions, operators, records, classes, blocks,
                       candidate);
  // Warnings alone let the Read succeed; a 3 stays only when an error was reported.
  return (r == 3 && !m_ErrorReported) ? 0 : r;
}

// Runs after the enclosing block or class has been constructed: nested blocks are built while its
// clauses are read, when there is no parent object to point to yet. The list is a temporary view
// of the items, and cells are counted from 1.
void OV3CModelGenerator::SetParents(UTAVLTree& blocks, OV3StructuralNode* parent) {
  UTList items;
  blocks.CollectItems(items);
  for (UTListCell* cell = items.GetNthCell(1); cell; cell = cell->GetNextCell())
    static_cast<OV3Block*>(cell->GetItem())->SetParent(parent);
}

int OV3CModelGenerator::GenerateEmptyOVBlock(UTASTNode& node, OV3Block*& block) {
  // A fresh Clauses already has all its containers, empty, and the block takes them as they are.
  // Nothing can fail, so the result is 0.
  Clauses c;
  block = new OV3Block(FileOf(node), LineOf(node), UTString(), c.variables, c.events,
                       c.parameters, c.observers, c.transitions, c.hiddenEvents, c.assertion,
                       c.extendedClasses, c.declaredBlocks, c.clones, c.embeds);
  return 0;
}

// block_declaration / class_declaration: path_identifier element_clause_list*
int OV3CModelGenerator::GenerateStructuralClauses(UTASTNode& node, bool isClass, Clauses& c) {
  // Shared by blocks and classes: fills the containers of c and leaves it to the caller to hand
  // them over or delete them. Success guarantees that the first child is a path identifier with
  // text, which both callers then dereference without a test.
  if (!node.GetFirstChild()) return 1;
  int r = 0;
  for (UTASTNode* list = node.GetFirstChild(); list; list = list->GetNextSibling()) {
    if (list == node.GetFirstChild()) {
      if (list->GetCode() != PATH_IDENTIFIER || !list->GetText()) return 1;
      continue;
    }
    if (list->GetCode() != ELEMENT_CLAUSE_LIST) return 1;
    for (UTASTNode* clause = list->GetFirstChild(); clause; clause = clause->GetNextSibling()) {
      // Each clause starts as refused, and a case must set its own result to be accepted. The
      // virtual cases, embeds in a class and unknown kinds rely on this: they set nothing, so
      // reading stops after their message, if they have one.
      int step = 1;
      switch (clause->GetCode()) {
        case BLOCK_DECLARATION: {
          OV3Block* block = nullptr;
          step = GenerateOVBlock(*clause, block);
          // A nested block is stored here without a parent; the caller links it through SetParents
          // once the outer element exists.
          if (block) c.declaredBlocks->InsertItem(block);
          break;
        }
        case VARIABLE_DECLARATION:
        case STATE_DECLARATION: step = GenerateVariable(*clause, *c.variables); break;
        case PARAMETER_DECLARATION: step = GenerateParameter(*clause, *c.parameters); break;
        case EVENT_DECLARATION: step = GenerateEvent(*clause, *c.events); break;
        case OBSERVER_QUANTITY: step = GenerateObserverQuantity(*clause, *c.observers); break;
        case EXTENDS_CLASSICAL: {
          OV3ExtendedElement* extended = nullptr;
          step = GenerateExtendedClass(*clause, extended);
          if (extended) c.extendedClasses->InsertItemLast(extended);
          break;
        }
        case EMBEDS_CLASSICAL:
          // GenerateOVClass depends on this refusal, since it throws the embeds list away without
          // looking at its items.
          if (!isClass) {
            step = GenerateEmbeddedElement(*clause, *c.embeds);
          } else {
            Report("Embeds cannot be declared in a class.\n", *clause);
          }
          break;
        case CLONES_CLASSICAL: step = GenerateCloneElement(*clause, *c.clones); break;
        case TRANSITION_DECLARATION_LIST:
          // One transition section feeds two containers, because it may mix labelled transitions
          // with hide declarations.
          step = GenerateTransitions(*clause, *c.transitions, *c.hiddenEvents);
          break;
        case ASSERTION_CLAUSE: step = GenerateAssertion(*clause, *c.assertion); break;
        // Virtual declarations are refused everywhere; a block, which cannot be extended, is
        // told that they have no meaning there.
        case EXTENDS_VIRTUAL:
          Report(isClass ? "Virtual extends are not yet taken into account.\n"
                         : "Virtual extends cannot be declared in a block.\n",
                 *clause);
          break;
        case EMBEDS_VIRTUAL:
          Report(isClass ? "Virtual embeds are not yet taken into account.\n"
                         : "Virtual embeds cannot be declared in a block.\n",
                 *clause);
          break;
        case CLONES_VIRTUAL:
          Report(isClass ? "Virtual clones are not yet taken into account.\n"
                         : "Virtual clones cannot be declared in a block.\n",
                 *clause);
          break;
        case VARIABLE_VIRTUAL:
          Report(isClass ? "Virtual variables are not yet taken into account.\n"
                         : "Virtual variables cannot be declared in a block.\n",
                 *clause);
          break;
        default: break;
      }
      r = Worst(r, step);
      // Stops at the first refused clause, while a 3 lets the next one be read. What was stored so
      // far stays in c and is freed by the caller.
      if (!Goes(r)) return r;
    }
  }
  return r;
}

int OV3CModelGenerator::GenerateOVBlock(UTASTNode& node, OV3Block*& block) {
  // These containers pass to the block on success and are deleted here otherwise. On failure the
  // output pointer is not touched, so a caller that started with null can test it or delete it.
  Clauses c;
  int r = GenerateStructuralClauses(node, false, c);
  if (!Goes(r)) {
    c.Delete();
    return r;
  }
  block = new OV3Block(FileOf(node), LineOf(node), *node.GetFirstChild()->GetText(), c.variables,
                       c.events, c.parameters, c.observers, c.transitions, c.hiddenEvents,
                       c.assertion, c.extendedClasses, c.declaredBlocks, c.clones, c.embeds);
  // The tree now belongs to the block, but c still points to the same object, so the nested blocks
  // can be reached through it.
  SetParents(*c.declaredBlocks, block);
  return r;
}

int OV3CModelGenerator::GenerateOVClass(UTASTNode& node, OV3Class*& aClass) {
  // Same course as GenerateOVBlock, but with the class rules switched on for the clauses and
  // another set of lists for the constructor.
  Clauses c;
  int r = GenerateStructuralClauses(node, true, c);
  if (!Goes(r)) {
    c.Delete();
    return r;
  }
  // A class takes no ordinary embeds: its list stayed empty.
  delete c.embeds;
  // The last four lists go in empty, as none of the clauses accepted for a class supplies anything
  // for them.
  aClass = new OV3Class(FileOf(node), LineOf(node), *node.GetFirstChild()->GetText(),
                        c.variables, c.events, c.parameters, c.observers, c.transitions,
                        c.hiddenEvents, c.assertion, c.extendedClasses, c.declaredBlocks,
                        c.clones, new UTList(), new UTList(), new UTList(), new UTList());
  SetParents(*c.declaredBlocks, aClass);
  return r;
}

// Type node of kinds boolean_type .. path_identifier_type; 1 for any other node.
int OV3CModelGenerator::GenerateType(UTASTNode& node, OV3TypedElement::Type& type,
                                     UTString& typeName) {
  // Cleared first, so that the builtin types leave the name empty and a caller that reuses its
  // string never sees an earlier one. Only a named type fills it. Whether that name exists is not
  // checked here; GenerateVariable does so for variables.
  typeName = UTString();
  switch (node.GetCode()) {
    case BOOLEAN_TYPE: type = OV3TypedElement::BOOLEAN; return 0;
    case INTEGER_TYPE: type = OV3TypedElement::INTEGER; return 0;
    case REAL_TYPE: type = OV3TypedElement::REAL; return 0;
    case SYMBOL_TYPE: type = OV3TypedElement::SYMBOL; return 0;
    case PATH_IDENTIFIER_TYPE: {
      const UTString* name = NameOf(node.GetFirstChild());
      if (!name) return 1;
      type = OV3TypedElement::NAMED;
      typeName = *name;
      return 0;
    }
    default: return 1;
  }
}

// parameter_declaration / observer_quantity: type (path_identifier | identifier) expression
int OV3CModelGenerator::GenerateTypedValue(UTASTNode& node, UTString& name,
                                           OV3TypedElement::Type& type, UTString& typeName,
                                           OV3Expression*& value) {
  // Reads the three children in a fixed order for both parameters and observers. The outputs may
  // be partly set after a failure, so callers use them only when the result lets them go on.
  UTASTNode* typeNode = node.GetFirstChild();
  if (!typeNode || GenerateType(*typeNode, type, typeName) != 0) return 1;
  const UTString* text = NameOf(typeNode->GetNextSibling());
  if (!text) return 1;
  name = *text;
  // The second child is known to exist, because NameOf returned a text for it.
  UTASTNode* valueNode = typeNode->GetNextSibling()->GetNextSibling();
  if (!valueNode) return 1;
  // The mode tells the expression builder whether a symbol is expected. It is saved and put back
  // rather than just cleared, so the caller's setting survives, also when the expression is
  // refused.
  bool symbolMode = m_SymbolMode;
  m_SymbolMode = type == OV3TypedElement::SYMBOL;
  int r = GenerateExpression(*valueNode, value);
  m_SymbolMode = symbolMode;
  return r;
}

// Serves both extern parameters at top level and parameters inside a block or class; the tree
// passed in decides where the result goes.
int OV3CModelGenerator::GenerateParameter(UTASTNode& node, UTAVLTree& parameters) {
  UTString name, typeName;
  OV3TypedElement::Type type = OV3TypedElement::BOOLEAN;
  OV3Expression* value = nullptr;
  int r = GenerateTypedValue(node, name, type, typeName, value);
  if (Goes(r))
    parameters.InsertItem(
        new OV3Parameter(FileOf(node), LineOf(node), name, type, value, typeName));
  return r;
}

// Differs from GenerateParameter in the order of the constructor arguments: an observer takes the
// type name before the value, a parameter after it.
int OV3CModelGenerator::GenerateObserverQuantity(UTASTNode& node, UTAVLTree& observers) {
  UTString name, typeName;
  OV3TypedElement::Type type = OV3TypedElement::BOOLEAN;
  OV3Expression* value = nullptr;
  int r = GenerateTypedValue(node, name, type, typeName, value);
  if (Goes(r))
    observers.InsertItem(
        new OV3Observer(FileOf(node), LineOf(node), name, type, typeName, value));
  return r;
}

// variable_declaration / state_declaration: type path_identifier_list attribute_list?
int OV3CModelGenerator::GenerateVariable(UTASTNode& node, UTAVLTree& variables) {
  // One declaration may name several variables. The type is settled first, then the attributes are
  // read once, and finally one variable is made per name.
  UTASTNode* typeNode = node.GetFirstChild();
  OV3TypedElement::Type type = OV3TypedElement::BOOLEAN;
  UTString typeName;
  if (!typeNode || GenerateType(*typeNode, type, typeName) != 0) return 1;
  const UTString& file = FileOf(node);
  int line = LineOf(node);
  OV3Variable::Kind kind = OV3Variable::BASIC;
  // The flag is raised as soon as the type is known, before the names and attributes have been
  // read.
  if (type == OV3TypedElement::SYMBOL) m_DataMemory->SetHasSymbolVariable(true);
  if (type == OV3TypedElement::NAMED) {
    // Domains, then records, then classes: the last table that knows the name wins.
    bool found = false;
    // The names come from the data memory, not from the trees being filled in GenerateOVModel, so
    // a variable can use a type whose declaration has not been built yet. A name found both as a
    // domain and as a class gives the kind CLASS.
    if (InNameTable(m_DataMemory->GetDomainNames(), typeName)) {
      kind = OV3Variable::DOMAIN;
      found = true;
    }
    if (InNameTable(m_DataMemory->GetRecordNames(), typeName)) {
      kind = OV3Variable::RECORD;
      found = true;
    }
    if (InNameTable(m_DataMemory->GetClassNames(), typeName)) {
      kind = OV3Variable::CLASS;
      found = true;
    }
    // An unknown type stops here, before the temporary attribute tree is created, so there is
    // nothing to clean up.
    if (!found) {
      OV3CMessenger::Get()->ReportErrorUnknownType(typeName, file, line);
      return 1;
    }
  }
  UTASTNode* names = nullptr;
  // A temporary tree collects the attributes of the whole declaration, and each variable later
  // gets a copy of it. This way the name list and the attribute list may come in either order.
  UTAVLTree* attributes = NewNameTree();
  int r = 0;
  for (UTASTNode* child = typeNode->GetNextSibling(); child; child = child->GetNextSibling()) {
    if (child->GetCode() == PATH_IDENTIFIER_LIST) {
      names = child;
    } else if (child->GetCode() == ATTRIBUTE_LIST) {
      bool symbolMode = m_SymbolMode;
      // An attribute value such as the initial value of a symbol variable must be read as a
      // symbol, so the mode follows the type of the variable for the length of this list.
      m_SymbolMode = type == OV3TypedElement::SYMBOL;
      r = Worst(r, GenerateAttributes(*child, *attributes));
      m_SymbolMode = symbolMode;
    } else {
      r = 1;
    }
    if (!Goes(r)) break;
  }
  // A declaration without names is refused, even when its type and attributes were correct.
  if (Goes(r) && (!names || !names->GetFirstChild())) r = 1;
  if (Goes(r)) {
    for (UTASTNode* name = names->GetFirstChild(); name; name = name->GetNextSibling()) {
      const UTString* text = NameOf(name);
      if (!text) {
        r = 1;
        break;
      }
      // Each variable owns its tree; the attributes themselves are shared.
      UTAVLTree* own = NewNameTree();
      // With two variables a and b and one attribute init, this gives two trees that point to the
      // same init object. Adding an entry to one tree leaves the other alone, but changing the
      // attribute itself shows in both variables.
      own->Addition(*attributes);
      variables.InsertItem(new OV3Variable(file, line, *text, type, kind, own, typeName));
    }
  }
  // Only the temporary tree goes; the attributes live on in the trees of the variables.
  delete attributes;
  return r;
}

// event_declaration: path_identifier_list attribute_list?
int OV3CModelGenerator::GenerateEvent(UTASTNode& node, UTAVLTree& events) {
  // Same method as GenerateVariable without the type: the attributes are read once and one event
  // is made per name, each with its own tree over shared attributes. Symbol mode is left as the
  // caller set it.
  UTASTNode* names = nullptr;
  UTAVLTree* attributes = NewNameTree();
  int r = 0;
  for (UTASTNode* child = node.GetFirstChild(); child && Goes(r); child = child->GetNextSibling()) {
    if (child->GetCode() == PATH_IDENTIFIER_LIST)
      names = child;
    else if (child->GetCode() == ATTRIBUTE_LIST)
      r = Worst(r, GenerateAttributes(*child, *attributes));
    else
      r = 1;
  }
  if (Goes(r) && (!names || !names->GetFirstChild())) r = 1;
  if (Goes(r)) {
    for (UTASTNode* name = names->GetFirstChild(); name; name = name->GetNextSibling()) {
      const UTString* text = NameOf(name);
      if (!text) {
        r = 1;
        break;
      }
      UTAVLTree* own = NewNameTree();
      own->Addition(*attributes);
      events.InsertItem(new OV3Event(FileOf(node), LineOf(node), *text, own));
    }
  }
  delete attributes;
  return r;
}

// record_declaration: path_identifier declaration_clause_list?
int OV3CModelGenerator::GenerateOVRecord(UTASTNode& node, OV3Record*& record) {
  const UTString* name = NameOf(node.GetFirstChild());
  // NameOf also accepts a plain identifier, which is not allowed as a record name, hence the
  // second test.
  if (!name || node.GetFirstChild()->GetCode() != PATH_IDENTIFIER) return 1;
  UTAVLTree* variables = NewNameTree();
  UTList* extends = new UTList();
  int r = 0;
  for (UTASTNode* child = node.GetFirstChild()->GetNextSibling(); child && Goes(r);
       child = child->GetNextSibling()) {
    if (child->GetCode() == DECLARATION_CLAUSE_LIST)
      r = Worst(r, GenerateRecordDeclarations(*child, *variables, *extends));
    else
      r = 1;
  }
  // The record does not exist yet, so both containers are still owned here and must be freed with
  // their items.
  if (!Goes(r)) {
    extends->DeleteWithItems(OV3ExtendedElement::Free);
    variables->DeleteWithItems(OV3Variable::Free);
    return r;
  }
  record = new OV3Record(FileOf(node), LineOf(node), *name, extends, variables);
  return r;
}

int OV3CModelGenerator::GenerateRecordDeclarations(UTASTNode& node, UTAVLTree& variables,
                                                   UTList& extends) {
  // A record takes variables, states and extends clauses. Any other clause keeps the initial
  // refusal. The items go straight into the containers of GenerateOVRecord, which frees them if a
  // later clause fails.
  int r = 0;
  for (UTASTNode* clause = node.GetFirstChild(); clause; clause = clause->GetNextSibling()) {
    int step = 1;
    if (clause->GetCode() == VARIABLE_DECLARATION || clause->GetCode() == STATE_DECLARATION) {
      step = GenerateVariable(*clause, variables);
    } else if (clause->GetCode() == EXTENDS_CLASSICAL) {
      OV3ExtendedElement* extended = nullptr;
      step = GenerateExtendedClass(*clause, extended);
      if (extended) extends.InsertItemLast(extended);
    }
    r = Worst(r, step);
    if (!Goes(r)) return r;
  }
  return r;
}

// domain_declaration: path_identifier domain_symbol_list
int OV3CModelGenerator::GenerateOVDomain(UTASTNode& node, OV3Domain*& domain) {
  // The name must come first, because the symbol reader needs it for its warnings; a symbol list
  // before the name, or a second name, is refused. A domain without a symbol list is built with no
  // symbols.
  const UTString* name = nullptr;
  UTList* symbols = new UTList();
  int r = 0;
  for (UTASTNode* child = node.GetFirstChild(); child && Goes(r); child = child->GetNextSibling()) {
    if (child->GetCode() == PATH_IDENTIFIER && !name && child->GetText())
      name = child->GetText();
    else if (child->GetCode() == DOMAIN_SYMBOL_LIST && name)
      r = Worst(r, GenerateDomainSymbols(*child, *name, *symbols));
    else
      r = 1;
  }
  // A declaration with no children leaves the result at 0 but the name null, so the missing name
  // is turned into a refusal of its own.
  if (!name || !Goes(r)) {
    symbols->DeleteWithItems(UTVariant::Free);
    return name ? r : 1;
  }
  domain = new OV3Domain(FileOf(node), LineOf(node), *name, symbols);
  return r;
}

int OV3CModelGenerator::GenerateDomainSymbols(UTASTNode& node, const UTString& domain,
                                              UTList& symbols) {
  int r = 0;
  // Symbols seen so far, by name: a domain of thousands of symbols stays linear-logarithmic.
  UTAVLTree seen(UTString::Compare);
  for (UTASTNode* child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
    // Children that are not identifiers with text are passed over without a message.
    if (child->GetCode() != IDENTIFIER || !child->GetText()) continue;
    UTString* text = child->GetText();
    // The insertion doubles as the duplicate test, and the first occurrence wins. For the symbols
    // A, B, A the list gets A and B in that order, the second A is reported, and the result is 3.
    // A 3 is not reset by later good symbols. The tree merely refers to the texts of the syntax
    // nodes.
    if (!seen.InsertItemUnique(text)) {
      OV3CMessenger::Get()->ReportWarningDomainSymbolDeclaredTwice(*text, domain, FileOf(*child),
                                                                   LineOf(*child));
      r = 3;
      continue;
    }
    symbols.InsertItemLast(new UTVariant(*text, 5));
  }
  return r;
}

// function_declaration: path_identifier argument_list? instruction_list?, in any order
int OV3CModelGenerator::GenerateOVFunction(UTASTNode& node, OV3Function*& function) {
  // Both lists are optional and stay empty when absent. Several argument or instruction lists
  // would be appended to the same list in source order.
  const UTString* name = nullptr;
  UTList* arguments = new UTList();
  UTList* instructions = new UTList();
  int r = 0;
  for (UTASTNode* child = node.GetFirstChild(); child && Goes(r); child = child->GetNextSibling()) {
    switch (child->GetCode()) {
      case PATH_IDENTIFIER: name = child->GetText(); break;
      case ARGUMENT_LIST: r = Worst(r, GenerateArguments(*child, *arguments)); break;
      case INSTRUCTION_LIST:
        r = Worst(r, GenerateFunctionInstructions(*child, *instructions));
        break;
      default: r = 1; break;
    }
  }
  // The name is tested after the loop because it may come after the other children.
  if (Goes(r) && !name) r = 1;
  if (!Goes(r)) {
    arguments->DeleteWithItems(OV3TypedElement::Free);
    delete instructions;
    return r;
  }
  function = new OV3Function(FileOf(node), LineOf(node), *name, arguments, instructions);
  return r;
}

// Arguments keep their source order. The ones read before a failure stay in the list, which the
// caller frees with its items. This serves functions and operators alike.
int OV3CModelGenerator::GenerateArguments(UTASTNode& node, UTList& arguments) {
  for (UTASTNode* child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
    OV3TypedElement* argument = nullptr;
    int r = GenerateFunctionArgument(*child, argument);
    if (!Goes(r)) return r;
    arguments.InsertItemLast(argument);
  }
  return 0;
}

// argument: type identifier
int OV3CModelGenerator::GenerateFunctionArgument(UTASTNode& node, OV3TypedElement*& argument) {
  // An argument is exactly a type and a name; a third child is refused, so nothing after the name
  // is silently dropped.
  if (node.GetCode() != ARGUMENT) return 1;
  UTASTNode* typeNode = node.GetFirstChild();
  OV3TypedElement::Type type = OV3TypedElement::BOOLEAN;
  UTString typeName;
  if (!typeNode || GenerateType(*typeNode, type, typeName) != 0) return 1;
  UTASTNode* nameNode = typeNode->GetNextSibling();
  const UTString* name = NameOf(nameNode);
  if (!name || nameNode->GetNextSibling()) return 1;
  argument = new OV3TypedElement(FileOf(node), LineOf(node), *name, type, typeName);
  return 0;
}

int OV3CModelGenerator::GenerateFunctionInstructions(UTASTNode& node, UTList& instructions) {
  int r = 0;
  for (UTASTNode* child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
    OV3Instruction* instruction = nullptr;
    r = Worst(r, GenerateInstruction(*child, instruction));
    if (!Goes(r)) return r;
    // The instruction builder can let the work go on without producing an instruction; such a
    // child is left out of the list.
    if (instruction) instructions.InsertItemLast(instruction);
  }
  return r;
}

// operator_declaration: type path_identifier argument_list? expression
int OV3CModelGenerator::GenerateOVOperator(UTASTNode& node, OV3Operator*& op) {
  // The children are read by position. The argument list is recognised by its code, so when it is
  // absent the same node is taken as the body.
  UTASTNode* typeNode = node.GetFirstChild();
  OV3TypedElement::Type type = OV3TypedElement::BOOLEAN;
  UTString typeName;
  if (!typeNode || GenerateType(*typeNode, type, typeName) != 0) return 1;
  UTASTNode* nameNode = typeNode->GetNextSibling();
  if (!nameNode || nameNode->GetCode() != PATH_IDENTIFIER || !nameNode->GetText()) return 1;
  UTASTNode* next = nameNode->GetNextSibling();
  UTList* arguments = new UTList();
  int r = 0;
  if (next && next->GetCode() == ARGUMENT_LIST) {
    r = GenerateArguments(*next, *arguments);
    next = next->GetNextSibling();
  }
  OV3Expression* body = nullptr;
  // The body is not read when the arguments were refused, and an operator without a body is
  // refused.
  if (Goes(r)) r = next ? Worst(r, GenerateExpression(*next, body)) : 1;
  if (!Goes(r)) {
    arguments->DeleteWithItems(OV3TypedElement::Free);
    return r;
  }
  op = new OV3Operator(FileOf(node), LineOf(node), *nameNode->GetText(), type, typeName,
                       arguments, body);
  return r;
}

// extends_declaration_classical: (path_identifier | identifier) attribute_list?
int OV3CModelGenerator::GenerateExtendedClass(UTASTNode& node, OV3ExtendedElement*& extended) {
  // Used for blocks, classes and records. The name is only stored: nothing here checks that such a
  // class or record exists. Children that are neither a name nor an attribute list are ignored.
  const UTString* name = nullptr;
  UTAVLTree* attributes = NewNameTree();
  int r = 0;
  for (UTASTNode* child = node.GetFirstChild(); child && Goes(r); child = child->GetNextSibling()) {
    if (NameOf(child))
      name = NameOf(child);
    else if (child->GetCode() == ATTRIBUTE_LIST)
      r = Worst(r, GenerateAttributes(*child, *attributes));
  }
  if (Goes(r) && !name) r = 1;
  if (!Goes(r)) {
    delete attributes;
    return r;
  }
  extended = new OV3ExtendedElement(FileOf(node), LineOf(node), *name, attributes, false);
  return r;
}

// embeds_declaration_classical: path_identifier alias
int OV3CModelGenerator::GenerateEmbeddedElement(UTASTNode& node, UTList& embeds) {
  // The flag is raised on meeting the clause, before its contents are checked.
  m_DataMemory->SetHasEmbeds(true);
  const UTString* name = nullptr;
  const UTString* alias = nullptr;
  for (UTASTNode* child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetCode() == PATH_IDENTIFIER)
      name = child->GetText();
    else if (child->GetCode() == ALIAS)
      alias = NameOf(child->GetFirstChild());
    else
      return 1;
  }
  // Unlike a clone, an embedded element cannot do without an alias.
  if (!name || !alias) return 1;
  embeds.InsertItemLast(new OV3EmbeddedElement(FileOf(node), LineOf(node), *name, *alias, false));
  return 0;
}

// clones_declaration_classical: path_identifier alias attribute_list?
int OV3CModelGenerator::GenerateCloneElement(UTASTNode& node, UTList& clones) {
  m_DataMemory->SetHasClones(true);
  const UTString* name = nullptr;
  // Held by value so that a clone without an alias simply carries an empty one. The same holds
  // when the alias node has no readable name.
  UTString alias;
  UTAVLTree* attributes = NewNameTree();
  int r = 0;
  for (UTASTNode* child = node.GetFirstChild(); child && Goes(r); child = child->GetNextSibling()) {
    if (child->GetCode() == PATH_IDENTIFIER) {
      name = child->GetText();
    } else if (child->GetCode() == ALIAS) {
      if (const UTString* text = NameOf(child->GetFirstChild())) alias = *text;
    } else if (child->GetCode() == ATTRIBUTE_LIST) {
      r = Worst(r, GenerateAttributes(*child, *attributes));
    }
  }
  if (!name || !Goes(r)) {
    delete attributes;
    return r;
  }
  clones.InsertItemLast(
      new OV3CloneElement(FileOf(node), LineOf(node), *name, alias, attributes, false));
  return r;
}

// Adds to the caller's tree, so several lists can be gathered in one. The first child that is not
// an attribute, or whose value is refused, ends the reading; attributes added before it remain in
// the tree.
int OV3CModelGenerator::GenerateAttributes(UTASTNode& node, UTAVLTree& attributes) {
  int r = 0;
  for (UTASTNode* child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetCode() != ATTRIBUTE_CLASSICAL && child->GetCode() != ATTRIBUTE_VIRTUAL)
      return 1;
    OV3Attribute* attribute = nullptr;
    r = Worst(r, GenerateAttribute(*child, attribute));
    if (!Goes(r)) return r;
    if (attribute) {
      // The attribute is created as not virtual for both kinds of node, so a virtual one must be
      // marked here before it is stored.
      if (child->GetCode() == ATTRIBUTE_VIRTUAL) attribute->SetIsVirtual();
      attributes.InsertItem(attribute);
    }
  }
  return r;
}

// attribute_classical / attribute_virtual: path_identifier expression
int OV3CModelGenerator::GenerateAttribute(UTASTNode& node, OV3Attribute*& attribute) {
  UTASTNode* nameNode = node.GetFirstChild();
  if (!nameNode || nameNode->GetCode() != PATH_IDENTIFIER || !nameNode->GetText()) return 1;
  const UTString& name = *nameNode->GetText();
  // The first word found decides, so "delay_expectation" is read as a delay.
  static const char* const kWords[] = {"init", "reset", "delay", "expectation", "policy"};
  // The context is the position of the matching word: 0 for init, 1 for reset, 2 for delay, 3 for
  // expectation, 4 for policy, and 5 when none matches. The test is for a part of the name, so
  // "initial_delay" gives 0, as init stands before delay in the table.
  int context = 5;
  for (int i = 0; i < 5; ++i) {
    if (name.Contains(UTString(kWords[i]))) {
      context = i;
      break;
    }
  }
  UTASTNode* valueNode = nameNode->GetNextSibling();
  if (!valueNode) return 1;
  // Set just before the expression is read, because the expression builder works from this member
  // and not from an argument. From here to the reset there must be no early return, or later
  // expressions would be read as if they were still inside this attribute.
  m_AttributeContext = context;
  OV3Expression* value = nullptr;
  int r = GenerateExpression(*valueNode, value);
  if (Goes(r)) {
    attribute = m_AttributeFactory->NewAttribute(FileOf(node), LineOf(node), name, value, false);
    // The factory can decline to make an attribute; this is passed on as 2, which sets it apart
    // from the 1 of a malformed node.
    if (!attribute)
      r = 2;
    else if (context == 2)
      r = Worst(r, CheckDelayFunctionName(attribute));
  }
  m_AttributeContext = 6;
  return r;
}

// Labelled transitions and hide declarations may be mixed in any order. Hiding still works but
// gives a warning; the warnings do not change the result.
int OV3CModelGenerator::GenerateTransitions(UTASTNode& node, UTList& transitions,
                                            UTList& hiddenEvents) {
  int r = 0;
  for (UTASTNode* child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetCode() == LABELLED_TRANSITION) {
      r = Worst(r, GenerateLabelledTransition(*child, transitions));
    } else if (child->GetCode() == HIDE_DECLARATION) {
      OV3CMessenger::Get()->ReportGenericWarning(
          "using 'hide' to hide events will be deprecated. Use the attribute 'hidden' (see the "
          "Orvane 3.0 Specification document).\n",
          FileOf(*child), LineOf(*child));
      UTASTNode* names = child->GetFirstChild();
      // A hide declaration without a list of names is refused. A node after the list can only earn
      // a warning, not a refusal.
      r = Worst(r, names ? GenerateHiddenEvents(*names, hiddenEvents) : 1);
      if (names && names->GetNextSibling())
        OV3CMessenger::Get()->ReportGenericWarning(
            "using ';' at the end will be deprecated (see the Orvane 3.0 Specification "
            "document).\n",
            FileOf(*names->GetNextSibling()), LineOf(*names->GetNextSibling()));
    } else {
      r = 1;
    }
    if (!Goes(r)) return r;
  }
  return r;
}

// labelled_transition: path_identifier individual_transition_list semicolon?
int OV3CModelGenerator::GenerateLabelledTransition(UTASTNode& node, UTList& transitions) {
  // The label must be a path identifier, followed directly by the list of alternatives. A closing
  // semicolon is not looked at.
  UTASTNode* label = node.GetFirstChild();
  if (!label || label->GetCode() != PATH_IDENTIFIER || !label->GetText()) return 1;
  UTASTNode* alternatives = label->GetNextSibling();
  if (!alternatives || alternatives->GetCode() != INDIVIDUAL_TRANSITION_LIST) return 1;
  return GenerateIndividualTransitions(*alternatives, *label->GetText(), transitions);
}

// Each alternative becomes a transition of its own with the same label, so a label with three
// alternatives adds three transitions, in source order.
int OV3CModelGenerator::GenerateIndividualTransitions(UTASTNode& node, const UTString& label,
                                                      UTList& transitions) {
  int r = 0;
  for (UTASTNode* child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
    OV3Transition* transition = nullptr;
    r = Worst(r, GenerateListOfSynchronizedEvents(*child, label, transition));
    if (!Goes(r)) return r;
    transitions.InsertItemLast(transition);
  }
  return r;
}

int OV3CModelGenerator::GenerateListOfSynchronizedEvents(UTASTNode& node, const UTString& label,
                                                         OV3Transition*& transition) {
  if (node.GetCode() != SYNCHRONIZED_EVENT_LIST) return 1;
  // The members belong to this method until the transition takes them. A refused member therefore
  // frees the ones before it, and the output pointer stays as it was.
  UTList* members = new UTList();
  int r = 0;
  for (UTASTNode* child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
    OV3SynchronizedEvent* member = nullptr;
    r = Worst(r, GenerateSynchronizedEvent(*child, member));
    if (!Goes(r)) {
      members->DeleteWithItems(OV3SynchronizedEvent::Free);
      return r;
    }
    members->InsertItemLast(member);
  }
  transition = new OV3Transition(FileOf(node), LineOf(node), label, members);
  return r;
}

int OV3CModelGenerator::GenerateSynchronizedEvent(UTASTNode& node, OV3SynchronizedEvent*& member) {
  // A member has one of two shapes: a reference to a named event, which is mandatory or optional,
  // or an atomic transition with a guard and an action.
  int code = node.GetCode();
  if (code == MANDATORY_SYNCHRONIZED_EVENT || code == OPTIONAL_SYNCHRONIZED_EVENT) {
    const UTString* name = NameOf(node.GetFirstChild());
    if (!name) return 1;
    member = new OV3SynchronizedEvent(FileOf(node), LineOf(node), *name,
                                      code == MANDATORY_SYNCHRONIZED_EVENT);
    return 0;
  }
  if (code != ATOMIC_TRANSITION || !node.GetFirstChild()) return 1;
  OV3Expression* guard = nullptr;
  int r = GenerateExpression(*node.GetFirstChild(), guard);
  if (!Goes(r)) return r;
  UTASTNode* actionNode = node.GetFirstChild()->GetNextSibling();
  // The action is required by position: a lone guard is refused even if it was read correctly.
  if (!actionNode) return 1;
  OV3Instruction* action = nullptr;
  r = Worst(r, GenerateInstruction(*actionNode, action));
  if (!Goes(r)) return r;
  // A member without its guard or its action would be a transition that fires unguarded or
  // does nothing: it is refused rather than built.
  if (!guard || !action) return r == 3 ? 3 : 1;
  member = new OV3SynchronizedEvent(FileOf(node), LineOf(node), guard, action, true);
  return r;
}

int OV3CModelGenerator::GenerateHiddenEvents(UTASTNode& node, UTList& hiddenEvents) {
  int r = 0;
  for (UTASTNode* child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetCode() == PATH_IDENTIFIER && child->GetText()) {
      // The list needs its own copy of the name: Clauses::Delete frees these strings, and the text
      // in the syntax tree belongs to its node.
      hiddenEvents.InsertItemLast(new UTString(*child->GetText()));
    } else {
      // A wrong entry does not end the loop, so the names after it are still collected and further
      // wrong entries are reported in the same run. Later good names do not clear the result.
      OV3CMessenger::Get()->ReportErrorMissingHiddenEvent();
      r = ErrorKeptBuilding();
    }
  }
  return r;
}

// Several assertion clauses of one block or class append to the same list, in source order. A
// clause without an instruction list is accepted and adds nothing.
int OV3CModelGenerator::GenerateAssertion(UTASTNode& node, UTList& assertion) {
  UTASTNode* list = node.GetFirstChild();
  if (!list || list->GetCode() != INSTRUCTION_LIST) return 0;
  int r = 0;
  for (UTASTNode* child = list->GetFirstChild(); child; child = child->GetNextSibling()) {
    OV3Instruction* instruction = nullptr;
    r = Worst(r, GenerateInstruction(*child, instruction));
    if (!Goes(r)) return r;
    if (instruction) assertion.InsertItemLast(instruction);
  }
  return r;
}
