// GTSXmlPrinter: the GTS XML file writer.
#include "gtscore/GTSXmlPrinter.h"

#include "gtscore/GTSAttribute.h"
#include "gtscore/GTSDomain.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSInstructionManager.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSWriterText.h"
#include "gtscore/GTSXmlDistributionPrinter.h"
#include "gtscore/GTSXmlExpressionPrinter.h"
#include "gtscore/GTSXmlInstructionPrinter.h"
#include "utility/UTAVLTree.h"
#include "utility/UTArray.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTVariant.h"

using namespace GTSWriterText;

namespace {

// Walks a tree in order, stopping at the first element whose print fails (a null item fails).
template <typename Element, typename Print>
int PrintTree(UTAVLTree& tree, Print print) {
  // The result of the last print is the loop's only stop signal, so what was written before a
  // failure stays in the output. If the second of five elements fails, the other three are not
  // visited and its code is returned. An empty tree gives 0.
  UTAVLTreeCursor cursor(tree);
  int result = 0;
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem() && result == 0; cursor.Increment()) {
    Element* element = static_cast<Element*>(cursor.GetItem());
    result = element ? print(*element) : 1;
  }
  return result;
}

// True when the flattened form of the instruction writes at least one element.
bool HasLeaf(GTSInstruction& instruction) {
  // Any other kind of instruction counts as a leaf without a look at its parts. An assignment
  // lacking its value therefore still makes PrintAssertion open the element, and the failure comes
  // from the instruction printer.
  if (!instruction.IsBlock() && !instruction.IsFixPoint()) return true;
  UTList* instructions = instruction.GetInstructions();
  if (!instructions) return false;
  // Cells are numbered from 1. The search goes down through nested blocks and fixpoints and ends
  // at the first leaf, so a block holding only an empty fixpoint gives false. Null items are
  // passed over.
  for (UTListCell* cell = instructions->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSInstruction* item = static_cast<GTSInstruction*>(cell->GetItem());
    if (item && HasLeaf(*item)) return true;
  }
  return false;
}

}  // namespace

// The mode is set once, here. PrintGTSModel, PrintInitialization and PrintTransition read it to
// choose what they write and how they set up their instruction printers.
GTSXmlPrinter::GTSXmlPrinter(bool optimised) : m_IsOptimized(optimised) {}

GTSXmlPrinter::~GTSXmlPrinter() {}

// One result code runs through the whole method: each section is written only while it is 0, and
// the first failure is what the caller gets. The two outer elements are opened and closed outside
// these tests, which also brings the indenter back to its starting depth.
int GTSXmlPrinter::PrintGTSModel(GTSModel& model, UTTextWriter& writer) {
  Put(writer, "<?xml version=\"1.0\"?>\n<!DOCTYPE orvane>\n<orvane>\n");
  m_Indenter.IndentMore();
  // Domains are written before the block, as its siblings. A failure here does not return at once:
  // the block is still opened and closed, with nothing inside it.
  int result = model.GetDomains() ? PrintDomains(*model.GetDomains(), writer) : 1;
  BeginTag(writer, m_Indenter, "define-block");
  Attribute(writer, "name", model.GetName());
  if (m_IsOptimized) Attribute(writer, "optimized", UTString("true"));
  EndOpenTag(writer);
  m_Indenter.IndentMore();
  if (result == 0) {
    // All containers are tested before the first one is written, because the calls below
    // dereference them. A model without transitions thus gets no parameters written either. The
    // instruction manager is required in plain mode too, although only PrintProcedures uses it.
    if (!model.GetVariables() || !model.GetEvents() || !model.GetParameters() ||
        !model.GetObservers() || !model.GetInstructions() || !model.GetTransitions()) {
      result = 1;
    }
  }
  if (result == 0) result = PrintParameters(*model.GetParameters(), writer);
  if (result == 0) result = PrintVariables(*model.GetVariables(), writer);
  if (result == 0) result = PrintEvents(*model.GetEvents(), writer);
  if (result == 0) result = PrintObservers(*model.GetObservers(), writer);
  if (result == 0) {
    // Procedures come first because the initialisation and the transitions refer to them by name.
    // A missing initialisation instruction is accepted in optimised mode, whereas plain mode fails
    // in PrintAssertion when the model has no assertion.
    if (m_IsOptimized) {
      result = PrintProcedures(model, writer);
      if (result == 0 && model.GetInitialisations()) result = PrintInitialization(model, writer);
    } else {
      result = PrintAssertion(model, writer);
    }
  }
  if (result == 0) result = PrintTransitions(*model.GetTransitions(), writer);
  m_Indenter.IndentLess();
  CloseTag(writer, m_Indenter, "define-block");
  m_Indenter.IndentLess();
  CloseTag(writer, m_Indenter, "orvane");
  return result;
}

int GTSXmlPrinter::PrintDomains(UTAVLTree& domains, UTTextWriter& writer) {
  return PrintTree<GTSDomain>(domains, [&](GTSDomain& d) { return PrintDomain(d, writer); });
}

// A missing symbol list and an empty one produce the same text, an element without content. Only
// the result tells them apart: 1 for the missing list, 0 for the empty one.
int GTSXmlPrinter::PrintDomain(GTSDomain& domain, UTTextWriter& writer) {
  UTList* symbols = domain.GetSymbols();
  BeginTag(writer, m_Indenter, "define-domain");
  Attribute(writer, "name", domain.GetName());
  if (!symbols) {
    EndEmptyTag(writer);
    return 1;
  }
  if (symbols->IsEmpty()) {
    EndEmptyTag(writer);
    return 0;
  }
  EndOpenTag(writer);
  m_Indenter.IndentMore();
  // The result is kept rather than returned at once, so the indentation is restored and the
  // element closed even when a symbol fails.
  int result = PrintSymbols(*symbols, writer);
  m_Indenter.IndentLess();
  CloseTag(writer, m_Indenter, "define-domain");
  return result;
}

int GTSXmlPrinter::PrintSymbols(UTList& symbols, UTTextWriter& writer) {
  for (UTListCell* cell = symbols.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTVariant* symbol = static_cast<UTVariant*>(cell->GetItem());
    if (!symbol) return 1;
    BeginTag(writer, m_Indenter, "Symbol");
    Attribute(writer, "value", symbol->ToString());
    EndEmptyTag(writer);
  }
  return 0;
}

// Writes only the word, without the attribute around it. A type code outside 1 to 5 writes nothing
// and still gives 0.
int GTSXmlPrinter::PrintType(GTSTypedElement& element, bool isObserver, UTTextWriter& writer) {
  switch (element.GetType()) {
    case 1: Put(writer, "Boolean"); break;
    case 2: Put(writer, "Integer"); break;
    case 3: Put(writer, "Real"); break;
    case 4: writer.Write(element.GetTypeName()); break;
    case 5:
      if (!isObserver) {
        Put(writer, "Symbol");
      } else {
        // The comparison is exact: an observer whose type name is "event" gets that word, and one
        // with any other type name gets "symbol", in lower case unlike the word for other
        // elements.
        Put(writer, element.GetTypeName() == UTString("event") ? "event" : "symbol");
      }
      break;
    default: break;
  }
  return 0;
}

int GTSXmlPrinter::PrintTypedOpening(char const* tag, GTSTypedElement& element, bool isObserver,
                                     bool hasContent, UTTextWriter& writer) {
  BeginTag(writer, m_Indenter, tag);
  Attribute(writer, "name", element.GetName());
  // The type attribute is put together by hand because PrintType sends its word straight to the
  // writer instead of returning a string that Attribute could take.
  Put(writer, " type=\"");
  PrintType(element, isObserver, writer);
  writer.Write('"');
  if (hasContent) {
    EndOpenTag(writer);
  } else {
    EndEmptyTag(writer);
  }
  return 0;
}

// Shared by parameters and observers. The opening tag is already written when the expression is
// tested, so a caller that gets 1 may have an unclosed element in its output.
int GTSXmlPrinter::PrintDefinition(char const* tag, GTSTypedElement& element, bool isObserver,
                                   GTSExpression* expression, UTTextWriter& writer) {
  PrintTypedOpening(tag, element, isObserver, true, writer);
  if (!expression) return 1;
  // The expression printer keeps its own indentation and is told to start one level below the tag.
  // A tag at depth 2 gives it depth 3. m_Indenter itself does not move, so CloseTag lines up with
  // the opening without an IndentLess.
  GTSXmlExpressionPrinter printer(m_Indenter.GetIndentationDepth() + 1);
  int result = printer.PrintExpression(*expression, writer);
  CloseTag(writer, m_Indenter, tag);
  return result;
}

int GTSXmlPrinter::PrintParameters(UTAVLTree& parameters, UTTextWriter& writer) {
  return PrintTree<GTSParameter>(parameters,
                                 [&](GTSParameter& p) { return PrintParameter(p, writer); });
}

int GTSXmlPrinter::PrintParameter(GTSParameter& parameter, UTTextWriter& writer) {
  return PrintDefinition("define-parameter", parameter, false, parameter.GetExpression(), writer);
}

int GTSXmlPrinter::PrintVariables(UTAVLTree& variables, UTTextWriter& writer) {
  return PrintTree<GTSVariable>(variables,
                                [&](GTSVariable& v) { return PrintVariable(v, writer); });
}

int GTSXmlPrinter::PrintVariable(GTSVariable& variable, UTTextWriter& writer) {
  UTAVLTree* attributes = variable.GetAttributes();
  // A missing attribute tree and an empty one are treated alike. The flag also guards the
  // dereference further down, which is reached only when the tree exists.
  bool hasContent = attributes && !attributes->IsEmpty();
  PrintTypedOpening("define-variable", variable, false, hasContent, writer);
  if (!hasContent) return 0;
  m_Indenter.IndentMore();
  int result = PrintAttributes(*attributes, writer);
  m_Indenter.IndentLess();
  CloseTag(writer, m_Indenter, "define-variable");
  return result;
}

int GTSXmlPrinter::PrintAttributes(UTAVLTree& attributes, UTTextWriter& writer) {
  return PrintTree<GTSAttribute>(attributes,
                                 [&](GTSAttribute& a) { return PrintAttribute(a, writer); });
}

int GTSXmlPrinter::PrintAttribute(GTSAttribute& attribute, UTTextWriter& writer) {
  BeginTag(writer, m_Indenter, "attribute");
  Attribute(writer, "name", attribute.GetName());
  EndOpenTag(writer);
  if (!attribute.GetDistribution()) return 1;
  // Same scheme as in PrintDefinition: the nested printer gets the deeper level as a number while
  // m_Indenter stays at the level of the tag.
  GTSXmlDistributionPrinter printer(m_Indenter.GetIndentationDepth() + 1);
  int result = printer.PrintDistribution(*attribute.GetDistribution(), writer);
  CloseTag(writer, m_Indenter, "attribute");
  return result;
}

int GTSXmlPrinter::PrintEvents(UTAVLTree& events, UTTextWriter& writer) {
  return PrintTree<GTSEvent>(events, [&](GTSEvent& e) { return PrintEvent(e, writer); });
}

int GTSXmlPrinter::PrintEvent(GTSEvent& event, UTTextWriter& writer) {
  UTAVLTree* attributes = event.GetAttributes();
  bool hasContent = attributes && !attributes->IsEmpty();
  BeginTag(writer, m_Indenter, "define-event");
  Attribute(writer, "name", event.GetName());
  // An event has no type, so it writes its own opening instead of using PrintTypedOpening, but it
  // follows the same rule as a variable: no attributes, no closing tag.
  if (!hasContent) {
    EndEmptyTag(writer);
    return 0;
  }
  EndOpenTag(writer);
  m_Indenter.IndentMore();
  int result = PrintAttributes(*attributes, writer);
  m_Indenter.IndentLess();
  CloseTag(writer, m_Indenter, "define-event");
  return result;
}

int GTSXmlPrinter::PrintObservers(UTAVLTree& observers, UTTextWriter& writer) {
  return PrintTree<GTSObserver>(observers,
                                [&](GTSObserver& o) { return PrintObserver(o, writer); });
}

int GTSXmlPrinter::PrintObserver(GTSObserver& observer, UTTextWriter& writer) {
  // The true flag reaches PrintType through PrintDefinition and selects the observer spelling of
  // symbol types.
  return PrintDefinition("define-observer", observer, true, observer.GetExpression(), writer);
}

int GTSXmlPrinter::PrintAssertion(GTSModel& model, UTTextWriter& writer) {
  GTSInstruction* assertion = model.GetAssertion();
  // Tested before any tag is written, so a missing assertion leaves no partial element behind.
  if (!assertion) return 1;
  GTSXmlInstructionPrinter printer(m_Indenter.GetIndentationDepth() + 1);
  printer.SetIsTheAssertion();
  BeginTag(writer, m_Indenter, "assertion");
  // A flattened assertion without any leaf instruction has no content.
  if (!HasLeaf(*assertion)) {
    EndEmptyTag(writer);
    return 0;
  }
  EndOpenTag(writer);
  int result = printer.PrintInstruction(*assertion, writer);
  CloseTag(writer, m_Indenter, "assertion");
  return result;
}

int GTSXmlPrinter::PrintProcedures(GTSModel& model, UTTextWriter& writer) {
  UTList* named = model.GetInstructions()->GetNamedInstructions();
  // A manager without a list of named instructions is a model without procedures, not a failure.
  if (!named) return 0;
  int result = 0;
  for (UTListCell* cell = named->GetNthCell(1); cell && result == 0; cell = cell->GetNextCell()) {
    GTSInstruction* procedure = static_cast<GTSInstruction*>(cell->GetItem());
    if (!procedure) {
      result = 1;
      break;
    }
    // No extra level here, unlike in PrintAssertion: PrintNamedInstruction writes the
    // "define-procedure" element itself, and that element belongs at the current depth.
    GTSXmlInstructionPrinter printer(m_Indenter.GetIndentationDepth());
    printer.SetIsOptimizedModel();
    result = printer.PrintNamedInstruction(*procedure, writer);
  }
  return result;
}

int GTSXmlPrinter::PrintInitialization(GTSModel& model, UTTextWriter& writer) {
  GTSInstruction* initialisation = model.GetInitialisations();
  if (!initialisation) return 1;
  BeginTag(writer, m_Indenter, "initialization");
  EndOpenTag(writer);
  GTSXmlInstructionPrinter printer(m_Indenter.GetIndentationDepth() + 1);
  // With the flag set, a named instruction inside the initialisation comes out as a reference to a
  // procedure that PrintProcedures has already defined.
  if (m_IsOptimized) printer.SetIsOptimizedModel();
  int result = printer.PrintInstruction(*initialisation, writer);
  CloseTag(writer, m_Indenter, "initialization");
  return result;
}

int GTSXmlPrinter::PrintTransitions(UTArray& transitions, UTTextWriter& writer) {
  int result = 0;
  int last = transitions.GetIndexOfLastItem();
  for (int i = 0; i <= last && result == 0; ++i) {
    GTSTransition* transition = static_cast<GTSTransition*>(transitions.GetCell(i));
    // Empty cells are skipped without failing, whereas a null item in one of the trees gives 1. An
    // array holding a transition, an empty cell and another transition writes two elements and
    // gives 0.
    if (transition) result = PrintTransition(*transition, writer);
  }
  return result;
}

int GTSXmlPrinter::PrintTransition(GTSTransition& transition, UTTextWriter& writer) {
  BeginTag(writer, m_Indenter, "transition");
  EndOpenTag(writer);
  m_Indenter.IndentMore();
  // Starts as a failure so that an incomplete transition falls through to the closing tag with 1.
  // All three parts are tested together, so a missing action also keeps the event and guard from
  // being written.
  int result = 1;
  if (transition.GetEvent() && transition.GetGuard() && transition.GetAction()) {
    BeginTag(writer, m_Indenter, "event");
    Attribute(writer, "name", transition.GetEvent()->GetName());
    EndEmptyTag(writer);
    // m_Indenter has already moved inside the element, so the guard and action printers take its
    // depth as it is, without the added level used in PrintDefinition.
    GTSXmlExpressionPrinter guardPrinter(m_Indenter.GetIndentationDepth());
    result = guardPrinter.PrintExpression(*transition.GetGuard(), writer);
    if (result == 0) {
      GTSXmlInstructionPrinter actionPrinter(m_Indenter.GetIndentationDepth());
      if (m_IsOptimized) actionPrinter.SetIsOptimizedModel();
      result = actionPrinter.PrintInstruction(*transition.GetAction(), writer);
      // The post-instruction follows the action directly, through the same printer and without an
      // element of its own. A transition that has none is still complete.
      if (result == 0 && m_IsOptimized && transition.GetAssertion()) {
        result = actionPrinter.PrintInstruction(*transition.GetAssertion(), writer);
      }
    }
  }
  m_Indenter.IndentLess();
  CloseTag(writer, m_Indenter, "transition");
  return result;
}
