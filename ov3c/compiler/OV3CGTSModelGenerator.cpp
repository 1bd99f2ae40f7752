// OV3CGTSModelGenerator: translation of the flat Orvane model into a GTS model, one element kind
// after the other (parameters in passes until their references resolve); hidden events go last.
#include "ov3c/compiler/OV3CGTSModelGenerator.h"

#include <cstdint>

#include "gtscore/GTSAttribute.h"
#include "gtscore/GTSConstant.h"
#include "gtscore/GTSDistributionPoint.h"
#include "gtscore/GTSDomain.h"
#include "gtscore/GTSEmpiricalDistribution.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSEventReference.h"
#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSInstructionManager.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSObserverReference.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSParameterReference.h"
#include "gtscore/GTSStandardDistribution.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSTypedElement.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "ov3c/compiler/OV3CChecker.h"
#include "ov3c/frontend/OV3Attribute.h"
#include "ov3c/frontend/OV3CMessenger.h"
#include "ov3c/frontend/OV3CurvePoint.h"
#include "ov3c/frontend/OV3Domain.h"
#include "ov3c/frontend/OV3Event.h"
#include "ov3c/frontend/OV3Expression.h"
#include "ov3c/frontend/OV3ExpressionFactory.h"
#include "ov3c/frontend/OV3FlatModel.h"
#include "ov3c/frontend/OV3FlatNode.h"
#include "ov3c/frontend/OV3Instruction.h"
#include "ov3c/frontend/OV3InstructionFactory.h"
#include "ov3c/frontend/OV3Observer.h"
#include "ov3c/frontend/OV3Parameter.h"
#include "ov3c/frontend/OV3SynchronizedEvent.h"
#include "ov3c/frontend/OV3Transition.h"
#include "ov3c/frontend/OV3Variable.h"
#include "utility/UTArray.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTPair.h"
#include "utility/UTVariant.h"

namespace {

// Native stack the inlining of definitions may use; well inside the usual 8 MB main-thread
// stack, with room left for the sanitizers' larger frames and for the writers that walk the
// generated expressions afterwards.
const std::uintptr_t kNativeStackBudget = 3u * 1024u * 1024u;


// Result codes shared by the generator methods: 0 is success, 1 an error in the model, 2 an object
// that could not be made. Code 3 means a reference that has to wait during the parameter passes,
// and elsewhere a bare name turned into a constant with a warning. Code 3 lets generation go on,
// and so does 5, which makes GenerateParameters leave a parameter out without retrying it. Code
// that needs a complete result compares with 0 instead of calling this.
bool IsGood(int result) { return result == 0 || result == 3 || result == 5; }

// Calls f on the items in tree order and stops at the first code that is not good. Codes 3 and 5
// do not stop the walk, and the code of the last item is what comes back, so callers must test the
// result with IsGood and not against 0. A null or empty tree counts as success.
template <class F>
int ForEachInTree(UTAVLTree* tree, F f) {
  if (!tree || tree->IsEmpty()) return 0;
  UTAVLTreeCursor cursor(*tree);
  int last = 0;
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    last = f(cursor.GetItem());
    if (!IsGood(last)) return last;
  }
  return last;
}

// The comparison function must agree with the order the tree was built with, or the search goes
// down the wrong branch: a CompareToName here belongs to a CompareByName tree of the same class.
// The cast is there because the lookup takes an untyped, non-const key. A null tree finds nothing,
// which GenerateReference uses when an element has no attributes.
template <class T>
T* FindByName(UTAVLTree* tree, int (*compare)(void*, void*), const UTString& name) {
  if (!tree) return nullptr;
  return static_cast<T*>(tree->LookForItem(compare, const_cast<UTString*>(&name)));
}

// Lookup by name in a tree of the flat model, whose elements share OV3NamedElement as their base.
// Trees of generated GTS elements need FindByName with the comparison of their own class.
template <class T>
T* FindFlat(UTAVLTree* tree, const UTString& name) {
  return FindByName<T>(tree, OV3NamedElement::CompareToName, name);
}

// The GTS type and type name of a declared type; false for a type outside the table.
bool MapType(const OV3TypedElement& element, bool isObserver, UTVariant::Type& type,
             UTString& typeName) {
  switch (element.GetType()) {
    case OV3TypedElement::BOOLEAN: type = 1; return true;
    case OV3TypedElement::INTEGER: type = 2; return true;
    case OV3TypedElement::REAL: type = 3; return true;
    case OV3TypedElement::SYMBOL:
      // Type number 5 marks a symbol. GenerateAssignment and GenerateConditionalAssignment compare
      // a variable's type with this same 5 to decide how bare names on the right are read, so the
      // numbers must change together.
      type = 5;
      // Symbols carry no type name, except for an observer declared with the type name "event",
      // which keeps it in the GTS model.
      if (isObserver && element.GetTypeName().Equals(UTString("event")))
        typeName = element.GetTypeName();
      return true;
    case OV3TypedElement::NAMED:
      type = 4;
      typeName = element.GetTypeName();
      return true;
  }
  return false;
}

// Frees the expressions but not the list object, so a caller that owns the list on the heap still
// has to delete it afterwards.
void FreeExpressionList(UTList& list) { list.DeleteItems(GTSExpression::Free); }

// The GTS XML readers keep at most 1,023 elements open; the elements around an expression (the
// model, the block, a declaration, an attribute or a distribution, nested instructions) take
// some of them, so expressions stop well before.
constexpr int kMaximumExpressionDepth = 1000;

// Leaves the operator level on every return of the caller.
struct DepthLevel {
  // Holds a reference to the generator's counter and does not increment it: EnterOperator has done
  // that already. The object must be made straight after that call, before the first return, so
  // that increments and decrements pair up.
  explicit DepthLevel(int& depth) : m_Depth(depth) {}
  ~DepthLevel() { --m_Depth; }
  int& m_Depth;
};

}  // namespace

// Counts one more operator level and returns true when the limit is passed. The counter goes up in
// both cases, so the caller must create its DepthLevel before acting on the result. For example,
// the 1000th nested operator is accepted with m_Depth at 1000; the next one raises it to 1001, is
// reported, and DepthLevel brings it back to 1000. Inlined definitions share the counter, so their
// operators add to those of the expression that names them.
bool OV3CGTSModelGenerator::EnterOperator(OV3Expression& expression) {
  if (++m_Depth <= kMaximumExpressionDepth) return false;
  OV3CMessenger::Get()->ReportGenericError(
      "expression nested too deeply (more than 1000 operator levels).\n",
      expression.GetFileDeclaration(), expression.GetLineDeclaration());
  return true;
}

// The tables and the manager start as null because GenerateGTSModel makes them; ReleaseGTSParts
// relies on null meaning that there is nothing to free.
OV3CGTSModelGenerator::OV3CGTSModelGenerator()
    : m_SymbolContext(false), m_ParameterPass(false), m_Depth(0), m_Variables(nullptr),
      m_Events(nullptr),
      m_Parameters(nullptr), m_Observers(nullptr), m_FlatVariables(nullptr),
      m_FlatParameters(nullptr), m_FlatEvents(nullptr), m_FlatObservers(nullptr),
      m_HiddenEvents(nullptr), m_Memo(new UTAVLTree(UTPair::CompareFirstAsPointer)),
      m_InstructionFactory(nullptr), m_ExpressionFactory(nullptr), m_Domains(nullptr),
      m_Manager(nullptr), m_Assertion(nullptr), m_Transitions(nullptr) {}

// Frees what has been generated so far when the model cannot be completed. Each container is
// tested because the call can come when some of them were not made. Setting the fields back to
// null makes a second call do nothing, and the assertion is just forgotten because the manager
// owned it.
void OV3CGTSModelGenerator::ReleaseGTSParts() {
  if (m_Transitions) m_Transitions->DeleteWithItems(GTSTransition::Free);
  if (m_Domains) m_Domains->DeleteWithItems(GTSDomain::Free);
  if (m_Variables) m_Variables->DeleteWithItems(GTSVariable::Free);
  if (m_Events) m_Events->DeleteWithItems(GTSEvent::Free);
  if (m_Parameters) m_Parameters->DeleteWithItems(GTSParameter::Free);
  if (m_Observers) m_Observers->DeleteWithItems(GTSObserver::Free);
  delete m_Manager;  // frees every instruction, the assertion included
  m_Transitions = nullptr;
  m_Domains = m_Variables = m_Events = m_Parameters = m_Observers = nullptr;
  m_Manager = nullptr;
  m_Assertion = nullptr;
}

// Runs the whole translation and sets out on success only. The order of the steps matters: a later
// step finds the elements of the earlier ones in the m_ tables and refers to them, while something
// not generated yet has to be expanded in place by GenerateReference. After a failure the parts
// made so far are released and the code of the failing step is returned.
int OV3CGTSModelGenerator::GenerateGTSModel(OV3FlatModel& model, GTSModel*& out) {
  // The address of this local stands for the bottom of the stack used by the generation;
  // InlineDefinition measures its own distance from it.
  char marker = 0;
  m_StackBase = reinterpret_cast<std::uintptr_t>(&marker);
  m_InstructionFactory = OV3InstructionFactory::Get();
  m_ExpressionFactory = OV3ExpressionFactory::Get();
  OV3FlatNode* node = model.GetFlatNode();
  if (!m_InstructionFactory || !m_ExpressionFactory || !node || !m_Memo) return 1;
  m_FlatVariables = node->GetVariables();
  m_FlatEvents = node->GetEvents();
  m_FlatParameters = node->GetParameters();
  m_FlatObservers = node->GetObservers();
  m_HiddenEvents = node->GetHiddenEvents();
  UTList* transitions = node->GetTransitions();
  UTList* assertion = node->GetAssertion();
  if (!m_FlatVariables || !m_FlatEvents || !m_FlatParameters || !m_FlatObservers ||
      !m_HiddenEvents || !transitions || !assertion)
    return 1;
  // The names from the hide declarations go into the set before events are generated, so that
  // AddHidden can tell that an event is already listed. List cells are counted from 1.
  for (UTListCell* cell = m_HiddenEvents->GetNthCell(1); cell; cell = cell->GetNextCell())
    if (cell->GetItem()) m_HiddenNames.insert(static_cast<UTString*>(cell->GetItem())->ToCString());

  // The tables are ordered by name, which is what the CompareToName lookups depend on. They are
  // fields and not locals because the expression methods look up references in them while they are
  // still being filled.
  m_Domains = new UTAVLTree(GTSDomain::CompareByName);
  m_Variables = new UTAVLTree(GTSTypedElement::CompareByName);
  m_Events = new UTAVLTree(GTSEvent::CompareByName);
  m_Parameters = new UTAVLTree(GTSTypedElement::CompareByName);
  m_Observers = new UTAVLTree(GTSTypedElement::CompareByName);
  m_Manager = new GTSInstructionManager();
  m_Transitions = new UTArray();
  if (!m_Domains || !m_Variables || !m_Events || !m_Parameters || !m_Observers || !m_Manager ||
      !m_Transitions) {
    ReleaseGTSParts();
    return 2;
  }

  int result = model.GetDomains() ? GenerateDomains(*model.GetDomains(), *m_Domains) : 0;
  // Parameters come before variables and events so that attribute expressions can refer to them as
  // GTS parameters. The parameter passes themselves look up nothing but parameters.
  if (IsGood(result)) result = GenerateParameters();
  if (IsGood(result)) result = GenerateVariables();
  if (IsGood(result)) result = GenerateEvents();
  if (IsGood(result)) result = GenerateObservers();
  // The assertion precedes the transitions because each generated transition is given a pointer to
  // it.
  if (IsGood(result)) result = GenerateAssertion(*assertion, *m_Manager, m_Assertion);
  if (IsGood(result) && !m_Assertion) result = 2;
  if (IsGood(result))
    result = GenerateTransitions(*transitions, *m_Manager, *m_Assertion, *m_Transitions);
  // Hiding has to be last. GenerateEvent may still add names to the hidden list, and
  // m_ReferencedEvents is complete only after the observers, the assertion and the transitions
  // have been generated.
  if (IsGood(result)) result = HideTransitions();
  if (!IsGood(result)) {
    ReleaseGTSParts();
    return result;
  }
  out = new GTSModel(m_Domains, m_Variables, m_Events, m_Parameters, m_Observers, m_Manager,
                     m_Assertion, m_Transitions);
  if (!out) {
    ReleaseGTSParts();
    return 2;
  }
  // The model has taken over the parts, so the fields are cleared without freeing anything;
  // otherwise a later ReleaseGTSParts would free what the model uses.
  m_Transitions = nullptr;
  m_Domains = m_Variables = m_Events = m_Parameters = m_Observers = nullptr;
  m_Manager = nullptr;
  m_Assertion = nullptr;
  return 0;
}

// Domains --------------------------------------------------------------------------------------

int OV3CGTSModelGenerator::GenerateDomains(UTAVLTree& flatDomains, UTAVLTree& domains) {
  return ForEachInTree(&flatDomains, [&](void* item) {
    OV3Domain* flat = static_cast<OV3Domain*>(item);
    if (!flat) return 1;
    GTSDomain* domain = nullptr;
    int result = GenerateDomain(*flat, domain);
    if (!IsGood(result)) return result;
    domains.InsertItem(domain);
    return 0;
  });
}

// Builds a GTS domain around copies of the symbols, so the domain does not share its variants with
// the flat model. Until the domain exists the list belongs to this method, and both failure paths
// free the copies together with it.
int OV3CGTSModelGenerator::GenerateDomain(OV3Domain& flatDomain, GTSDomain*& domain) {
  if (!flatDomain.GetSymbols()) return 1;
  UTList* symbols = new UTList();
  if (!symbols) return 2;
  int result = GenerateSymbols(*flatDomain.GetSymbols(), *symbols);
  if (!IsGood(result)) {
    symbols->DeleteWithItems(UTVariant::Free);
    return result;
  }
  domain = new GTSDomain(flatDomain.GetName(), symbols);
  if (!domain) {
    symbols->DeleteWithItems(UTVariant::Free);
    return 2;
  }
  return 0;
}

// Appends copies in the order of declaration. On a null symbol it stops with the copies made so
// far still in the list; GenerateDomain frees them.
int OV3CGTSModelGenerator::GenerateSymbols(UTList& symbols, UTList& copies) {
  for (UTListCell* cell = symbols.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTVariant* symbol = static_cast<UTVariant*>(cell->GetItem());
    if (!symbol) return 1;
    copies.InsertItemLast(new UTVariant(*symbol));
  }
  return 0;
}

// Parameters -----------------------------------------------------------------------------------

int OV3CGTSModelGenerator::GenerateParameters() {
  // While this flag is set, an unresolved PARAMETER expression answers 3 without a message, since
  // a later pass may resolve it. It must be cleared on the ways out of the passes, error returns
  // included.
  m_ParameterPass = true;
  UTList pending;
  int result = ForEachInTree(m_FlatParameters, [&](void* item) {
    OV3Parameter* flat = static_cast<OV3Parameter*>(item);
    if (!flat) return 1;
    GTSParameter* parameter = nullptr;
    int code = GenerateParameter(*flat, parameter);
    if (code == 0) {
      m_Parameters->InsertItem(parameter);
    } else if (code == 3) {
      pending.InsertItemLast(flat);
    } else {
      // Code 5 drops the parameter and lets the walk continue; other codes end it with an error.
      return code == 5 ? 0 : code;
    }
    return 0;
  });
  if (!IsGood(result)) {
    m_ParameterPass = false;
    return result;
  }
  // Each pass generates what the previous ones made resolvable; passes stop when one generates
  // nothing, which also ends a cycle of definitions.
  int before = -1;
  while (!pending.IsEmpty() && pending.GetItemNumber() != before) {
    before = pending.GetItemNumber();
    // Parameters that still have to wait are collected apart, because putting them back into the
    // list being emptied would keep the inner loop from ending.
    UTList aside;
    while (!pending.IsEmpty()) {
      OV3Parameter* flat = static_cast<OV3Parameter*>(pending.RemoveFirstItem());
      GTSParameter* parameter = nullptr;
      int code = GenerateParameter(*flat, parameter);
      if (code == 0) {
        m_Parameters->InsertItem(parameter);
      } else if (code == 3) {
        aside.InsertItemLast(flat);
      } else if (code != 5) {
        m_ParameterPass = false;
        return code;
      }
    }
    pending.Append(aside);
  }
  // With the flag cleared, the last attempt on what is left reports an unresolved PARAMETER
  // expression as undeclared. A parameter that still answers 3 is not stored in m_Parameters;
  // GenerateReference then finds it in the flat table and expands its definition wherever it is
  // named, which is also where a cycle gets reported.
  m_ParameterPass = false;
  while (!pending.IsEmpty()) {
    OV3Parameter* flat = static_cast<OV3Parameter*>(pending.RemoveFirstItem());
    GTSParameter* parameter = nullptr;
    int code = GenerateParameter(*flat, parameter);
    if (code == 0)
      m_Parameters->InsertItem(parameter);
    else if (!IsGood(code))
      return code;
  }
  return 0;
}

// Makes one GTS parameter, with a null expression if the flat one has no definition. Code 3 must
// fail here, unlike in most other methods, because it means that the expression is incomplete;
// comparing with 0 discards the partial result and lets GenerateParameters try again from the
// start.
int OV3CGTSModelGenerator::GenerateParameter(OV3Parameter& flatParameter,
                                             GTSParameter*& parameter) {
  GTSExpression* expression = nullptr;
  int result = flatParameter.GetExpression()
                   ? GenerateParameterExpression(*flatParameter.GetExpression(), expression)
                   : 0;
  if (result != 0) {
    delete expression;
    return result;
  }
  UTVariant::Type type = 0;
  UTString typeName;
  if (!MapType(flatParameter, false, type, typeName)) {
    delete expression;
    OV3CMessenger::Get()->ReportErrorUnknownType(flatParameter.GetName(), UTString(), -1);
    return 1;
  }
  parameter = new GTSParameter(flatParameter.GetName(), type, expression, typeName);
  if (!parameter) {
    delete expression;
    return 2;
  }
  return 0;
}

// One argument that cannot be resolved yet gives up the whole list, so no operator is built with
// some of its arguments missing. The arguments made so far are freed, and the next pass generates
// them again. The caller keeps the list object and deletes it.
int OV3CGTSModelGenerator::GenerateParameterExpressionArguments(UTList& arguments, UTList& out) {
  for (UTListCell* cell = arguments.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    OV3Expression* argument = static_cast<OV3Expression*>(cell->GetItem());
    if (!argument) continue;
    GTSExpression* generated = nullptr;
    int result = GenerateParameterExpression(*argument, generated);
    if (result != 0) {
      delete generated;
      FreeExpressionList(out);
      return result;
    }
    out.InsertItemLast(generated);
  }
  return 0;
}

// The counterpart of GenerateExpression for definitions of parameters. It resolves names against
// parameters alone and reports a reference that is not generated yet with 3 instead of inlining
// it, which is what makes the passes in GenerateParameters work.
int OV3CGTSModelGenerator::GenerateParameterExpression(OV3Expression& expression,
                                                       GTSExpression*& out) {
  switch (expression.GetType()) {
    case OV3Expression::OPERATOR: {
      if (!expression.GetElements()) return 0;
      bool tooDeep = EnterOperator(expression);
      DepthLevel level(m_Depth);
      if (tooDeep) return 1;
      UTList* arguments = new UTList();
      if (!arguments) return 2;
      int result = GenerateParameterExpressionArguments(*expression.GetElements(), *arguments);
      if (result != 0) {
        // The arguments have been freed by the call that failed, so only the list object is left
        // to delete.
        delete arguments;
        return result;
      }
      if (expression.GetOperatorIdentifier() == OV3Expression::BUILTIN)
        return GenerateNamedCall(expression, arguments, out);
      return GenerateOperator(expression, arguments, out);
    }
    case OV3Expression::CONSTANT:
      out = new GTSConstant(expression.GetConstant());
      return out ? 0 : 2;
    case OV3Expression::ELEMENT: {
      const UTString& name = expression.GetName();
      if (GTSParameter* parameter =
              FindByName<GTSParameter>(m_Parameters, GTSTypedElement::CompareToName, name)) {
        out = new GTSParameterReference(*parameter);
        return out ? 0 : 2;
      }
      // The name is a declared parameter without a GTS counterpart so far: code 3 puts the
      // parameter being defined back on the pending list.
      if (FindFlat<OV3Parameter>(m_FlatParameters, name)) return 3;
      if (!name.Contains('.')) {
        OV3CMessenger::Get()->ReportWarningValueSetToConstant(name, expression.GetFileDeclaration(),
                                                              expression.GetLineDeclaration());
        out = new GTSConstant(UTVariant(name, 0));
        return out ? 3 : 2;
      }
      // A dotted name that is not a parameter refers to some other element of the model, which the
      // definition of a parameter may not do.
      OV3CMessenger::Get()->ReportParameterForbiddenReference(name, expression.GetFileDeclaration(),
                                                              expression.GetLineDeclaration());
      return 1;
    }
    case OV3Expression::PARAMETER: {
      const UTString& name = expression.GetName();
      if (GTSParameter* parameter =
              FindByName<GTSParameter>(m_Parameters, GTSTypedElement::CompareToName, name)) {
        out = new GTSParameterReference(*parameter);
        return out ? 0 : 2;
      }
      if (m_ParameterPass) return 3;
      OV3CMessenger::Get()->ReportErrorUndeclaredElement(name, expression.GetFileDeclaration(),
                                                         expression.GetLineDeclaration());
      return 1;
    }
    default: return 1;
  }
}

// Operators ------------------------------------------------------------------------------------

// Takes the argument list.
int OV3CGTSModelGenerator::GenerateNamedCall(OV3Expression& expression, UTList* arguments,
                                             GTSExpression*& out) {
  static const char* const kBuiltIns[] = {"min",   "max", "abs", "ceil", "intdiv",
                                          "exp",   "floor", "log", "log10", "mod",
                                          "pow",   "sqrt", "Real", "Integer"};
  const UTString& name = expression.GetName();
  bool outsideTable = true;
  UTVariant identifier;
  if (name.Equals(UTString("#"))) {
    identifier = GTSOperator::OperatorNameToVariant(UTString("count"));
    outsideTable = false;
  } else {
    for (const char* builtIn : kBuiltIns)
      if (name.Equals(UTString(builtIn))) outsideTable = false;
    identifier = GTSOperator::OperatorNameToVariant(name);
  }
  out = new GTSOperator(identifier, arguments, outsideTable);
  if (!out) {
    arguments->DeleteWithItems(GTSExpression::Free);
    return 2;
  }
  return 0;
}

// Goes from the flat operator code to its GTS name and from there to the identifier stored in the
// operator. Like GenerateNamedCall it takes over the argument list and frees it with its items if
// no operator can be made.
int OV3CGTSModelGenerator::GenerateOperator(OV3Expression& expression, UTList* arguments,
                                            GTSExpression*& out) {
  UTVariant identifier = GTSOperator::OperatorNameToVariant(
      OV3Expression::OperatorNameToGTS(expression.GetOperatorIdentifier()));
  out = new GTSOperator(identifier, arguments, false);
  if (!out) {
    arguments->DeleteWithItems(GTSExpression::Free);
    return 2;
  }
  return 0;
}

// Expressions ----------------------------------------------------------------------------------

int OV3CGTSModelGenerator::GenerateExpressionArguments(UTList& arguments, UTList& out) {
  for (UTListCell* cell = arguments.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    OV3Expression* argument = static_cast<OV3Expression*>(cell->GetItem());
    if (!argument) continue;
    GTSExpression* generated = nullptr;
    int result = GenerateExpression(*argument, generated);
    if (!IsGood(result)) {
      delete generated;
      FreeExpressionList(out);
      return result;
    }
    if (generated) out.InsertItemLast(generated);
  }
  return 0;
}

// Generates an expression anywhere outside the definitions of parameters. The result can be good
// while out stays null, for an operator without elements, so callers that need an expression test
// both. CURVE is not handled here and ends in an error; GenerateDistribution deals with it at the
// top of an attribute.
int OV3CGTSModelGenerator::GenerateExpression(OV3Expression& expression, GTSExpression*& out) {
  switch (expression.GetType()) {
    case OV3Expression::OPERATOR: {
      if (!expression.GetElements()) return 0;
      bool tooDeep = EnterOperator(expression);
      DepthLevel level(m_Depth);
      if (tooDeep) return 1;
      UTList* arguments = new UTList();
      if (!arguments) return 2;
      int result = GenerateExpressionArguments(*expression.GetElements(), *arguments);
      if (!IsGood(result)) {
        delete arguments;
        return result;
      }
      result = expression.GetOperatorIdentifier() == OV3Expression::BUILTIN
                   ? GenerateNamedCall(expression, arguments, out)
                   : GenerateOperator(expression, arguments, out);
      // Having an operator is what decides. A 3 from one of the arguments has done its work by now
      // and becomes 0, and a good code without an operator becomes 2.
      return out ? 0 : (IsGood(result) ? 2 : result);
    }
    case OV3Expression::CONSTANT:
      out = new GTSConstant(expression.GetConstant());
      return out ? 0 : 2;
    case OV3Expression::ELEMENT: return GenerateReference(expression, out);
    case OV3Expression::PARAMETER: {
      const UTString& name = expression.GetName();
      if (GTSParameter* parameter =
              FindByName<GTSParameter>(m_Parameters, GTSTypedElement::CompareToName, name)) {
        out = new GTSParameterReference(*parameter);
        return out ? 0 : 2;
      }
      if (m_ParameterPass) return 3;
      OV3CMessenger::Get()->ReportErrorUndeclaredElement(name, expression.GetFileDeclaration(),
                                                         expression.GetLineDeclaration());
      return 1;
    }
    default: return 1;
  }
}

// Generates the definition of a named element at the place where it is named. m_Inlining holds the
// names being expanded at the moment, so meeting one of them again means a cycle: with p = q and q
// = p, expanding p leads to q and back to p, whose insertion fails. The name is removed
// afterwards, so a + a may expand a twice side by side.
int OV3CGTSModelGenerator::InlineDefinition(const UTString& name, OV3Expression& definition,
                                            OV3Expression& at, GTSExpression*& out) {
  std::string key = name.ToCString();
  if (!m_Inlining.insert(key).second) {
    std::string text = "circular definition of \"" + key + "\".\n";
    OV3CMessenger::Get()->ReportGenericError(text.c_str(), at.GetFileDeclaration(),
                                             at.GetLineDeclaration());
    return 1;
  }
  // Each inlined definition nests the generation one level deeper: a long chain of observers
  // or parameters defined through one another ends with an error, not a stack overflow.
  char marker = 0;
  // The operator limit cannot replace this check: a chain in which each definition is just the
  // name of the next adds no operator level, yet it deepens the recursion. The distance is taken
  // in whichever direction the stack grows, and the limit is 3 * 1024 * 1024 = 3145728 bytes.
  std::uintptr_t here = reinterpret_cast<std::uintptr_t>(&marker);
  std::uintptr_t used = m_StackBase > here ? m_StackBase - here : here - m_StackBase;
  if (m_StackBase != 0 && used > kNativeStackBudget) {
    // The name has to leave the set on this path too, or a later use of it would be reported as
    // circular.
    m_Inlining.erase(key);
    std::string text = "definitions nested too deeply in \"" + key + "\".\n";
    OV3CMessenger::Get()->ReportGenericError(text.c_str(), at.GetFileDeclaration(),
                                             at.GetLineDeclaration());
    return 1;
  }
  int result = GenerateExpression(definition, out);
  m_Inlining.erase(key);
  return result;
}

// Resolves a name by trying one meaning after the other, and the order decides when several would
// fit. Generated variables, parameters, events and observers come first and give a reference. Then
// come flat parameters and observers without a GTS counterpart yet, whose definitions are inlined,
// and at last symbols, bare names and attribute suffixes.
int OV3CGTSModelGenerator::GenerateReference(OV3Expression& expression, GTSExpression*& out) {
  const UTString& name = expression.GetName();
  if (GTSVariable* variable =
          FindByName<GTSVariable>(m_Variables, GTSTypedElement::CompareToName, name)) {
    out = new GTSVariableReference(*variable);
    return out ? 0 : 2;
  }
  if (GTSParameter* parameter =
          FindByName<GTSParameter>(m_Parameters, GTSTypedElement::CompareToName, name)) {
    out = new GTSParameterReference(*parameter);
    return out ? 0 : 2;
  }
  if (GTSEvent* event = FindByName<GTSEvent>(m_Events, GTSEvent::CompareToName, name)) {
    out = new GTSEventReference(*event);
    if (!out) return 2;
    // Remembers that an expression points at this event, so that HideTransitions refuses to delete
    // it.
    m_ReferencedEvents.insert(event);
    return 0;
  }
  if (GTSObserver* observer =
          FindByName<GTSObserver>(m_Observers, GTSTypedElement::CompareToName, name)) {
    out = new GTSObserverReference(*observer);
    return out ? 0 : 2;
  }
  if (OV3Parameter* parameter = FindFlat<OV3Parameter>(m_FlatParameters, name)) {
    if (!parameter->GetExpression()) return 1;
    return InlineDefinition(name, *parameter->GetExpression(), expression, out);
  }
  // The observer is declared but not generated yet. This happens to expressions in attributes of
  // variables and events, which are built before the observers, and between observers: if A is
  // generated before B, A receives a copy of B's definition, while B can refer to the finished A.
  if (OV3Observer* observer = FindFlat<OV3Observer>(m_FlatObservers, name)) {
    if (!observer->GetExpression()) return 1;
    return InlineDefinition(name, *observer->GetExpression(), expression, out);
  }
  // Where a symbol is expected, an unknown name is the symbol itself, so it becomes a constant
  // without a warning. This holds for dotted names as well, since the test comes before those on
  // the dot.
  if (m_SymbolContext) {
    out = new GTSConstant(UTVariant(name, 0));
    return out ? 0 : 2;
  }
  if (!name.Contains('.')) {
    OV3CMessenger::Get()->ReportWarningValueSetToConstant(name, expression.GetFileDeclaration(),
                                                          expression.GetLineDeclaration());
    out = new GTSConstant(UTVariant(name, 0));
    // Code 3 comes with a finished constant here, so callers must keep the expression and not
    // treat the code as a failure.
    return out ? 3 : 2;
  }
  // x.init, x.reset, e.delay, e.policy: the value of that attribute, generated in place.
  struct Suffix {
    const char* text;
    bool ofEvent;
  };
  static const Suffix kSuffixes[] = {
      {".init", false}, {".reset", false}, {".delay", true}, {".policy", true}};
  for (const Suffix& suffix : kSuffixes) {
    UTString pattern(suffix.text);
    if (!name.Contains(pattern)) continue;
    int length = pattern.GetLength();
    if (name.GetLength() < length) return 1;
    // With "pump.level.init", 15 characters long, and the pattern ".init" of 5, the first 10
    // characters give the element "pump.level", and the pattern without its dot gives the
    // attribute "init".
    UTString element = name.Extract(0, name.GetLength() - length);
    UTString attributeName = pattern.Extract(1, length - 1);
    UTAVLTree* attributes = nullptr;
    if (suffix.ofEvent) {
      OV3Event* event = FindFlat<OV3Event>(m_FlatEvents, element);
      attributes = event ? event->GetAttributes() : nullptr;
    } else {
      OV3Variable* variable = FindFlat<OV3Variable>(m_FlatVariables, element);
      attributes = variable ? variable->GetAttributes() : nullptr;
    }
    // An element that was not found leaves attributes null, and the lookup then finds nothing, so
    // a missing element and a missing attribute end in the same error.
    OV3Attribute* attribute = FindFlat<OV3Attribute>(attributes, attributeName);
    if (!attribute || !attribute->GetExpression()) return 1;
    // The full dotted name is the key for detecting cycles, so x.init may use x.reset, while an
    // x.init that leads back to itself is reported.
    return InlineDefinition(name, *attribute->GetExpression(), expression, out);
  }
  OV3CMessenger::Get()->ReportErrorUndeclaredElement(name, expression.GetFileDeclaration(),
                                                     expression.GetLineDeclaration());
  return 1;
}

// Variables, events, attributes, observers -----------------------------------------------------

int OV3CGTSModelGenerator::GenerateVariables() {
  int id = 0;
  return ForEachInTree(m_FlatVariables, [&](void* item) {
    OV3Variable* flat = static_cast<OV3Variable*>(item);
    if (!flat) return 1;
    GTSVariable* variable = nullptr;
    int result = GenerateVariable(id, *flat, variable);
    if (!IsGood(result)) return result;
    m_Variables->InsertItem(variable);
    ++id;
    return 0;
  });
}

// Makes one GTS variable with its attributes. The type is checked before anything is allocated, so
// that early return has nothing to free.
int OV3CGTSModelGenerator::GenerateVariable(int id, OV3Variable& flatVariable,
                                            GTSVariable*& variable) {
  if (!flatVariable.GetAttributes()) return 1;
  UTVariant::Type type = 0;
  UTString typeName;
  if (!MapType(flatVariable, false, type, typeName)) {
    OV3CMessenger::Get()->ReportErrorUnknownType(flatVariable.GetName(), UTString(), -1);
    return 1;
  }
  UTAVLTree* attributes = new UTAVLTree(GTSAttribute::CompareByName);
  if (!attributes) return 2;
  // In the attributes of a symbol variable a bare name such as WORKING is a value and not an
  // undeclared element. The flag belongs to the generator, so it is reset right after the
  // attributes and before the result is examined; left set, it would hide warnings in whatever is
  // generated next.
  m_SymbolContext = flatVariable.GetType() == OV3TypedElement::SYMBOL;
  int result = GenerateAttributes(*flatVariable.GetAttributes(), *attributes);
  m_SymbolContext = false;
  if (!IsGood(result)) {
    attributes->DeleteWithItems(GTSAttribute::Free);
    return result;
  }
  // A variable counts as a state variable exactly when it has an "init" attribute; the value of
  // the attribute plays no part.
  bool isState = FindFlat<OV3Attribute>(flatVariable.GetAttributes(), UTString("init")) != nullptr;
  variable = new GTSVariable(flatVariable.GetName(), type, id, attributes, isState, typeName);
  if (!variable) {
    attributes->DeleteWithItems(GTSAttribute::Free);
    return 2;
  }
  return 0;
}

int OV3CGTSModelGenerator::GenerateEvents() {
  return ForEachInTree(m_FlatEvents, [&](void* item) {
    OV3Event* flat = static_cast<OV3Event*>(item);
    if (!flat) return 1;
    GTSEvent* event = nullptr;
    int result = GenerateEvent(*flat, event);
    if (!IsGood(result)) return result;
    m_Events->InsertItem(event);
    return 0;
  });
}

// Returns false when a hidden attribute holds the literal constant true. A value of false, an
// expression that would have to be evaluated, or no attributes at all leave the event visible. A
// false result does not stop the event from being generated: GenerateEvent just adds it to the
// hidden list.
bool OV3CGTSModelGenerator::IsEventToGenerate(OV3Event& event) {
  bool hidden = false;
  ForEachInTree(event.GetAttributes(), [&](void* item) {
    OV3Attribute* attribute = static_cast<OV3Attribute*>(item);
    if (attribute && attribute->GetName().Contains(UTString("hidden"))) {
      OV3Expression* value = attribute->GetExpression();
      if (value && value->GetType() == OV3Expression::CONSTANT &&
          value->GetConstant().IsBool() && value->GetConstant().Equals(true))
        hidden = true;
    }
    return 0;
  });
  return !hidden;
}

bool OV3CGTSModelGenerator::IsHidden(const UTString& name) const {
  return m_HiddenNames.count(name.ToCString()) != 0;
}

// An event both hidden by attribute and named in a hide declaration is listed once: a second
// entry would make its removal fail.
void OV3CGTSModelGenerator::AddHidden(const UTString& name) {
  if (!m_HiddenNames.insert(name.ToCString()).second) return;
  m_HiddenEvents->InsertItemLast(new UTString(name));
}

int OV3CGTSModelGenerator::GenerateEvent(OV3Event& flatEvent, GTSEvent*& event) {
  // A hidden event is generated all the same. HideTransitions must find it in m_Events to remove
  // it, and an expression that names it must resolve to it so that the reference can be reported.
  if (!IsEventToGenerate(flatEvent)) AddHidden(flatEvent.GetName());
  int result = OV3CChecker::CheckDelayConsistency(flatEvent);
  if (!IsGood(result)) return result;
  UTAVLTree* attributes = new UTAVLTree(GTSAttribute::CompareByName);
  if (!attributes) return 2;
  if (flatEvent.GetAttributes())
    result = GenerateAttributes(*flatEvent.GetAttributes(), *attributes);
  if (!IsGood(result)) {
    attributes->DeleteWithItems(GTSAttribute::Free);
    return result;
  }
  event = new GTSEvent(flatEvent.GetName(), attributes);
  if (!event) {
    attributes->DeleteWithItems(GTSAttribute::Free);
    return 2;
  }
  return 0;
}

// Fills the tree of the caller, who frees it with its contents on failure. An attribute that
// yields nothing, such as "hidden", is passed over without an error.
int OV3CGTSModelGenerator::GenerateAttributes(UTAVLTree& flatAttributes, UTAVLTree& attributes) {
  return ForEachInTree(&flatAttributes, [&](void* item) {
    OV3Attribute* flat = static_cast<OV3Attribute*>(item);
    if (!flat) return 1;
    GTSAttribute* attribute = nullptr;
    int result = GenerateAttribute(*flat, attribute);
    if (!IsGood(result)) return result;
    if (attribute) attributes.InsertItem(attribute);
    return 0;
  });
}

// Success with a null attribute means that there is nothing to carry over: "hidden" has already
// been handled by IsEventToGenerate, and an attribute without an expression has no value.
int OV3CGTSModelGenerator::GenerateAttribute(OV3Attribute& flatAttribute,
                                             GTSAttribute*& attribute) {
  if (flatAttribute.GetName().Equals(UTString("hidden")) || !flatAttribute.GetExpression())
    return 0;
  GTSDistribution* distribution = nullptr;
  int result = GenerateDistribution(*flatAttribute.GetExpression(), distribution);
  if (IsGood(result) && !distribution) result = 2;
  if (!IsGood(result)) {
    delete distribution;
    OV3CMessenger::Get()->ReportErrorAttributeDistributionCreation(
        flatAttribute.GetName(), flatAttribute.GetFileDeclaration(),
        flatAttribute.GetLineDeclaration());
    return result;
  }
  attribute = new GTSAttribute(flatAttribute.GetName(), distribution);
  if (!attribute) {
    delete distribution;
    return 2;
  }
  return 0;
}

// Tells three forms apart by the outermost expression: a curve becomes an empirical distribution,
// a call by name a standard distribution, and the rest an ordinary expression. Only the top level
// counts: a call inside a sum goes through GenerateExpression and becomes an operator in
// GenerateNamedCall.
int OV3CGTSModelGenerator::GenerateDistribution(OV3Expression& expression,
                                                GTSDistribution*& distribution) {
  if (expression.GetType() == OV3Expression::CURVE) {
    UTList* points = new UTList();
    if (!points) return 2;
    for (UTListCell* cell = expression.GetElements() ? expression.GetElements()->GetNthCell(1)
                                                      : nullptr;
         cell; cell = cell->GetNextCell()) {
      OV3CurvePoint* point = static_cast<OV3CurvePoint*>(cell->GetItem());
      if (!point) {
        points->DeleteWithItems(GTSDistributionPoint::Free);
        return 1;
      }
      // Both coordinates of a point become constants in a list of two, so a point (10, 0.5) gives
      // the list 10, 0.5, in that order.
      UTList* coordinates = new UTList();
      coordinates->InsertItemLast(new GTSConstant(UTVariant(point->GetFirstCoordinate())));
      coordinates->InsertItemLast(new GTSConstant(UTVariant(point->GetSecondCoordinate())));
      points->InsertItemLast(new GTSDistributionPoint(coordinates));
    }
    distribution = new GTSEmpiricalDistribution(expression.GetName(), points);
    return distribution ? 0 : 2;
  }
  if (expression.GetType() == OV3Expression::OPERATOR &&
      expression.GetOperatorIdentifier() == OV3Expression::BUILTIN) {
    UTList* arguments = new UTList();
    if (!arguments) return 2;
    if (expression.GetElements()) {
      int result = GenerateExpressionArguments(*expression.GetElements(), *arguments);
      if (!IsGood(result)) {
        delete arguments;
        return result;
      }
    }
    // "#" is an operator and not a distribution, so it gets the same translation to "count" as in
    // GenerateNamedCall.
    if (expression.GetName().Equals(UTString("#"))) {
      distribution = new GTSOperator(GTSOperator::OperatorNameToVariant(UTString("count")),
                                     arguments, false);
    } else {
      distribution = new GTSStandardDistribution(expression.GetName(), arguments);
    }
    if (!distribution) {
      arguments->DeleteWithItems(GTSExpression::Free);
      return 2;
    }
    return 0;
  }
  GTSExpression* value = nullptr;
  int result = GenerateExpression(expression, value);
  // The value is handed over even when the code is an error, because GenerateAttribute deletes
  // whatever it receives on failure.
  distribution = value;
  return result;
}

// Observers are stored one by one, so a later one can refer to those already in m_Observers. Ids
// run from 0 without gaps, as for variables.
int OV3CGTSModelGenerator::GenerateObservers() {
  int id = 0;
  return ForEachInTree(m_FlatObservers, [&](void* item) {
    OV3Observer* flat = static_cast<OV3Observer*>(item);
    if (!flat) return 1;
    GTSObserver* observer = nullptr;
    int result = GenerateObserver(id, *flat, observer);
    if (!IsGood(result)) return result;
    m_Observers->InsertItem(observer);
    ++id;
    return 0;
  });
}

int OV3CGTSModelGenerator::GenerateObserver(int id, OV3Observer& flatObserver,
                                            GTSObserver*& observer) {
  if (!flatObserver.GetExpression()) return 1;
  GTSExpression* expression = nullptr;
  // The observer's own name is being defined: a reference back to it is a cycle.
  std::string key = flatObserver.GetName().ToCString();
  // Without this entry an observer defined through itself would be expanded once more before the
  // cycle showed up, since its expression is generated directly here and not through
  // InlineDefinition.
  m_Inlining.insert(key);
  int result = GenerateExpression(*flatObserver.GetExpression(), expression);
  m_Inlining.erase(key);
  if (IsGood(result) && !expression) result = 2;
  if (!IsGood(result)) {
    delete expression;
    return result;
  }
  UTVariant::Type type = 0;
  UTString typeName;
  if (!MapType(flatObserver, true, type, typeName)) {
    delete expression;
    OV3CMessenger::Get()->ReportErrorUnknownType(flatObserver.GetName(), UTString(), -1);
    return 1;
  }
  observer = new GTSObserver(flatObserver.GetName(), type, typeName, id, expression);
  if (!observer) {
    delete expression;
    return 2;
  }
  return 0;
}

// Instructions ---------------------------------------------------------------------------------

int OV3CGTSModelGenerator::GenerateVariableReference(OV3Expression& name,
                                                     GTSVariableReference*& out) {
  GTSVariable* variable =
      FindByName<GTSVariable>(m_Variables, GTSTypedElement::CompareToName, name.GetName());
  if (!variable) {
    OV3CMessenger::Get()->ReportErrorUndeclaredElement(name.GetName(), name.GetFileDeclaration(),
                                                       name.GetLineDeclaration());
    return 1;
  }
  out = new GTSVariableReference(*variable);
  return out ? 0 : 2;
}

// Generates left := right. The reference and the value belong to this method until the manager has
// made the assignment; on failure both are freed here. The instruction itself belongs to the
// manager.
int OV3CGTSModelGenerator::GenerateAssignment(OV3Expression& left, OV3Expression& right,
                                              GTSInstructionManager& manager,
                                              GTSInstruction*& out) {
  GTSVariableReference* reference = nullptr;
  int result = GenerateVariableReference(left, reference);
  if (!IsGood(result)) return result;
  // The type of the assigned variable decides how bare names on the right are read. The flag
  // covers the right-hand side alone and is cleared before the result is tested, so an error
  // return does not leave it set.
  m_SymbolContext = reference->GetVariable()->GetType() == 5;
  GTSExpression* value = nullptr;
  result = GenerateExpression(right, value);
  m_SymbolContext = false;
  if (!IsGood(result) || !value) {
    delete value;
    delete reference;
    return IsGood(result) ? 2 : result;
  }
  out = manager.CreateAssignment(reference, value);
  if (!out) {
    delete reference;
    delete value;
    return 2;
  }
  return 0;
}

// Works like GenerateAssignment with a condition added. On failure the reference and the value are
// freed but the condition is not: it stays with the caller.
int OV3CGTSModelGenerator::GenerateConditionalAssignment(GTSExpression& condition,
                                                         OV3Expression& left,
                                                         OV3Expression& right,
                                                         GTSInstructionManager& manager,
                                                         GTSInstruction*& out) {
  GTSVariableReference* reference = nullptr;
  int result = GenerateVariableReference(left, reference);
  if (!IsGood(result)) return result;
  m_SymbolContext = reference->GetVariable()->GetType() == 5;
  GTSExpression* value = nullptr;
  result = GenerateExpression(right, value);
  m_SymbolContext = false;
  if (!IsGood(result) || !value) {
    delete value;
    delete reference;
    return IsGood(result) ? 2 : result;
  }
  out = manager.CreateConditionalAssignment(reference, &condition, value);
  if (!out) {
    delete reference;
    delete value;
    return 2;
  }
  return 0;
}

// Appends the GTS instructions for one flat instruction to out, which may be none, one or several.
// Blocks are flattened into the same list, so nesting of blocks leaves no trace. The list does not
// own the instructions; the manager does, which is why error returns leave them alone. inAction is
// handed to the checker, which is told whether the instruction belongs to an action or to the
// assertion.
int OV3CGTSModelGenerator::GenerateInstruction(OV3Instruction& instruction,
                                               GTSInstructionManager& manager, UTList& out,
                                               bool inAction) {
  switch (instruction.GetType()) {
    case OV3Instruction::IF_THEN: return GenerateIfThen(instruction, manager, out, inAction);
    case OV3Instruction::BLOCK: {
      UTList* block = instruction.GetBlockOfInstructions();
      if (!block) return 0;
      for (UTListCell* cell = block->GetNthCell(1); cell; cell = cell->GetNextCell()) {
        OV3Instruction* item = static_cast<OV3Instruction*>(cell->GetItem());
        if (!item) return 1;
        int result = GenerateInstruction(*item, manager, out, inAction);
        if (!IsGood(result)) return result;
      }
      return 0;
    }
    case OV3Instruction::FUNCTION_CALL: return 1;
    case OV3Instruction::ASSIGNMENT:
    case OV3Instruction::BIDIRECTIONAL: {
      OV3Expression* left = instruction.GetLeftHandSide();
      OV3Expression* right = instruction.GetRightHandSide();
      if (!left || !right) return 0;
      int result = OV3CChecker::CheckVariablesInstructionExpressionConsistency(
          left, m_FlatVariables, inAction);
      if (!IsGood(result)) return result;
      GTSInstruction* generated = nullptr;
      result = GenerateAssignment(*left, *right, manager, generated);
      if (!IsGood(result)) return result;
      out.InsertItemLast(generated);
      // A bidirectional assignment between a and b yields two instructions, a := b and then b :=
      // a. The second call swaps the sides, so both of them must be references to variables.
      if (instruction.GetType() == OV3Instruction::BIDIRECTIONAL) {
        generated = nullptr;
        result = GenerateAssignment(*right, *left, manager, generated);
        if (!IsGood(result)) return result;
        out.InsertItemLast(generated);
      }
      return 0;
    }
    case OV3Instruction::SKIP: {
      GTSInstruction* skip = manager.CreateSkip();
      if (!skip) return 2;
      out.InsertItemLast(skip);
      return 0;
    }
  }
  return 1;
}

// There is no if-then in the output: the condition moves into the instructions of the then-part.
// From "if c then { a := 1; b := 2 }" come two assignments, each with its own copy of c. With
// nested if-thens the inner call puts its condition on first and the outer call multiplies its own
// onto the result.
int OV3CGTSModelGenerator::GenerateIfThen(OV3Instruction& instruction,
                                          GTSInstructionManager& manager, UTList& out,
                                          bool inAction) {
  if (!instruction.GetCondition()) return 0;
  GTSExpression* condition = nullptr;
  int result = GenerateExpression(*instruction.GetCondition(), condition);
  if (!IsGood(result) || !condition) {
    delete condition;
    return IsGood(result) ? 2 : result;
  }
  if (!instruction.GetThenInstruction()) {
    delete condition;
    return result;
  }
  // The then-part goes into a list of its own, since multiplying the condition into out would also
  // affect instructions generated before this if-then.
  UTList generated;
  result = GenerateInstruction(*instruction.GetThenInstruction(), manager, generated, inAction);
  if (!IsGood(result)) {
    delete condition;
    return result;
  }
  bool conditioned = false;
  for (UTListCell* cell = generated.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSInstruction* item = static_cast<GTSInstruction*>(cell->GetItem());
    GTSExpression* copy = nullptr;
    if (!item || condition->Copy(copy) != 0 || !copy) {
      delete copy;
      delete condition;
      return 2;
    }
    // A result of 0 means that the instruction has taken the copy. Otherwise the copy is still
    // owned here and must be deleted, and the instruction goes without the condition.
    if (manager.MultiplyConditionByExpression(*copy, *item) == 0)
      conditioned = true;
    else
      delete copy;
  }
  delete condition;
  // Once one assignment carries the condition, the then-part joins the output, each instruction
  // once. The instructions just made are new, so only the shared skip can be there already:
  // checking it alone keeps a long assertion of if-thens linear.
  if (conditioned) {
    // The manager hands out one shared skip, so comparing pointers is enough to recognize it in
    // the list.
    GTSInstruction* skip = manager.CreateSkip();
    bool skipSeen = false;
    for (UTListCell* cell = generated.GetNthCell(1); cell; cell = cell->GetNextCell()) {
      void* item = cell->GetItem();
      if (item == skip) {
        if (skipSeen || out.Contains(item)) continue;
        skipSeen = true;
      }
      out.InsertItemLast(item);
    }
  }
  return 0;
}

// Reduces the instructions of an action to the single one a transition needs: a skip for none, the
// instruction itself for one, and a block for two or more.
int OV3CGTSModelGenerator::GenerateActionBlock(UTList& instructions,
                                               GTSInstructionManager& manager,
                                               GTSInstruction*& out) {
  // An action that yields no instruction (an if-then around a skip, say) still fires: the
  // transition is kept with a skip rather than dropped.
  if (instructions.IsEmpty()) {
    out = manager.CreateSkip();
    return out ? 0 : 2;
  }
  if (instructions.GetItemNumber() == 1) {
    out = static_cast<GTSInstruction*>(instructions.GetFirstItem());
    return out ? 0 : 1;
  }
  // The list passed in is a local of GenerateTransition and ends with it, so the block gets a list
  // of its own, which must be deleted here if no block is made.
  UTList* copy = instructions.Copy();
  if (!copy) return 2;
  out = manager.CreateBlock(copy);
  if (!out) {
    delete copy;
    return 2;
  }
  return 0;
}

// Generates the instructions of the assertion into one list and wraps them according to their
// number. None gives a skip, so that transitions still have an assertion to point to; one is used
// directly under the name "assertion"; two or more become a fixpoint procedure of that name.
int OV3CGTSModelGenerator::GenerateAssertion(UTList& flatAssertion,
                                             GTSInstructionManager& manager,
                                             GTSInstruction*& out) {
  UTList instructions;
  for (UTListCell* cell = flatAssertion.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    OV3Instruction* item = static_cast<OV3Instruction*>(cell->GetItem());
    if (!item) return 1;
    int result = GenerateInstruction(*item, manager, instructions, false);
    if (!IsGood(result)) return result;
  }
  if (instructions.IsEmpty()) {
    out = manager.CreateSkip();
    return out ? 0 : 2;
  }
  if (instructions.GetItemNumber() == 1) {
    out = static_cast<GTSInstruction*>(instructions.GetFirstItem());
    manager.NameInstruction(out, UTString("assertion"));
    return 0;
  }
  UTList* copy = instructions.Copy();
  if (!copy) return 2;
  out = manager.CreateProcedureFixPoint(UTString("assertion"), copy);
  if (!out) {
    delete copy;
    return 2;
  }
  return 0;
}

// Transitions ----------------------------------------------------------------------------------

int OV3CGTSModelGenerator::GenerateTransitions(UTList& flatTransitions,
                                               GTSInstructionManager& manager,
                                               GTSInstruction& assertion, UTArray& out) {
  int slot = 0;
  for (UTListCell* cell = flatTransitions.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    OV3Transition* transition = static_cast<OV3Transition*>(cell->GetItem());
    if (!transition) return 1;
    // Transitions of hidden events are not generated, so none of them points to an event that
    // HideTransitions deletes afterwards.
    if (IsHidden(transition->GetName())) continue;
    UTList made;
    int result = GenerateTransition(*m_FlatEvents, *transition, manager, assertion, made);
    // Stored before the result is tested: after a failure the transitions already made must be in
    // the array, because that is where ReleaseGTSParts finds them to free them.
    for (UTListCell* m = made.GetNthCell(1); m; m = m->GetNextCell()) {
      static_cast<GTSTransition*>(m->GetItem())->SetId(slot);
      out.SetCell(slot++, m->GetItem());
    }
    if (!IsGood(result)) return result;
  }
  return 0;
}

// Makes the GTS transitions of one flat transition. Flattening can yield several members, and each
// one with a guard and an action becomes a transition of its own for the same event. The assertion
// is shared between them. Transitions made before an error stay in out for the caller to store.
int OV3CGTSModelGenerator::GenerateTransition(UTAVLTree& flatEvents, OV3Transition& transition,
                                              GTSInstructionManager& manager,
                                              GTSInstruction& assertion, UTList& out) {
  GTSEvent* event =
      FindByName<GTSEvent>(m_Events, GTSEvent::CompareToName, transition.GetName());
  if (!event) return 1;
  UTList members;
  int result = FlattenOVTransition(flatEvents, transition, members);
  if (!IsGood(result)) return result;
  for (UTListCell* cell = members.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    OV3SynchronizedEvent* member = static_cast<OV3SynchronizedEvent*>(cell->GetItem());
    if (!member || !member->GetGuard() || !member->GetAction()) continue;
    GTSExpression* guard = nullptr;
    int code = GenerateExpression(*member->GetGuard(), guard);
    if (!IsGood(code) || !guard) {
      delete guard;
      return IsGood(code) ? 2 : code;
    }
    UTList instructions;
    code = GenerateInstruction(*member->GetAction(), manager, instructions, true);
    GTSInstruction* action = nullptr;
    if (IsGood(code)) code = GenerateActionBlock(instructions, manager, action);
    if (!IsGood(code) || !action) {
      // Only the guard needs freeing here, since instructions generated for the action belong to
      // the manager.
      delete guard;
      return IsGood(code) ? 2 : code;
    }
    GTSTransition* made = new GTSTransition(event, guard, action, &assertion);
    if (!made) {
      delete guard;
      return 2;
    }
    out.InsertItemLast(made);
  }
  return 0;
}

// Removes the hidden events from the finished tables. Their transitions were skipped by
// GenerateTransitions, so what can still point to such an event is an expression, and that is
// checked before the deletion. A hidden name without an event is an error.
int OV3CGTSModelGenerator::HideTransitions() {
  std::set<std::string> removed;
  for (UTListCell* cell = m_HiddenEvents->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTString* name = static_cast<UTString*>(cell->GetItem());
    if (!name) return 1;
    // A name hidden twice (two hide declarations) is removed once.
    if (!removed.insert(name->ToCString()).second) continue;
    GTSEvent* event = FindByName<GTSEvent>(m_Events, GTSEvent::CompareToName, *name);
    if (!event) {
      OV3CMessenger::Get()->ReportErrorHideUndeclaredEvent(*name);
      return 1;
    }
    // Removing an event that an expression still names would leave that reference dangling.
    if (m_ReferencedEvents.count(event)) {
      std::string text = "hidden event \"" + std::string(name->ToCString()) +
                         "\" is referred to by an expression.\n";
      OV3CMessenger::Get()->ReportGenericError(text.c_str(), UTString(), -1);
      return 1;
    }
    // The event leaves the tree before it is deleted, because the tree finds it by its name.
    m_Events->RemoveItem(event);
    delete event;
  }
  return 0;
}
