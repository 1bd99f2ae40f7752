// GTSXMLReader: builds GTS models from GTS XML trees. Every construct stops at its first
// failing part; whatever was built for a failing construct is freed, so a failed load hands
// out nothing.
#include "gtscore/GTSXMLReader.h"

#include <cmath>
#include <cstring>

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
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "gtscore/GTSXMLReaderErrorMessenger.h"
#include "utility/UTAVLTree.h"
#include "utility/UTArray.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTNamePointerMap.h"
#include "utility/UTPair.h"
#include "utility/UTString.h"
#include "utility/UTXMLDocument.h"
#include "utility/UTXMLParser.h"
#include "utility/UTXMLTerm.h"

namespace {

bool HasTag(UTXMLTerm const& term, char const* tag) {
  return std::strcmp(term.GetTag().ToCString(), tag) == 0;
}

bool IsOneOf(UTXMLTerm const& term, char const* const* tags) {
  for (; *tags; ++tags) {
    if (HasTag(term, *tags)) return true;
  }
  return false;
}

// Operators the modelling language writes with symbols or keywords, and those it writes as
// function calls (whose XML elements hold every argument).
char const* const kInfixOperators[] = {"or",  "and", "not",    "gt",   "lt",    "geq", "leq",
                                       "eq",  "df",  "neg",    "add",  "sub",   "mul", "div",
                                       "intdiv", "plus", "minus", "ite", "count", nullptr};
char const* const kFunctionOperators[] = {"min",   "max",   "abs",     "ceil",  "exp",
                                          "floor", "log",   "log10",   "mod",   "pow",
                                          "sqrt",  "Real",  "Integer", "Dirac", "exponential",
                                          "Weibull", "constant", nullptr};
char const* const kStandardDistributions[] = {"exponential", "Dirac", "constant", "Weibull",
                                              "uniform", nullptr};

UTString const& AttributeName() {
  static UTString const name("name");
  return name;
}

UTString const& AttributeValue() {
  static UTString const value("value");
  return value;
}

UTString const& AttributeType() {
  static UTString const type("type");
  return type;
}

UTString const& InitAttribute() {
  static UTString const init("init");
  return init;
}

}  // namespace

GTSXMLReader::GTSXMLReader(GTSXMLReaderErrorMessenger& messenger)
    : m_Messenger(&messenger), m_PendingVariables(new UTList()),
      m_PendingParameters(new UTList()), m_PendingEvents(new UTList()),
      m_PendingObservers(new UTList()), m_Variables(nullptr), m_Parameters(nullptr),
      m_Events(nullptr), m_Observers(nullptr), m_Procedures(new UTNamePointerMap()),
      m_Instructions(nullptr), m_Transitions(nullptr) {}

GTSXMLReader::~GTSXMLReader() {
  m_PendingVariables->DeleteWithItems(UTPair::Free);
  m_PendingParameters->DeleteWithItems(UTPair::Free);
  m_PendingEvents->DeleteWithItems(UTPair::Free);
  m_PendingObservers->DeleteWithItems(UTPair::Free);
  delete m_Procedures;
}

void GTSXMLReader::ClearWork() {
  m_PendingVariables->DeleteItems(UTPair::Free);
  m_PendingParameters->DeleteItems(UTPair::Free);
  m_PendingEvents->DeleteItems(UTPair::Free);
  m_PendingObservers->DeleteItems(UTPair::Free);
  delete m_Procedures;
  m_Procedures = new UTNamePointerMap();
}

void GTSXMLReader::SetOwner(char const* kind, UTString const& name) {
  m_OwnerKind = UTString(kind);
  m_OwnerName = name;
}

int GTSXMLReader::ReadReal(UTString const& text, double& value) {
  value = text.ToDouble();
  if (std::isfinite(value)) return 0;
  m_Messenger->ReportErrorNonFiniteReal(text, m_OwnerKind, m_OwnerName);
  return 1;
}

void GTSXMLReader::DiscardBlock() {
  // A model over the parts frees them all in the right order (transitions before the
  // instructions they point to).
  GTSModel* partial = new GTSModel(nullptr, m_Variables, m_Events, m_Parameters, m_Observers,
                                   m_Instructions, nullptr, m_Transitions);
  delete partial;
  m_Variables = m_Parameters = m_Events = m_Observers = nullptr;
  m_Instructions = nullptr;
  m_Transitions = nullptr;
  ClearWork();
}

UTVariant::Type GTSXMLReader::GetType(UTString const& word) {
  char const* text = word.ToCString();
  if (std::strcmp(text, "Boolean") == 0) return 1;
  if (std::strcmp(text, "Integer") == 0) return 2;
  if (std::strcmp(text, "Real") == 0) return 3;
  if (std::strcmp(text, "Symbol") == 0) return 5;
  return 4;
}

// File: an XML declaration, then one root "orvane" and nothing else beside comments (the
// DOCTYPE line is not examined).
int GTSXMLReader::LoadGTSFile(FILE& file, GTSModel*& model) {
  UTXMLDocument document;
  // A model file is one document: a second root or a garbled declaration means a damaged or
  // concatenated file, never something to skip in silence.
  UTXMLParser parser(false);
  parser.SetStrict(true);
  parser.ParseFile(&document, &file);
  UTXMLTerm* root = document.FindRoot(UTString("orvane"));
  if (!root || !root->IsNode()) return 1;
  return LoadGTSModel(*root, model);
}

// orvane := (define-domain | define-block | other)*
int GTSXMLReader::LoadGTSModel(UTXMLTerm& root, GTSModel*& model) {
  UTAVLTree* domains = new UTAVLTree(GTSDomain::CompareByName);
  GTSModel* built = nullptr;
  int result = 0;
  for (UTListCell* cell = root.GetChildren().GetNthCell(1); cell && result == 0;
       cell = cell->GetNextCell()) {
    UTXMLTerm* child = static_cast<UTXMLTerm*>(cell->GetItem());
    if (!child->IsNode()) continue;
    if (HasTag(*child, "define-domain")) {
      GTSDomain* domain = nullptr;
      result = CreateDomain(*child, domain);
      if (result == 0) domains->InsertItem(domain);
    } else if (HasTag(*child, "define-block")) {
      GTSModel* block = nullptr;
      result = CreateGTSModel(*child, block);
      if (result == 0) {
        // Each block replaces the previous one; the earlier model is not handed out.
        delete built;
        built = block;
      }
    }
  }
  // Without any block there is no model to hand out: callers would otherwise go on with
  // nothing loaded.
  if (result != 0 || !built) {
    domains->DeleteWithItems(GTSDomain::Free);
    delete built;
    return result != 0 ? result : 1;
  }
  built->SetDomains(domains);
  model = built;
  return 0;
}

// define-domain := Symbol*
int GTSXMLReader::CreateDomain(UTXMLTerm& element, GTSDomain*& domain) {
  UTList* symbols = new UTList();
  for (UTListCell* cell = element.GetChildren().GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTXMLTerm* child = static_cast<UTXMLTerm*>(cell->GetItem());
    if (!child->IsNode() || !HasTag(*child, "Symbol")) {
      symbols->DeleteWithItems(UTVariant::Free);
      return 1;
    }
    symbols->InsertItemLast(new UTVariant(child->GetAttributeValue(AttributeValue())));
  }
  domain = new GTSDomain(element.GetAttributeValue(AttributeName()), symbols);
  return 0;
}

// define-block := (define-parameter | define-variable | define-event | define-observer |
//                  assertion | define-procedure | initialization | transition)*
int GTSXMLReader::CreateGTSModel(UTXMLTerm& block, GTSModel*& model) {
  UTString name = block.GetAttributeValue(AttributeName());
  ClearWork();
  m_Variables = new UTAVLTree(GTSTypedElement::CompareByName);
  m_Parameters = new UTAVLTree(GTSTypedElement::CompareByName);
  m_Observers = new UTAVLTree(GTSTypedElement::CompareByName);
  m_Events = new UTAVLTree(GTSEvent::CompareByName);
  m_Transitions = new UTArray();
  m_Instructions = new GTSInstructionManager();

  UTList& children = block.GetChildren();
  int result = 0;
  int transitionNumber = 0;
  for (UTListCell* cell = children.GetNthCell(1); cell && result == 0; cell = cell->GetNextCell()) {
    UTXMLTerm* child = static_cast<UTXMLTerm*>(cell->GetItem());
    if (HasTag(*child, "transition")) {
      ++transitionNumber;
    } else if (HasTag(*child, "define-variable")) {
      result = CreateVariable(*child);
    } else if (HasTag(*child, "define-parameter")) {
      result = CreateParameter(*child);
    } else if (HasTag(*child, "define-event")) {
      result = CreateEvent(*child);
    } else if (HasTag(*child, "define-observer")) {
      result = CreateObserver(*child);
    } else if (!HasTag(*child, "assertion") && !HasTag(*child, "define-procedure") &&
               !HasTag(*child, "initialization")) {
      m_Messenger->ReportErrorUnknownTag(child->GetTag());
      result = 1;
    }
  }
  if (result == 0) result = CreateVariablesExpressions();
  if (result == 0) result = CreateParametersExpressions();
  if (result == 0) result = CreateEventsExpressions();
  if (result == 0) result = CreateObserversExpressions();

  // One growth of the array for all transitions: growing slot by slot in steps of the default
  // size would copy the array again for every step.
  if (result == 0 && transitionNumber > 0) m_Transitions->ExtendUpToIndex(transitionNumber - 1);
  GTSInstruction* assertion = nullptr;
  GTSInstruction* initialisation = nullptr;
  for (UTListCell* cell = children.GetNthCell(1); cell && result == 0; cell = cell->GetNextCell()) {
    UTXMLTerm* child = static_cast<UTXMLTerm*>(cell->GetItem());
    if (HasTag(*child, "transition")) {
      UTXMLTerm* label = child->GetNthChild(1);
      SetOwner("transition of event",
               label ? label->GetAttributeValue(AttributeName()) : UTString());
      result = CreateTransition(*child);
    } else if (HasTag(*child, "assertion")) {
      SetOwner("assertion of block", name);
      result = CreateAssertion(*child, assertion);
    } else if (HasTag(*child, "define-procedure")) {
      SetOwner("procedure", child->GetAttributeValue(AttributeName()));
      result = CreateProcedure(*child);
    } else if (HasTag(*child, "initialization")) {
      SetOwner("initialization of block", name);
      UTXMLTerm* body = child->GetNthNodeChild(1);
      result = body ? CreateInstruction(*body, initialisation) : 1;
    }
  }
  if (result == 0 && assertion && initialisation) {
    m_Messenger->ReportErrorNotWellFormedGTSModel(name);
    result = 1;
  }
  if (result != 0) {
    DiscardBlock();
    return result;
  }
  if (assertion) {
    AssignAssertionToTransitions(*assertion, *m_Transitions);
  } else {
    assertion = initialisation;
  }
  GTSModel* built = new GTSModel(nullptr, m_Variables, m_Events, m_Parameters, m_Observers,
                                 m_Instructions, assertion, m_Transitions);
  built->SetName(name);
  m_Variables = m_Parameters = m_Events = m_Observers = nullptr;
  m_Instructions = nullptr;
  m_Transitions = nullptr;
  ClearWork();
  model = built;
  return 0;
}

int GTSXMLReader::CreateVariable(UTXMLTerm& element) {
  UTString type = element.GetAttributeValue(AttributeType());
  GTSVariable* variable =
      new GTSVariable(element.GetAttributeValue(AttributeName()), GetType(type),
                      m_Variables->GetItemNumber(), new UTAVLTree(GTSAttribute::CompareByName),
                      false, type);
  m_Variables->InsertItem(variable);
  m_PendingVariables->InsertItemLast(new UTPair(&element, variable));
  return 0;
}

int GTSXMLReader::CreateParameter(UTXMLTerm& element) {
  UTString type = element.GetAttributeValue(AttributeType());
  GTSParameter* parameter =
      new GTSParameter(element.GetAttributeValue(AttributeName()), GetType(type), nullptr, type);
  m_Parameters->InsertItem(parameter);
  m_PendingParameters->InsertItemLast(new UTPair(&element, parameter));
  return 0;
}

int GTSXMLReader::CreateEvent(UTXMLTerm& element) {
  GTSEvent* event = new GTSEvent(element.GetAttributeValue(AttributeName()),
                                 m_Events->GetItemNumber(),
                                 new UTAVLTree(GTSAttribute::CompareByName));
  m_Events->InsertItem(event);
  m_PendingEvents->InsertItemLast(new UTPair(&element, event));
  return 0;
}

int GTSXMLReader::CreateObserver(UTXMLTerm& element) {
  UTString type = element.GetAttributeValue(AttributeType());
  // The writer gives every Symbol-typed observer the word "event" or "symbol"; both read back
  // as Symbol so that a written model reads back with the type it had.
  bool isSymbol = type == UTString("event") || type == UTString("symbol");
  GTSObserver* observer =
      new GTSObserver(element.GetAttributeValue(AttributeName()),
                      isSymbol ? static_cast<UTVariant::Type>(5) : GetType(type), type,
                      m_Observers->GetItemNumber(), nullptr);
  m_Observers->InsertItem(observer);
  m_PendingObservers->InsertItemLast(new UTPair(&element, observer));
  return 0;
}

int GTSXMLReader::CreateVariablesExpressions() {
  for (UTListCell* cell = m_PendingVariables->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTPair* pair = static_cast<UTPair*>(cell->GetItem());
    GTSVariable* variable = static_cast<GTSVariable*>(pair->GetSecond());
    SetOwner("variable", variable->GetName());
    int result = CreateVariableExpressions(*static_cast<UTXMLTerm*>(pair->GetFirst()), *variable);
    if (result != 0) return result;
  }
  return 0;
}

int GTSXMLReader::CreateParametersExpressions() {
  for (UTListCell* cell = m_PendingParameters->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTPair* pair = static_cast<UTPair*>(cell->GetItem());
    GTSParameter* parameter = static_cast<GTSParameter*>(pair->GetSecond());
    SetOwner("parameter", parameter->GetName());
    int result = CreateParameterExpressions(*static_cast<UTXMLTerm*>(pair->GetFirst()), *parameter);
    if (result != 0) return result;
  }
  return 0;
}

int GTSXMLReader::CreateEventsExpressions() {
  for (UTListCell* cell = m_PendingEvents->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTPair* pair = static_cast<UTPair*>(cell->GetItem());
    GTSEvent* event = static_cast<GTSEvent*>(pair->GetSecond());
    SetOwner("event", event->GetName());
    int result = CreateAttributes(*static_cast<UTXMLTerm*>(pair->GetFirst()),
                                  *event->GetAttributes());
    if (result != 0) return result;
  }
  return 0;
}

int GTSXMLReader::CreateObserversExpressions() {
  for (UTListCell* cell = m_PendingObservers->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTPair* pair = static_cast<UTPair*>(cell->GetItem());
    GTSObserver* observer = static_cast<GTSObserver*>(pair->GetSecond());
    SetOwner("observer", observer->GetName());
    int result = CreateObserverExpressions(*static_cast<UTXMLTerm*>(pair->GetFirst()), *observer);
    if (result != 0) return result;
  }
  return 0;
}

int GTSXMLReader::CreateVariableExpressions(UTXMLTerm& element, GTSVariable& variable) {
  int result = CreateAttributes(element, *variable.GetAttributes());
  if (result != 0) return result;
  GTSDistribution* init = nullptr;
  if (variable.GetAttributeDistribution(InitAttribute(), init) == 0) {
    variable.SetIsStateVariable();
  }
  return 0;
}

int GTSXMLReader::CreateParameterExpressions(UTXMLTerm& element, GTSParameter& parameter) {
  if (!element.HasChildren()) return 0;
  GTSExpression* expression = nullptr;
  int result = CreateExpression(*element.GetFirstChild(), expression);
  if (result == 0) parameter.SetExpression(*expression);
  return result;
}

int GTSXMLReader::CreateObserverExpressions(UTXMLTerm& element, GTSObserver& observer) {
  if (!element.HasChildren()) return 0;
  GTSExpression* expression = nullptr;
  int result = CreateExpression(*element.GetFirstChild(), expression);
  if (result == 0) observer.SetExpression(*expression);
  return result;
}

// attributes := attribute*
int GTSXMLReader::CreateAttributes(UTXMLTerm& element, UTAVLTree& attributes) {
  for (UTListCell* cell = element.GetChildren().GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTXMLTerm* child = static_cast<UTXMLTerm*>(cell->GetItem());
    if (!child->IsNode() || !HasTag(*child, "attribute")) return 1;
    int result = CreateAttribute(*child, attributes);
    if (result != 0) return result;
  }
  return 0;
}

// attribute := distribution
int GTSXMLReader::CreateAttribute(UTXMLTerm& element, UTAVLTree& attributes) {
  UTString name = element.GetAttributeValue(AttributeName());
  UTXMLTerm* value = element.GetNthNodeChild(1);
  if (!value) return 1;
  GTSDistribution* distribution = nullptr;
  int result = CreateDistribution(*value, distribution);
  if (result != 0 || !distribution) return result;
  GTSAttribute* existing =
      static_cast<GTSAttribute*>(attributes.LookForItem(GTSAttribute::CompareToName, &name));
  if (existing) {
    existing->SetDistribution(distribution);
  } else {
    attributes.InsertItem(new GTSAttribute(name, distribution));
  }
  return 0;
}

// distribution := standard-law | curve | expression
int GTSXMLReader::CreateDistribution(UTXMLTerm& element, GTSDistribution*& distribution) {
  if (IsOneOf(element, kStandardDistributions)) {
    return CreateStandardDistribution(element, distribution);
  }
  if (HasTag(element, "curve")) return CreateEmpiricalDistribution(element, distribution);
  GTSExpression* expression = nullptr;
  int result = CreateExpression(element, expression);
  if (result == 0) distribution = expression;
  return result;
}

int GTSXMLReader::CreateStandardDistribution(UTXMLTerm& element,
                                             GTSDistribution*& distribution) {
  UTList* arguments = new UTList();
  int result = CreateArguments(element, *arguments);
  if (result != 0) {
    delete arguments;
    return result;
  }
  distribution = new GTSStandardDistribution(element.GetTag(), arguments);
  return 0;
}

// curve := point*, whatever the children's tags
int GTSXMLReader::CreateEmpiricalDistribution(UTXMLTerm& element,
                                              GTSDistribution*& distribution) {
  UTList* points = new UTList();
  int result = CreateDistributionPoints(element, *points);
  if (result != 0) {
    points->DeleteWithItems(GTSDistributionPoint::Free);
    return result;
  }
  distribution = new GTSEmpiricalDistribution(element.GetAttributeValue(AttributeName()), points);
  return 0;
}

int GTSXMLReader::CreateDistributionPoints(UTXMLTerm& element, UTList& points) {
  for (UTListCell* cell = element.GetChildren().GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSDistributionPoint* point = nullptr;
    int result = CreateDistributionPoint(*static_cast<UTXMLTerm*>(cell->GetItem()), point);
    if (result != 0) return result;
    points.InsertItemLast(point);
  }
  return 0;
}

// point := coordinate*, each a Real read from its "value"
int GTSXMLReader::CreateDistributionPoint(UTXMLTerm& element, GTSDistributionPoint*& point) {
  UTList* coordinates = new UTList();
  for (UTListCell* cell = element.GetChildren().GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTXMLTerm* child = static_cast<UTXMLTerm*>(cell->GetItem());
    double value = 0.0;
    if (ReadReal(child->GetAttributeValue(AttributeValue()), value) != 0) {
      coordinates->DeleteWithItems(GTSExpression::Free);
      return 1;
    }
    coordinates->InsertItemLast(new GTSConstant(UTVariant(value)));
  }
  point = new GTSDistributionPoint(coordinates);
  return 0;
}

// expression := variable | parameter | event | observer | constant | operator
int GTSXMLReader::CreateExpression(UTXMLTerm& element, GTSExpression*& expression) {
  if (HasTag(element, "variable")) return CreateVariableReferenceExp(element, expression);
  if (HasTag(element, "parameter")) return CreateParameterReference(element, expression);
  if (HasTag(element, "event")) return CreateEventReference(element, expression);
  if (HasTag(element, "observer")) return CreateObserverReference(element, expression);
  if (HasTag(element, "Boolean")) return CreateConstant(element, expression);
  if (HasTag(element, "Integer") || HasTag(element, "Real")) {
    // Without any attribute the element is the conversion operator of that name.
    if (element.HasAttribute()) return CreateConstant(element, expression);
    return CreateOperator(element, expression);
  }
  if (HasTag(element, "Symbol") || HasTag(element, "String")) {
    return CreateSAOConstant(element, expression);
  }
  return CreateOperator(element, expression);
}

int GTSXMLReader::CreateOperator(UTXMLTerm& element, GTSExpression*& expression) {
  bool builtin = true;
  if (IsOneOf(element, kInfixOperators)) {
    builtin = false;
  } else if (!IsOneOf(element, kFunctionOperators)) {
    m_Messenger->ReportWarningUndefinedElement(element.GetTag(), UTString("expression operator"));
  }
  UTList* arguments = new UTList();
  int result = CreateArguments(element, *arguments);
  if (result != 0) {
    delete arguments;
    return result;
  }
  expression =
      new GTSOperator(GTSOperator::OperatorNameToVariant(element.GetTag()), arguments, builtin);
  return 0;
}

int GTSXMLReader::CreateArguments(UTXMLTerm& element, UTList& arguments) {
  for (UTListCell* cell = element.GetChildren().GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSExpression* argument = nullptr;
    int result = CreateExpression(*static_cast<UTXMLTerm*>(cell->GetItem()), argument);
    if (result != 0) {
      arguments.DeleteItems(GTSExpression::Free);
      return result;
    }
    arguments.InsertItemLast(argument);
  }
  return 0;
}

int GTSXMLReader::CreateConstant(UTXMLTerm& element, GTSExpression*& expression) {
  UTString value = element.GetAttributeValue(AttributeValue());
  if (HasTag(element, "Boolean")) {
    expression = new GTSConstant(UTVariant(std::strcmp(value.ToCString(), "true") == 0));
  } else if (HasTag(element, "Integer")) {
    expression = new GTSConstant(UTVariant(value.ToInt()));
  } else {
    double real = 0.0;
    if (ReadReal(value, real) != 0) return 1;
    expression = new GTSConstant(UTVariant(real));
  }
  return 0;
}

int GTSXMLReader::CreateSAOConstant(UTXMLTerm& element, GTSExpression*& expression) {
  UTString value = element.GetAttributeValue(AttributeValue());
  if (HasTag(element, "Symbol")) {
    expression = new GTSConstant(UTVariant(value, 0));
  } else {
    expression = new GTSConstant(UTVariant(value));
  }
  return 0;
}

int GTSXMLReader::CreateVariableReference(UTXMLTerm& element, GTSVariableReference*& reference) {
  UTString name = element.GetAttributeValue(AttributeName());
  GTSVariable* variable =
      static_cast<GTSVariable*>(m_Variables->LookForItem(GTSTypedElement::CompareToName, &name));
  if (!variable) {
    m_Messenger->ReportErrorUndefinedElement(name, UTString("variable"));
    return 1;
  }
  reference = new GTSVariableReference(*variable);
  return 0;
}

int GTSXMLReader::CreateVariableReferenceExp(UTXMLTerm& element, GTSExpression*& expression) {
  GTSVariableReference* reference = nullptr;
  int result = CreateVariableReference(element, reference);
  if (result == 0) expression = reference;
  return result;
}

int GTSXMLReader::CreateParameterReference(UTXMLTerm& element, GTSExpression*& expression) {
  UTString name = element.GetAttributeValue(AttributeName());
  GTSParameter* parameter = static_cast<GTSParameter*>(
      m_Parameters->LookForItem(GTSTypedElement::CompareToName, &name));
  if (!parameter) {
    m_Messenger->ReportErrorUndefinedElement(name, UTString("parameter"));
    return 1;
  }
  expression = new GTSParameterReference(*parameter);
  return 0;
}

int GTSXMLReader::CreateEventReference(UTXMLTerm& element, GTSExpression*& expression) {
  UTString name = element.GetAttributeValue(AttributeName());
  GTSEvent* event = static_cast<GTSEvent*>(m_Events->LookForItem(GTSEvent::CompareToName, &name));
  if (!event) {
    m_Messenger->ReportErrorUndefinedElement(name, UTString("event"));
    return 1;
  }
  expression = new GTSEventReference(*event);
  return 0;
}

int GTSXMLReader::CreateObserverReference(UTXMLTerm& element, GTSExpression*& expression) {
  UTString name = element.GetAttributeValue(AttributeName());
  GTSObserver* observer = static_cast<GTSObserver*>(
      m_Observers->LookForItem(GTSTypedElement::CompareToName, &name));
  if (!observer) {
    m_Messenger->ReportErrorUndefinedElement(name, UTString("observer"));
    return 1;
  }
  expression = new GTSObserverReference(*observer);
  return 0;
}

int GTSXMLReader::ReadExpressionChild(UTXMLTerm& element, int position,
                                      GTSExpression*& expression) {
  UTXMLTerm* child = element.GetNthChild(position);
  if (!child) return 1;
  return CreateExpression(*child, expression);
}

// instruction := assignment | conditional-assignment | procedure | block | fixpoint | skip
int GTSXMLReader::CreateInstruction(UTXMLTerm& element, GTSInstruction*& instruction) {
  if (HasTag(element, "assignment")) return CreateAssignment(element, instruction);
  if (HasTag(element, "conditional-assignment")) {
    return CreateConditionalAssignment(element, instruction);
  }
  if (HasTag(element, "procedure")) return CreateProcedureReference(element, instruction);
  if (HasTag(element, "block")) return CreateComposition(element, instruction);
  if (HasTag(element, "fixpoint")) return CreateFixPoint(element, instruction);
  if (HasTag(element, "skip")) {
    instruction = m_Instructions->CreateSkip();
    return instruction ? 0 : 2;
  }
  return 1;
}

int GTSXMLReader::CreateInstructionList(UTXMLTerm& element, UTList& instructions) {
  for (UTListCell* cell = element.GetChildren().GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSInstruction* instruction = nullptr;
    int result = CreateInstruction(*static_cast<UTXMLTerm*>(cell->GetItem()), instruction);
    if (result != 0) return result;
    instructions.InsertItemLast(instruction);
  }
  return 0;
}

// assignment := variable value
int GTSXMLReader::CreateAssignment(UTXMLTerm& element, GTSInstruction*& instruction) {
  return CreateProcedureAssignment(element, UTString(), instruction);
}

// conditional-assignment := condition variable value
int GTSXMLReader::CreateConditionalAssignment(UTXMLTerm& element, GTSInstruction*& instruction) {
  return CreateProcedureConditionalAssignment(element, UTString(), instruction);
}

int GTSXMLReader::CreateComposition(UTXMLTerm& element, GTSInstruction*& instruction) {
  UTList* instructions = new UTList();
  int result = CreateInstructionList(element, *instructions);
  if (result != 0) {
    delete instructions;
    return result;
  }
  instruction = m_Instructions->CreateBlock(instructions);
  return instruction ? 0 : 2;
}

int GTSXMLReader::CreateFixPoint(UTXMLTerm& element, GTSInstruction*& instruction) {
  UTList* instructions = new UTList();
  int result = CreateInstructionList(element, *instructions);
  if (result != 0) {
    delete instructions;
    return result;
  }
  instruction = m_Instructions->CreateFixPoint(instructions);
  return instruction ? 0 : 2;
}

int GTSXMLReader::CreateProcedureReference(UTXMLTerm& element, GTSInstruction*& instruction) {
  UTString name = element.GetAttributeValue(AttributeName());
  GTSInstruction* procedure = static_cast<GTSInstruction*>(m_Procedures->Get(name));
  if (!procedure) {
    m_Messenger->ReportErrorUndefinedElement(name, UTString("procedure"));
    return 1;
  }
  instruction = procedure;
  return 0;
}

// define-procedure := assignment | conditional-assignment | block | fixpoint
int GTSXMLReader::CreateProcedure(UTXMLTerm& element) {
  UTString name = element.GetAttributeValue(AttributeName());
  UTXMLTerm* body = element.GetFirstChild();
  if (!body) return 1;
  GTSInstruction* procedure = nullptr;
  int result = CreateProcedureInstruction(*body, name, procedure);
  if (result != 0) return result;
  m_Procedures->Insert(name, procedure);
  return 0;
}

int GTSXMLReader::CreateProcedureInstruction(UTXMLTerm& body, UTString const& name,
                                             GTSInstruction*& instruction) {
  if (HasTag(body, "assignment")) return CreateProcedureAssignment(body, name, instruction);
  if (HasTag(body, "conditional-assignment")) {
    return CreateProcedureConditionalAssignment(body, name, instruction);
  }
  if (HasTag(body, "procedure")) {
    m_Messenger->ReportErrorForbiddenDoubleInstructionReference(name);
    return 1;
  }
  return CreateProcedureBlock(body, name, instruction);
}

int GTSXMLReader::CreateProcedureBlock(UTXMLTerm& body, UTString const& name,
                                       GTSInstruction*& instruction) {
  UTList* instructions = new UTList();
  int result = CreateInstructionList(body, *instructions);
  if (result != 0) {
    delete instructions;
    return result;
  }
  if (HasTag(body, "block")) {
    instruction = m_Instructions->CreateProcedureBlock(name, instructions);
  } else if (HasTag(body, "fixpoint")) {
    instruction = m_Instructions->CreateProcedureFixPoint(name, instructions);
  } else {
    m_Messenger->ReportErrorUnknownTag(body.GetTag());
    delete instructions;
    return 1;
  }
  return instruction ? 0 : 2;
}

int GTSXMLReader::CreateProcedureAssignment(UTXMLTerm& body, UTString const& name,
                                            GTSInstruction*& instruction) {
  UTXMLTerm* target = body.GetNthChild(1);
  if (!target) return 1;
  GTSVariableReference* variable = nullptr;
  int result = CreateVariableReference(*target, variable);
  if (result != 0) return result;
  GTSExpression* value = nullptr;
  result = ReadExpressionChild(body, 2, value);
  if (result != 0) {
    delete variable;
    return result;
  }
  instruction = name.IsEmpty() ? m_Instructions->CreateAssignment(variable, value)
                               : m_Instructions->CreateProcedureAssignment(name, variable, value);
  return instruction ? 0 : 2;
}

int GTSXMLReader::CreateProcedureConditionalAssignment(UTXMLTerm& body, UTString const& name,
                                                       GTSInstruction*& instruction) {
  GTSExpression* condition = nullptr;
  int result = ReadExpressionChild(body, 1, condition);
  if (result != 0) return result;
  UTXMLTerm* target = body.GetNthChild(2);
  GTSVariableReference* variable = nullptr;
  result = target ? CreateVariableReference(*target, variable) : 1;
  if (result != 0) {
    delete condition;
    return result;
  }
  GTSExpression* value = nullptr;
  result = ReadExpressionChild(body, 3, value);
  if (result != 0) {
    delete condition;
    delete variable;
    return result;
  }
  instruction =
      name.IsEmpty()
          ? m_Instructions->CreateConditionalAssignment(variable, condition, value)
          : m_Instructions->CreateProcedureConditionalAssignment(name, variable, condition, value);
  return instruction ? 0 : 2;
}

// assertion := instruction*, wrapped into one fixpoint
int GTSXMLReader::CreateAssertion(UTXMLTerm& element, GTSInstruction*& assertion) {
  if (!element.HasChildren()) {
    assertion = m_Instructions->CreateSkip();
    return assertion ? 0 : 2;
  }
  return CreateFixPoint(element, assertion);
}

// transition := event guard action [post-instruction]
int GTSXMLReader::CreateTransition(UTXMLTerm& element) {
  UTXMLTerm* label = element.GetNthChild(1);
  if (!label || !label->IsNode() || !HasTag(*label, "event")) return 1;
  UTString name = label->GetAttributeValue(AttributeName());
  GTSEvent* event = static_cast<GTSEvent*>(m_Events->LookForItem(GTSEvent::CompareToName, &name));
  if (!event) {
    m_Messenger->ReportErrorUndefinedElement(name, UTString("event"));
    return 1;
  }
  GTSExpression* guard = nullptr;
  int result = ReadExpressionChild(element, 2, guard);
  if (result != 0) return result;
  UTXMLTerm* actionElement = element.GetNthChild(3);
  GTSInstruction* action = nullptr;
  result = actionElement ? CreateInstruction(*actionElement, action) : 1;
  GTSInstruction* post = nullptr;
  UTXMLTerm* postElement = element.GetNthChild(4);
  if (result == 0 && postElement) result = CreateInstruction(*postElement, post);
  if (result != 0) {
    delete guard;
    return result;
  }
  GTSTransition* transition = new GTSTransition(event, guard, action, post);
  int id = m_Transitions->GetItemNumber();
  transition->SetId(id);
  m_Transitions->SetCell(id, transition);
  return 0;
}

int GTSXMLReader::AssignAssertionToTransitions(GTSInstruction& assertion, UTArray& transitions) {
  int last = transitions.GetIndexOfLastItem();
  for (int i = 0; i <= last; ++i) {
    GTSTransition* transition = static_cast<GTSTransition*>(transitions.GetCell(i));
    if (!transition) continue;
    if (transition->GetAssertion()) {
      m_Messenger->ReportErrorAssertionAndProcedures();
    } else {
      transition->SetAssertion(&assertion);
    }
  }
  return 0;
}
