// GTSXMLReader: builds GTS models from GTS XML trees. Every construct stops at its first
// failing part; whatever was built for a failing construct is freed, so a failed load hands
// out nothing.
#include "gtscore/GTSXMLReader.h"

#include <algorithm>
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
#include "utility/UTNamePointerMap.h"
#include "utility/UTString.h"
#include "utility/UTXMLParser.h"
#include "utility/UTXMLTree.h"

namespace {

bool HasTag(UTXMLNode term, char const* tag) { return term.HasTag(tag); }

// The list must end with a null pointer, since that is the only thing that stops the loop when no
// tag matches.
bool IsOneOf(UTXMLNode term, char const* const* tags) {
  for (; *tags; ++tags) {
    if (term.HasTag(*tags)) return true;
  }
  return false;
}

// Operators the modelling language writes with symbols or keywords, and those it writes as
// function calls (whose XML elements hold every argument).
char const* const kInfixOperators[] = {"or",  "and", "not",    "gt",   "lt",    "geq", "leq",
                                       "eq",  "df",  "neg",    "add",  "sub",   "mul", "div",
                                       "intdiv", "plus", "minus", "ite", "count", nullptr};
// A name in this list makes CreateOperator keep its builtin flag true. Some names are also
// standard laws; CreateDistribution tests the laws first, so "exponential" becomes an operator
// only when it stands inside an expression.
char const* const kFunctionOperators[] = {"min",   "max",   "abs",     "ceil",  "exp",
                                          "floor", "log",   "log10",   "mod",   "pow",
                                          "sqrt",  "Real",  "Integer", "Dirac", "exponential",
                                          "Weibull", "constant", nullptr};
// "uniform" is in this list alone. It is accepted as the direct value of an attribute, but nested
// in an expression it is an unknown operator unless m_ComputedOperators holds it.
char const* const kStandardDistributions[] = {"exponential", "Dirac", "constant", "Weibull",
                                              "uniform", nullptr};

// Parameters of each standard distribution: the rate of exponential, the date of Dirac, the
// probability of constant, scale and shape of Weibull, the bounds of uniform.
int StandardDistributionParameterNumber(UTString const& name) {
  char const* text = name.ToCString();
  if (std::strcmp(text, "Weibull") == 0 || std::strcmp(text, "uniform") == 0) return 2;
  // This answer covers exponential, Dirac and constant. It means something only for names in
  // kStandardDistributions, which is what the one caller passes.
  return 1;
}

UTString const& InitAttribute() {
  // The string is built at the first call and shared afterwards, so looking up "init" for each
  // variable does not build it again.
  static UTString const init("init");
  return init;
}

}  // namespace

// The trees, the manager and the transition array exist only while a block is being read. The
// procedure map is made at once because ClearWork deletes and renews it.
GTSXMLReader::GTSXMLReader(GTSXMLReaderErrorMessenger& messenger)
    : m_Messenger(&messenger), m_Variables(nullptr), m_Parameters(nullptr),
      m_Events(nullptr), m_Observers(nullptr), m_Procedures(new UTNamePointerMap()),
      m_Instructions(nullptr), m_Transitions(nullptr) {}

// The map only points to instructions owned by the instruction manager. The trees need no release
// here, because CreateGTSModel ends by handing them to a model or discarding them.
GTSXMLReader::~GTSXMLReader() { delete m_Procedures; }

// The pending lists hold XML nodes and pointers to elements owned by the trees, so clearing them
// frees no element. A new map keeps procedure names of one block from being found in the next.
void GTSXMLReader::ClearWork() {
  m_PendingVariables.clear();
  m_PendingParameters.clear();
  m_PendingEvents.clear();
  m_PendingObservers.clear();
  delete m_Procedures;
  m_Procedures = new UTNamePointerMap();
}

// The pair tells the user where an error lies. It has to be set before a construct's expressions
// are read, since ReadReal and the operator checks report whatever owner is current.
void GTSXMLReader::SetOwner(char const* kind, UTString const& name) {
  m_OwnerKind = UTString(kind);
  m_OwnerName = name;
}

// The value is stored before the check, so on failure it holds infinity or NaN and must be used
// only when 0 is returned.
int GTSXMLReader::ReadReal(UTString const& text, double& value) {
  value = text.ToDouble();
  if (std::isfinite(value)) return 0;
  m_Messenger->ReportErrorNonFiniteReal(text, m_OwnerKind, m_OwnerName);
  return 1;
}

// CreateGTSModel comes here when reading a block has failed. The pointers are cleared because the
// partial model has just freed what they pointed to, and ClearWork drops the pending lists that
// still refer to freed elements.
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

// The comparison respects case. Any word outside the four, a misspelt one included, is taken as a
// domain name and gives 4; no domain is looked up here, and callers keep the word as the type
// name.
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
  // The file name serves only in error messages, so this form passes an empty one.
  return LoadGTSFile(file, model, UTString());
}

int GTSXMLReader::LoadGTSFile(FILE& file, GTSModel*& model, UTString const& fileName) {
  // A file that does not open with "<" is no XML at all (an Orvane source, most often): the
  // user is told what the programs read instead of the reader's first syntax error. A NUL or
  // an empty file is left to the XML reader, which names it on its line.
  int first = std::fgetc(&file);
  // The character is pushed back so that the parser reads the file from its first byte; one
  // character of pushback is guaranteed by the C library.
  if (first != EOF) std::ungetc(first, &file);
  if (first != EOF && first != '<' && first != '\0') {
    m_Messenger->ReportErrorNotGTSModel(fileName, "it does not begin with an XML declaration");
    return 1;
  }
  // The compact tree: a model file of hundreds of megabytes would otherwise become a heap object
  // per term, which costs more than reading the file.
  UTXMLTree tree;
  // A model file is one document: a second root or a garbled declaration means a damaged or
  // concatenated file, never something to skip in silence.
  UTXMLParser parser(false);
  parser.SetStrict(true);
  if (parser.ParseFileIntoTree(&tree, &file) != 0) return 1;
  UTXMLNode root = tree.FindRoot("orvane");
  if (root.IsNull() || !root.IsNode()) {
    m_Messenger->ReportErrorNotGTSModel(fileName, "its root element is not \"orvane\"");
    return 1;
  }
  // The tree is local and its nodes end with this call. Nothing may keep a UTXMLNode beyond it,
  // and CreateGTSModel clears the pending lists on success and on failure for this reason.
  return LoadGTSModel(root, model);
}

// orvane := (define-domain | define-block | other)*
int GTSXMLReader::LoadGTSModel(UTXMLNode root, GTSModel*& model) {
  // Whatever construct reports an error, the model it belongs to is not handed out: a program
  // must never go on with a model the reader said is wrong.
  int errorsBefore = m_Messenger->GetErrorNumber();
  UTAVLTree* domains = new UTAVLTree(GTSDomain::CompareByName);
  GTSModel* built = nullptr;
  int result = 0;
  for (UTXMLNode child = root.GetFirstChild(); !child.IsNull() && result == 0;
       child = child.GetNextSibling()) {
    // At this level other content is passed over: children that are not elements are skipped here,
    // and elements with another tag match neither branch below. CreateGTSModel, in contrast,
    // refuses a tag it does not know.
    if (!child.IsNode()) continue;
    if (HasTag(child, "define-domain")) {
      GTSDomain* domain = nullptr;
      result = CreateDomain(child, domain);
      // From here the tree owns the domain, so the failure path below frees it along with the
      // others.
      if (result == 0) domains->InsertItem(domain);
    } else if (HasTag(child, "define-block")) {
      GTSModel* block = nullptr;
      result = CreateGTSModel(child, block);
      if (result == 0) {
        // Each block replaces the previous one; the earlier model is not handed out.
        delete built;
        built = block;
      }
    }
  }
  // Comparing with the count taken at the start keeps errors from an earlier load on the same
  // messenger from failing this one.
  if (result == 0 && m_Messenger->GetErrorNumber() != errorsBefore) result = 1;
  // Without any block there is no model to hand out: callers would otherwise go on with
  // nothing loaded.
  if (result != 0 || !built) {
    domains->DeleteWithItems(GTSDomain::Free);
    delete built;
    // A file holding only domains arrives with result 0 and no model, and it is turned into a
    // failure with code 1.
    return result != 0 ? result : 1;
  }
  // The domains are attached last because one may follow the block in the file. Building a block
  // never consults them.
  built->SetDomains(domains);
  model = built;
  return 0;
}

// define-domain := Symbol*
int GTSXMLReader::CreateDomain(UTXMLNode element, GTSDomain*& domain) {
  UTList* symbols = new UTList();
  for (UTXMLNode child = element.GetFirstChild(); !child.IsNull();
       child = child.GetNextSibling()) {
    // One child that is not a Symbol element fails the whole domain, and the symbols collected so
    // far are freed with their list.
    if (!child.IsNode() || !HasTag(child, "Symbol")) {
      symbols->DeleteWithItems(UTVariant::Free);
      return 1;
    }
    symbols->InsertItemLast(new UTVariant(child.GetAttributeValue("value")));
  }
  domain = new GTSDomain(element.GetAttributeValue("name"), symbols);
  return 0;
}

// define-block := (define-parameter | define-variable | define-event | define-observer |
//                  assertion | define-procedure | initialization | transition)*
int GTSXMLReader::CreateGTSModel(UTXMLNode block, GTSModel*& model) {
  UTString name = block.GetAttributeValue("name");
  // This starts the block with no pending elements and no procedures, whatever was read before it.
  ClearWork();
  // The order function given here has to agree with the CompareToName used in later lookups, or
  // names in the tree would not be found. Events use the pair belonging to GTSEvent.
  m_Variables = new UTAVLTree(GTSTypedElement::CompareByName);
  m_Parameters = new UTAVLTree(GTSTypedElement::CompareByName);
  m_Observers = new UTAVLTree(GTSTypedElement::CompareByName);
  m_Events = new UTAVLTree(GTSEvent::CompareByName);
  m_Transitions = new UTArray();
  m_Instructions = new GTSInstructionManager();

  // The block is read in two passes over its children. The first creates the declared elements by
  // name without their content; then their expressions are filled in, and the second pass reads
  // transitions and instructions. An expression can therefore name an element declared further
  // down.
  int result = 0;
  int transitionNumber = 0;
  for (UTXMLNode child = block.GetFirstChild(); !child.IsNull() && result == 0;
       child = child.GetNextSibling()) {
    if (HasTag(child, "transition")) {
      // Transitions are only counted in this pass. They need events, variables and procedures,
      // which may not all exist yet.
      ++transitionNumber;
    } else if (HasTag(child, "define-variable")) {
      result = CreateVariable(child);
    } else if (HasTag(child, "define-parameter")) {
      result = CreateParameter(child);
    } else if (HasTag(child, "define-event")) {
      result = CreateEvent(child);
    } else if (HasTag(child, "define-observer")) {
      result = CreateObserver(child);
    } else if (!HasTag(child, "assertion") && !HasTag(child, "define-procedure") &&
               !HasTag(child, "initialization")) {
      m_Messenger->ReportErrorUnknownTag(child.GetTagString());
      result = 1;
    }
  }
  // These four steps need the trees to be complete but not each other's results, because a
  // reference stores a pointer to the element and does not look at its expression.
  if (result == 0) result = CreateVariablesExpressions();
  if (result == 0) result = CreateParametersExpressions();
  if (result == 0) result = CreateEventsExpressions();
  if (result == 0) result = CreateObserversExpressions();

  // One growth of the array for all transitions: growing slot by slot in steps of the default
  // size would copy the array again for every step.
  if (result == 0 && transitionNumber > 0) m_Transitions->ExtendUpToIndex(transitionNumber - 1);
  GTSInstruction* assertion = nullptr;
  GTSInstruction* initialisation = nullptr;
  for (UTXMLNode child = block.GetFirstChild(); !child.IsNull() && result == 0;
       child = child.GetNextSibling()) {
    if (HasTag(child, "transition")) {
      UTXMLNode label = child.GetNthChild(1);
      // The event name is taken before the transition is checked, so a transition without children
      // gets an empty owner name and is then refused by CreateTransition.
      SetOwner("transition of event",
               label.IsNull() ? UTString() : label.GetAttributeValue("name"));
      result = CreateTransition(child);
    } else if (HasTag(child, "assertion")) {
      SetOwner("assertion of block", name);
      result = CreateAssertion(child, assertion);
    } else if (HasTag(child, "define-procedure")) {
      SetOwner("procedure", child.GetAttributeValue("name"));
      // Procedures are registered in file order, so a procedure has to stand before the first
      // instruction that calls it.
      result = CreateProcedure(child);
    } else if (HasTag(child, "initialization")) {
      SetOwner("initialization of block", name);
      UTXMLNode body = child.GetNthNodeChild(1);
      // The first element child is the body. The instruction manager owns what is built from it,
      // so a later failure needs no separate release here.
      result = body.IsNull() ? 1 : CreateInstruction(body, initialisation);
    }
  }
  // An assertion belongs to a plain model and an initialisation to an optimised one, so a block
  // holding both is refused.
  if (result == 0 && assertion && initialisation) {
    m_Messenger->ReportErrorNotWellFormedGTSModel(name);
    result = 1;
  }
  if (result != 0) {
    DiscardBlock();
    return result;
  }
  if (assertion) {
    // The single assertion becomes the post-instruction of each transition, so a transition has
    // one whether the file gave it directly or not.
    result = AssignAssertionToTransitions(*assertion, *m_Transitions);
    if (result != 0) {
      DiscardBlock();
      return result;
    }
  } else {
    // The model has one place for both: without an assertion the initialisation is handed over in
    // its stead, and it stays null when the block has neither.
    assertion = initialisation;
  }
  GTSModel* built = new GTSModel(nullptr, m_Variables, m_Events, m_Parameters, m_Observers,
                                 m_Instructions, assertion, m_Transitions);
  built->SetName(name);
  // The model owns these objects now. Clearing the pointers keeps a DiscardBlock for a later block
  // from freeing them a second time.
  m_Variables = m_Parameters = m_Events = m_Observers = nullptr;
  m_Instructions = nullptr;
  m_Transitions = nullptr;
  ClearWork();
  model = built;
  return 0;
}

int GTSXMLReader::CreateVariable(UTXMLNode element) {
  UTString type = element.GetAttributeValue("type");
  // The id is the number of variables already in the tree, so ids run 0, 1, 2 in declaration
  // order. Each variable starts as a flow variable, and CreateVariableExpressions changes that
  // once it finds an "init" attribute.
  GTSVariable* variable =
      new GTSVariable(element.GetAttributeValue("name"), GetType(type),
                      m_Variables->GetItemNumber(), new UTAVLTree(GTSAttribute::CompareByName),
                      false, type);
  // The tree owns the variable at once, so it is freed with the block even if its attributes are
  // never read. The pending entry only remembers which element to read them from.
  m_Variables->InsertItem(variable);
  m_PendingVariables.emplace_back(element, variable);
  return 0;
}

int GTSXMLReader::CreateParameter(UTXMLNode element) {
  UTString type = element.GetAttributeValue("type");
  // The expression is null until CreateParametersExpressions runs and stays null for an element
  // without children.
  GTSParameter* parameter =
      new GTSParameter(element.GetAttributeValue("name"), GetType(type), nullptr, type);
  m_Parameters->InsertItem(parameter);
  m_PendingParameters.emplace_back(element, parameter);
  return 0;
}

int GTSXMLReader::CreateEvent(UTXMLNode element) {
  // Events are numbered from 0 on their own, apart from variables and observers. The empty
  // attribute tree given here is the one CreateEventsExpressions fills.
  GTSEvent* event = new GTSEvent(element.GetAttributeValue("name"),
                                 m_Events->GetItemNumber(),
                                 new UTAVLTree(GTSAttribute::CompareByName));
  m_Events->InsertItem(event);
  m_PendingEvents.emplace_back(element, event);
  return 0;
}

int GTSXMLReader::CreateObserver(UTXMLNode element) {
  UTString type = element.GetAttributeValue("type");
  // The writer gives every Symbol-typed observer the word "event" or "symbol"; both read back
  // as Symbol so that a written model reads back with the type it had.
  bool isSymbol = type == UTString("event") || type == UTString("symbol");
  // GetType would turn "event" and "symbol" into 4, a domain type. The word is kept as the type
  // name, so PrintObserver can still tell an event from a symbol.
  GTSObserver* observer =
      new GTSObserver(element.GetAttributeValue("name"),
                      isSymbol ? static_cast<UTVariant::Type>(5) : GetType(type), type,
                      m_Observers->GetItemNumber(), nullptr);
  m_Observers->InsertItem(observer);
  m_PendingObservers.emplace_back(element, observer);
  return 0;
}

int GTSXMLReader::CreateVariablesExpressions() {
  // The list keeps declaration order, so the first error reported is the first one in the file,
  // not the first in name order as a walk of the tree would give.
  for (auto const& pending : m_PendingVariables) {
    GTSVariable* variable = pending.second;
    SetOwner("variable", variable->GetName());
    int result = CreateVariableExpressions(pending.first, *variable);
    if (result != 0) return result;
  }
  return 0;
}

int GTSXMLReader::CreateParametersExpressions() {
  for (auto const& pending : m_PendingParameters) {
    GTSParameter* parameter = pending.second;
    // The owner changes with each parameter, so a bad number or operator inside the expression is
    // reported under the right name.
    SetOwner("parameter", parameter->GetName());
    int result = CreateParameterExpressions(pending.first, *parameter);
    if (result != 0) return result;
  }
  return 0;
}

int GTSXMLReader::CreateEventsExpressions() {
  for (auto const& pending : m_PendingEvents) {
    GTSEvent* event = pending.second;
    SetOwner("event", event->GetName());
    // The tree can be dereferenced without a test because CreateEvent gives each event one.
    int result = CreateAttributes(pending.first, *event->GetAttributes());
    if (result != 0) return result;
  }
  return 0;
}

int GTSXMLReader::CreateObserversExpressions() {
  for (auto const& pending : m_PendingObservers) {
    GTSObserver* observer = pending.second;
    SetOwner("observer", observer->GetName());
    int result = CreateObserverExpressions(pending.first, *observer);
    if (result != 0) return result;
  }
  return 0;
}

int GTSXMLReader::CreateVariableExpressions(UTXMLNode element, GTSVariable& variable) {
  int result = CreateAttributes(element, *variable.GetAttributes());
  if (result != 0) return result;
  GTSDistribution* init = nullptr;
  // Only the presence of "init" counts; its distribution is fetched because the call requires it
  // and is then left unused.
  if (variable.GetAttributeDistribution(InitAttribute(), init) == 0) {
    variable.SetIsStateVariable();
  }
  return 0;
}

int GTSXMLReader::CreateParameterExpressions(UTXMLNode element, GTSParameter& parameter) {
  // A parameter without content loads successfully with no expression. PrintParameter would later
  // return 1 for it.
  if (!element.HasChildren()) return 0;
  GTSExpression* expression = nullptr;
  // Only the first child is read as the value; further children are not looked at.
  int result = CreateExpression(element.GetFirstChild(), expression);
  if (result == 0) parameter.SetExpression(*expression);
  return result;
}

int GTSXMLReader::CreateObserverExpressions(UTXMLNode element, GTSObserver& observer) {
  // An observer without content is accepted in the same way as a parameter and keeps a null
  // expression.
  if (!element.HasChildren()) return 0;
  GTSExpression* expression = nullptr;
  int result = CreateExpression(element.GetFirstChild(), expression);
  if (result == 0) observer.SetExpression(*expression);
  return result;
}

// attributes := attribute*
int GTSXMLReader::CreateAttributes(UTXMLNode element, UTAVLTree& attributes) {
  for (UTXMLNode child = element.GetFirstChild(); !child.IsNull();
       child = child.GetNextSibling()) {
    // Nothing but attribute elements may stand here, and the first other child fails the variable
    // or event. Attributes stored before it stay in the tree and are freed with the element.
    if (!child.IsNode() || !HasTag(child, "attribute")) return 1;
    int result = CreateAttribute(child, attributes);
    if (result != 0) return result;
  }
  return 0;
}

// attribute := distribution
int GTSXMLReader::CreateAttribute(UTXMLNode element, UTAVLTree& attributes) {
  UTString name = element.GetAttributeValue("name");
  UTXMLNode value = element.GetNthNodeChild(1);
  if (value.IsNull()) return 1;
  GTSDistribution* distribution = nullptr;
  int result = CreateDistribution(value, distribution);
  // Success without a distribution stores nothing, so an attribute created here has a value.
  if (result != 0 || !distribution) return result;
  GTSAttribute* existing =
      static_cast<GTSAttribute*>(attributes.LookForItem(GTSAttribute::CompareToName, &name));
  // A repeated name does not add a second attribute: the one in the tree takes the later value, so
  // the last one in the file counts.
  if (existing) {
    existing->SetDistribution(distribution);
  } else {
    attributes.InsertItem(new GTSAttribute(name, distribution));
  }
  return 0;
}

// distribution := standard-law | curve | expression
int GTSXMLReader::CreateDistribution(UTXMLNode element, GTSDistribution*& distribution) {
  // The laws must be tested before expressions. "exponential", for one, is also a function
  // operator, and CreateExpression would make an operator of it instead of a standard
  // distribution.
  if (IsOneOf(element, kStandardDistributions)) {
    return CreateStandardDistribution(element, distribution);
  }
  if (HasTag(element, "curve")) return CreateEmpiricalDistribution(element, distribution);
  GTSExpression* expression = nullptr;
  int result = CreateExpression(element, expression);
  // An expression is itself a kind of distribution, so a plain value such as a constant can serve
  // as an attribute's value without a wrapper.
  if (result == 0) distribution = expression;
  return result;
}

int GTSXMLReader::CreateStandardDistribution(UTXMLNode element,
                                             GTSDistribution*& distribution) {
  UTList* arguments = new UTList();
  int result = CreateArguments(element, *arguments);
  if (result != 0) {
    // CreateArguments has already freed the arguments on failure, so only the empty list is left.
    // In the number check further down the arguments still exist and have to go with their list.
    delete arguments;
    return result;
  }
  // Every program reads a delay from its first parameters: a missing one would be read as
  // nothing, and the delay (or the basic event made from it) would silently be wrong; one too
  // many is used by some programs and makes treegen write a basic event without a law.
  UTString name = element.GetTagString();
  int taken = StandardDistributionParameterNumber(name);
  int given = arguments->GetItemNumber();
  // The number must match exactly: a Weibull with one child is reported as missing a parameter,
  // and an exponential with two as having one too many.
  if (given != taken) {
    if (given < taken) {
      m_Messenger->ReportErrorMissingParameter(name, taken, m_OwnerKind, m_OwnerName);
    } else {
      m_Messenger->ReportErrorExtraParameter(name, taken, m_OwnerKind, m_OwnerName);
    }
    arguments->DeleteWithItems(GTSExpression::Free);
    return 1;
  }
  distribution = new GTSStandardDistribution(name, arguments);
  return 0;
}

// curve := point*, whatever the children's tags
int GTSXMLReader::CreateEmpiricalDistribution(UTXMLNode element,
                                              GTSDistribution*& distribution) {
  UTList* points = new UTList();
  int result = CreateDistributionPoints(element, *points);
  if (result != 0) {
    // Unlike CreateArguments, CreateDistributionPoints leaves the points it has read in the list,
    // so they are freed here together with it.
    points->DeleteWithItems(GTSDistributionPoint::Free);
    return result;
  }
  distribution = new GTSEmpiricalDistribution(element.GetAttributeValue("name"), points);
  return 0;
}

int GTSXMLReader::CreateDistributionPoints(UTXMLNode element, UTList& points) {
  for (UTXMLNode child = element.GetFirstChild(); !child.IsNull();
       child = child.GetNextSibling()) {
    GTSDistributionPoint* point = nullptr;
    int result = CreateDistributionPoint(child, point);
    if (result != 0) return result;
    // A point joins the list only when complete; a failing point has already freed its own
    // coordinates.
    points.InsertItemLast(point);
  }
  return 0;
}

// point := coordinate*, each a Real read from its "value"
int GTSXMLReader::CreateDistributionPoint(UTXMLNode element, GTSDistributionPoint*& point) {
  UTList* coordinates = new UTList();
  for (UTXMLNode child = element.GetFirstChild(); !child.IsNull();
       child = child.GetNextSibling()) {
    double value = 0.0;
    // The child's tag is not looked at, only its "value" has to be finite. The number of
    // coordinates is not fixed either, so a point with two children holds two constants.
    if (ReadReal(child.GetAttributeValue("value"), value) != 0) {
      coordinates->DeleteWithItems(GTSExpression::Free);
      return 1;
    }
    coordinates->InsertItemLast(new GTSConstant(UTVariant(value)));
  }
  point = new GTSDistributionPoint(coordinates);
  return 0;
}

// expression := variable | parameter | event | observer | constant | operator
int GTSXMLReader::CreateExpression(UTXMLNode element, GTSExpression*& expression) {
  if (HasTag(element, "variable")) return CreateVariableReferenceExp(element, expression);
  if (HasTag(element, "parameter")) return CreateParameterReference(element, expression);
  if (HasTag(element, "event")) return CreateEventReference(element, expression);
  if (HasTag(element, "observer")) return CreateObserverReference(element, expression);
  if (HasTag(element, "Boolean")) return CreateConstant(element, expression);
  // An element with value="3" is the constant 3, while one that only wraps another expression
  // converts it. Both tags are also in kFunctionOperators, so the conversion form passes the
  // operator check.
  if (HasTag(element, "Integer") || HasTag(element, "Real")) {
    // Without any attribute the element is the conversion operator of that name.
    if (element.HasAttribute()) return CreateConstant(element, expression);
    return CreateOperator(element, expression);
  }
  if (HasTag(element, "Symbol") || HasTag(element, "String")) {
    return CreateSAOConstant(element, expression);
  }
  // Tags not recognised above end here too, so a misspelt "variabel" is reported as an unknown
  // operator.
  return CreateOperator(element, expression);
}

int GTSXMLReader::CreateOperator(UTXMLNode element, GTSExpression*& expression) {
  UTString name = element.GetTagString();
  // Function-style operators and those in m_ComputedOperators keep true; the operators written
  // with symbols or keywords set it to false.
  bool builtin = true;
  if (IsOneOf(element, kInfixOperators)) {
    builtin = false;
  } else if (!IsOneOf(element, kFunctionOperators) &&
             std::find(m_ComputedOperators.begin(), m_ComputedOperators.end(), name) ==
                 m_ComputedOperators.end()) {
    // No program computes it: a model holding it would be simulated, or turned into fault
    // trees, with a value missing (an observer left out, an empty basic event).
    m_Messenger->ReportErrorUnknownOperator(name, m_OwnerKind, m_OwnerName);
    return 1;
  }
  UTVariant identifier = GTSOperator::OperatorNameToVariant(name);
  // An identifier that is not an integer marks an operator held by its name. It is refused only
  // when m_RefuseHeldByName is set and m_ComputedOperators does not list the name.
  if (m_RefuseHeldByName && !identifier.IsInt() &&
      std::find(m_ComputedOperators.begin(), m_ComputedOperators.end(), name) ==
          m_ComputedOperators.end()) {
    m_Messenger->ReportErrorUncomputedOperator(name, m_OwnerKind, m_OwnerName);
    return 1;
  }
  // Arguments are read after the name has been accepted, so a refused operator reports one error
  // and nothing from inside it.
  UTList* arguments = new UTList();
  int result = CreateArguments(element, *arguments);
  if (result != 0) {
    // The items were freed by CreateArguments and only the list remains.
    delete arguments;
    return result;
  }
  // Every program computes an operator from a fixed number of arguments; without them one
  // would read past the list and another take its only argument for two, and beyond them each
  // program drops or uses the extra ones in its own way.
  int given = arguments->GetItemNumber();
  // A negative maximum means there is no upper limit, and the check for extra arguments is then
  // passed over.
  int most = GTSOperator::GetMostArgumentNumber(identifier);
  if (given < GTSOperator::GetLeastArgumentNumber(identifier)) {
    m_Messenger->ReportErrorMissingArgument(GTSOperator::OperatorNameToString(identifier),
                                            m_OwnerKind, m_OwnerName);
    result = 1;
  } else if (most >= 0 && given > most) {
    m_Messenger->ReportErrorExtraArgument(GTSOperator::OperatorNameToString(identifier),
                                          m_OwnerKind, m_OwnerName);
    result = 1;
  }
  if (result != 0) {
    // Here the arguments were read successfully and nobody else owns them, so they are freed with
    // the list.
    arguments->DeleteWithItems(GTSExpression::Free);
    return result;
  }
  expression = new GTSOperator(identifier, arguments, builtin);
  return 0;
}

int GTSXMLReader::CreateArguments(UTXMLNode element, UTList& arguments) {
  for (UTXMLNode child = element.GetFirstChild(); !child.IsNull();
       child = child.GetNextSibling()) {
    GTSExpression* argument = nullptr;
    // CreateExpression, CreateOperator and this method call each other in turn, so nested
    // operators are built from the inside out and the recursion goes as deep as the XML is nested.
    int result = CreateExpression(child, argument);
    if (result != 0) {
      // The items are freed but the list is left to the caller that made it. If the third of three
      // arguments fails, the first two go here and the caller deletes the empty list.
      arguments.DeleteItems(GTSExpression::Free);
      return result;
    }
    arguments.InsertItemLast(argument);
  }
  return 0;
}

int GTSXMLReader::CreateConstant(UTXMLNode element, GTSExpression*& expression) {
  UTString value = element.GetAttributeValue("value");
  if (HasTag(element, "Boolean")) {
    // Only the exact text "true" gives true; any other text, such as "True" or "1", gives false.
    expression = new GTSConstant(UTVariant(std::strcmp(value.ToCString(), "true") == 0));
  } else if (HasTag(element, "Integer")) {
    expression = new GTSConstant(UTVariant(value.ToInt()));
  } else {
    double real = 0.0;
    // ReadReal has already reported the text, so nothing is added here and no constant is made.
    if (ReadReal(value, real) != 0) return 1;
    expression = new GTSConstant(UTVariant(real));
  }
  return 0;
}

int GTSXMLReader::CreateSAOConstant(UTXMLNode element, GTSExpression*& expression) {
  UTString value = element.GetAttributeValue("value");
  if (HasTag(element, "Symbol")) {
    // The second argument selects another UTVariant constructor, which keeps a Symbol constant
    // apart from a String constant holding the same text.
    expression = new GTSConstant(UTVariant(value, 0));
  } else {
    expression = new GTSConstant(UTVariant(value));
  }
  return 0;
}

// The result has its exact type because an assignment needs a variable reference as its target.
// Each use in the file gets its own node, all pointing to the one variable in the tree.
int GTSXMLReader::CreateVariableReference(UTXMLNode element, GTSVariableReference*& reference) {
  UTString name = element.GetAttributeValue("name");
  GTSVariable* variable =
      static_cast<GTSVariable*>(m_Variables->LookForItem(GTSTypedElement::CompareToName, &name));
  if (!variable) {
    m_Messenger->ReportErrorUndefinedElement(name, UTString("variable"));
    return 1;
  }
  reference = new GTSVariableReference(*variable);
  return 0;
}

// A separate step is needed because a GTSExpression pointer cannot be passed by reference where a
// GTSVariableReference pointer is expected.
int GTSXMLReader::CreateVariableReferenceExp(UTXMLNode element, GTSExpression*& expression) {
  GTSVariableReference* reference = nullptr;
  int result = CreateVariableReference(element, reference);
  if (result == 0) expression = reference;
  return result;
}

int GTSXMLReader::CreateParameterReference(UTXMLNode element, GTSExpression*& expression) {
  UTString name = element.GetAttributeValue("name");
  GTSParameter* parameter = static_cast<GTSParameter*>(
      m_Parameters->LookForItem(GTSTypedElement::CompareToName, &name));
  if (!parameter) {
    m_Messenger->ReportErrorUndefinedElement(name, UTString("parameter"));
    return 1;
  }
  // The parameter's own expression may not have been read yet; that does not matter, since the
  // reference holds the parameter itself.
  expression = new GTSParameterReference(*parameter);
  return 0;
}

int GTSXMLReader::CreateEventReference(UTXMLNode element, GTSExpression*& expression) {
  UTString name = element.GetAttributeValue("name");
  // Events have their own comparator here, where variables, parameters and observers share the one
  // of GTSTypedElement.
  GTSEvent* event = static_cast<GTSEvent*>(m_Events->LookForItem(GTSEvent::CompareToName, &name));
  if (!event) {
    m_Messenger->ReportErrorUndefinedElement(name, UTString("event"));
    return 1;
  }
  expression = new GTSEventReference(*event);
  return 0;
}

int GTSXMLReader::CreateObserverReference(UTXMLNode element, GTSExpression*& expression) {
  UTString name = element.GetAttributeValue("name");
  GTSObserver* observer = static_cast<GTSObserver*>(
      m_Observers->LookForItem(GTSTypedElement::CompareToName, &name));
  if (!observer) {
    m_Messenger->ReportErrorUndefinedElement(name, UTString("observer"));
    return 1;
  }
  // As with parameters, the observer named here may still be waiting for its expression.
  expression = new GTSObserverReference(*observer);
  return 0;
}

int GTSXMLReader::ReadExpressionChild(UTXMLNode element, int position,
                                      GTSExpression*& expression) {
  // Positions count from 1. A missing child gives 1 without a message, and the expression stays as
  // the caller set it.
  UTXMLNode child = element.GetNthChild(position);
  if (child.IsNull()) return 1;
  return CreateExpression(child, expression);
}

// instruction := assignment | conditional-assignment | procedure | block | fixpoint | skip
int GTSXMLReader::CreateInstruction(UTXMLNode element, GTSInstruction*& instruction) {
  if (HasTag(element, "assignment")) return CreateAssignment(element, instruction);
  if (HasTag(element, "conditional-assignment")) {
    return CreateConditionalAssignment(element, instruction);
  }
  if (HasTag(element, "procedure")) return CreateProcedureReference(element, instruction);
  if (HasTag(element, "block")) return CreateComposition(element, instruction);
  if (HasTag(element, "fixpoint")) return CreateFixPoint(element, instruction);
  if (HasTag(element, "skip")) {
    instruction = m_Instructions->CreateSkip();
    // Code 1 stands for input that cannot be read, and 2 for an instruction the manager did not
    // deliver.
    return instruction ? 0 : 2;
  }
  return 1;
}

int GTSXMLReader::CreateInstructionList(UTXMLNode element, UTList& instructions) {
  for (UTXMLNode child = element.GetFirstChild(); !child.IsNull();
       child = child.GetNextSibling()) {
    GTSInstruction* instruction = nullptr;
    int result = CreateInstruction(child, instruction);
    // The instructions read so far stay in the list. They belong to m_Instructions, so callers
    // drop the list alone and DiscardBlock frees the instructions with the manager.
    if (result != 0) return result;
    instructions.InsertItemLast(instruction);
  }
  return 0;
}

// assignment := variable value
int GTSXMLReader::CreateAssignment(UTXMLNode element, GTSInstruction*& instruction) {
  // An empty name asks the shared method for an ordinary assignment instead of a procedure.
  return CreateProcedureAssignment(element, UTString(), instruction);
}

// conditional-assignment := condition variable value
int GTSXMLReader::CreateConditionalAssignment(UTXMLNode element, GTSInstruction*& instruction) {
  return CreateProcedureConditionalAssignment(element, UTString(), instruction);
}

int GTSXMLReader::CreateComposition(UTXMLNode element, GTSInstruction*& instruction) {
  UTList* instructions = new UTList();
  int result = CreateInstructionList(element, *instructions);
  if (result != 0) {
    // Only the list is deleted; its instructions are the manager's.
    delete instructions;
    return result;
  }
  instruction = m_Instructions->CreateBlock(instructions);
  return instruction ? 0 : 2;
}

int GTSXMLReader::CreateFixPoint(UTXMLNode element, GTSInstruction*& instruction) {
  // The element's own tag is not tested, which lets CreateAssertion pass an assertion element
  // through this method.
  UTList* instructions = new UTList();
  int result = CreateInstructionList(element, *instructions);
  if (result != 0) {
    delete instructions;
    return result;
  }
  instruction = m_Instructions->CreateFixPoint(instructions);
  return instruction ? 0 : 2;
}

int GTSXMLReader::CreateProcedureReference(UTXMLNode element, GTSInstruction*& instruction) {
  UTString name = element.GetAttributeValue("name");
  // The map holds only procedures already read in this block, so a call placed before the
  // definition is reported as undefined.
  GTSInstruction* procedure = static_cast<GTSInstruction*>(m_Procedures->Get(name));
  if (!procedure) {
    m_Messenger->ReportErrorUndefinedElement(name, UTString("procedure"));
    return 1;
  }
  // The procedure's own instruction is handed out, not a copy, so all its callers share one
  // object.
  instruction = procedure;
  return 0;
}

// define-procedure := assignment | conditional-assignment | block | fixpoint
int GTSXMLReader::CreateProcedure(UTXMLNode element) {
  UTString name = element.GetAttributeValue("name");
  UTXMLNode body = element.GetFirstChild();
  if (body.IsNull()) return 1;
  GTSInstruction* procedure = nullptr;
  int result = CreateProcedureInstruction(body, name, procedure);
  if (result != 0) return result;
  // The name is registered after the body has been built, so a procedure that calls itself fails
  // with an undefined procedure.
  m_Procedures->Insert(name, procedure);
  return 0;
}

int GTSXMLReader::CreateProcedureInstruction(UTXMLNode body, UTString const& name,
                                             GTSInstruction*& instruction) {
  if (HasTag(body, "assignment")) return CreateProcedureAssignment(body, name, instruction);
  if (HasTag(body, "conditional-assignment")) {
    return CreateProcedureConditionalAssignment(body, name, instruction);
  }
  // A body that is nothing but a call would give one instruction two names, so it is refused. A
  // call inside a block or fixpoint is accepted.
  if (HasTag(body, "procedure")) {
    m_Messenger->ReportErrorForbiddenDoubleInstructionReference(name);
    return 1;
  }
  return CreateProcedureBlock(body, name, instruction);
}

int GTSXMLReader::CreateProcedureBlock(UTXMLNode body, UTString const& name,
                                       GTSInstruction*& instruction) {
  UTList* instructions = new UTList();
  int result = CreateInstructionList(body, *instructions);
  if (result != 0) {
    delete instructions;
    return result;
  }
  // The tag decides only after the children were read, so an error inside them is reported before
  // an unknown tag of the body.
  if (HasTag(body, "block")) {
    instruction = m_Instructions->CreateProcedureBlock(name, instructions);
  } else if (HasTag(body, "fixpoint")) {
    instruction = m_Instructions->CreateProcedureFixPoint(name, instructions);
  } else {
    m_Messenger->ReportErrorUnknownTag(body.GetTagString());
    delete instructions;
    return 1;
  }
  return instruction ? 0 : 2;
}

int GTSXMLReader::CreateProcedureAssignment(UTXMLNode body, UTString const& name,
                                            GTSInstruction*& instruction) {
  // The first child is the variable assigned and the second its value. The target is found by its
  // "name" alone, whatever its tag.
  UTXMLNode target = body.GetNthChild(1);
  if (target.IsNull()) return 1;
  GTSVariableReference* variable = nullptr;
  int result = CreateVariableReference(target, variable);
  if (result != 0) return result;
  GTSExpression* value = nullptr;
  result = ReadExpressionChild(body, 2, value);
  if (result != 0) {
    // No instruction has taken the reference yet, so it is freed here; the variable itself stays
    // in its tree.
    delete variable;
    return result;
  }
  // The name separates the two uses: empty makes an ordinary assignment, anything else a named
  // procedure.
  instruction = name.IsEmpty() ? m_Instructions->CreateAssignment(variable, value)
                               : m_Instructions->CreateProcedureAssignment(name, variable, value);
  return instruction ? 0 : 2;
}

int GTSXMLReader::CreateProcedureConditionalAssignment(UTXMLNode body, UTString const& name,
                                                       GTSInstruction*& instruction) {
  GTSExpression* condition = nullptr;
  // In the XML the condition comes first, then the variable, then the value. The manager's methods
  // take the variable first, so the order changes in the calls below.
  int result = ReadExpressionChild(body, 1, condition);
  if (result != 0) return result;
  UTXMLNode target = body.GetNthChild(2);
  GTSVariableReference* variable = nullptr;
  result = target.IsNull() ? 1 : CreateVariableReference(target, variable);
  if (result != 0) {
    // Until the manager receives them, the parts read so far belong to this method, so each later
    // failure has one more of them to free.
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
int GTSXMLReader::CreateAssertion(UTXMLNode element, GTSInstruction*& assertion) {
  // An empty assertion becomes a skip and not an empty fixpoint. It is still an instruction, so
  // CreateGTSModel treats the block as having an assertion and assigns it to the transitions.
  if (!element.HasChildren()) {
    assertion = m_Instructions->CreateSkip();
    return assertion ? 0 : 2;
  }
  return CreateFixPoint(element, assertion);
}

// transition := event guard action [post-instruction]
int GTSXMLReader::CreateTransition(UTXMLNode element) {
  UTXMLNode label = element.GetNthChild(1);
  // The first child must be an event element, and its name is then looked up among the declared
  // events, so a transition cannot introduce an event.
  if (label.IsNull() || !label.IsNode() || !HasTag(label, "event")) return 1;
  UTString name = label.GetAttributeValue("name");
  GTSEvent* event = static_cast<GTSEvent*>(m_Events->LookForItem(GTSEvent::CompareToName, &name));
  if (!event) {
    m_Messenger->ReportErrorUndefinedElement(name, UTString("event"));
    return 1;
  }
  // The guard belongs to this method until the transition exists, while action and
  // post-instruction belong to the manager. That is why the failure path deletes the guard alone.
  GTSExpression* guard = nullptr;
  int result = ReadExpressionChild(element, 2, guard);
  if (result != 0) return result;
  UTXMLNode actionElement = element.GetNthChild(3);
  GTSInstruction* action = nullptr;
  result = actionElement.IsNull() ? 1 : CreateInstruction(actionElement, action);
  GTSInstruction* post = nullptr;
  UTXMLNode postElement = element.GetNthChild(4);
  // The fourth child is optional. Without it post stays null, and AssignAssertionToTransitions can
  // fill the place later.
  if (result == 0 && !postElement.IsNull()) result = CreateInstruction(postElement, post);
  if (result != 0) {
    delete guard;
    return result;
  }
  GTSTransition* transition = new GTSTransition(event, guard, action, post);
  // The number of transitions stored so far serves as both id and slot, so ids run 0, 1, 2 in file
  // order and match the array index. The earlier extension of the array only made room.
  int id = m_Transitions->GetItemNumber();
  transition->SetId(id);
  m_Transitions->SetCell(id, transition);
  return 0;
}

int GTSXMLReader::AssignAssertionToTransitions(GTSInstruction& assertion, UTArray& transitions) {
  int result = 0;
  int last = transitions.GetIndexOfLastItem();
  for (int i = 0; i <= last; ++i) {
    GTSTransition* transition = static_cast<GTSTransition*>(transitions.GetCell(i));
    // An empty slot is passed over here, while PrintTransitions treats one as a failure.
    if (!transition) continue;
    // A transition read with a fourth child already has its own post-instruction, which cannot be
    // combined with an assertion for the block. The loop goes on after the error, so each such
    // transition is reported.
    if (transition->GetAssertion()) {
      m_Messenger->ReportErrorAssertionAndProcedures();
      result = 1;
    } else {
      // The transitions all point to the same instruction, so a change made to it through one of
      // them is seen by the others.
      transition->SetAssertion(&assertion);
    }
  }
  return result;
}
