// GTSTxtPrinter: the GTS text syntax writer of whole models.
#include "gtscore/GTSTxtPrinter.h"

#include "gtscore/GTSAbstractModel.h"
#include "gtscore/GTSAttribute.h"
#include "gtscore/GTSDomain.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSInstructionManager.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSTxtDistributionPrinter.h"
#include "gtscore/GTSTxtExpressionPrinter.h"
#include "gtscore/GTSTxtInstructionPrinter.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSWriterText.h"
#include "utility/UTAVLTree.h"
#include "utility/UTArray.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTVariant.h"

using namespace GTSWriterText;

namespace {

// Walks a tree in order, stopping at the first failing element (a null item fails).
template <typename Element, typename Print>
int PrintTree(UTAVLTree& tree, Print print) {
  // The tree holds untyped pointers and the cast below is unchecked, so the Element named by the
  // caller must be the type the tree really stores.
  UTAVLTreeCursor cursor(tree);
  // An empty tree never enters the loop, so it prints nothing and counts as success.
  int result = 0;
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    Element* element = static_cast<Element*>(cursor.GetItem());
    result = element ? print(*element) : 1;
    // Leaving the loop here keeps the failing code in result, and the caller receives that code
    // rather than a general one.
    if (!GTSResultCode::IsSuccess(result)) break;
  }
  return result;
}

}  // namespace

// Until a model has been printed, this flag decides whether a direct PrintTransition call demands
// and writes a post-instruction.
GTSTxtPrinter::GTSTxtPrinter(bool optimised) : m_IsOptimized(optimised) {}

GTSTxtPrinter::~GTSTxtPrinter() {}

// Each section runs only if the one before it succeeded, so the first failing code is the one
// returned. Domains are written ahead of the block at the outer depth, and everything after the
// block line stands one step deeper.
int GTSTxtPrinter::PrintGTSModel(GTSAbstractModel& model, UTTextWriter& writer) {
  // These seven are dereferenced below without another test. The assertion and the initialisation
  // are not among them: they are tested when their turn comes, after most of the text has been
  // written.
  if (!model.GetDomains() || !model.GetVariables() || !model.GetEvents() ||
      !model.GetParameters() || !model.GetObservers() || !model.GetInstructions() ||
      !model.GetTransitions()) {
    return 1;
  }
  // This must be set before the sections are printed, because PrintTransition reads it to decide
  // on the " # " part and the choice between procedures and assertion rests on the same value.
  m_IsOptimized = model.GetIsOptimizedAssertion();
  int result = PrintDomains(*model.GetDomains(), writer);
  if (!GTSResultCode::IsSuccess(result)) return result;
  Put(writer, "block ");
  writer.Write(model.GetName());
  if (m_IsOptimized) Put(writer, " // (Optimized)");
  writer.Write('\n');
  m_Indenter.IndentMore();
  result = PrintParameters(*model.GetParameters(), writer);
  if (GTSResultCode::IsSuccess(result)) result = PrintVariables(*model.GetVariables(), writer);
  if (GTSResultCode::IsSuccess(result)) result = PrintEvents(*model.GetEvents(), writer);
  if (GTSResultCode::IsSuccess(result)) result = PrintObservers(*model.GetObservers(), writer);
  if (GTSResultCode::IsSuccess(result)) {
    result = PrintTransitions(*model.GetTransitions(), writer);
  }
  if (GTSResultCode::IsSuccess(result)) {
    // The two forms exclude each other. An optimised model without initialisation just leaves that
    // section out, while a plain model without an assertion makes PrintAssertion fail.
    if (m_IsOptimized) {
      result = PrintProcedures(model, writer);
      if (GTSResultCode::IsSuccess(result) && model.GetInitialisations()) {
        result = PrintInitialisation(model, writer);
      }
    } else {
      result = PrintAssertion(model, writer);
    }
  }
  // The step back comes before the test of result, so a failed section also leaves the indenter at
  // its starting depth and the printer can be used again.
  m_Indenter.IndentLess();
  if (!GTSResultCode::IsSuccess(result)) return result;
  Indent(writer, m_Indenter);
  Put(writer, "end\n");
  return result;
}

int GTSTxtPrinter::PrintDomains(UTAVLTree& domains, UTTextWriter& writer) {
  return PrintTree<GTSDomain>(domains, [&](GTSDomain& d) { return PrintDomain(d, writer); });
}

int GTSTxtPrinter::PrintDomain(GTSDomain& domain, UTTextWriter& writer) {
  Indent(writer, m_Indenter);
  Put(writer, "domain ");
  writer.Write(domain.GetName());
  // The test comes after the name, so a domain without a symbol list fails with its heading
  // already written. A list that is merely empty succeeds and gives "{}".
  if (!domain.GetSymbols()) return 1;
  Put(writer, " {");
  int result = PrintSymbols(*domain.GetSymbols(), writer);
  // The brace is closed before the result is looked at, but the end of line is written only on
  // success.
  writer.Write('}');
  if (!GTSResultCode::IsSuccess(result)) return result;
  writer.Write('\n');
  return result;
}

int GTSTxtPrinter::PrintSymbols(UTList& symbols, UTTextWriter& writer) {
  bool first = true;
  // Cells are numbered from 1. The walk ends at a null cell, whereas a null item inside a cell is
  // a failure.
  for (UTListCell* cell = symbols.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTVariant* symbol = static_cast<UTVariant*>(cell->GetItem());
    if (!symbol) return 1;
    // The separator goes before every symbol except the first, so A, B and C give "A, B, C" with
    // nothing trailing.
    if (!first) Put(writer, ", ");
    first = false;
    writer.Write(symbol->ToString());
  }
  return 0;
}

int GTSTxtPrinter::PrintType(GTSTypedElement& element, UTTextWriter& writer) {
  switch (element.GetType()) {
    case 1: Put(writer, "Boolean"); break;
    case 2: Put(writer, "Integer"); break;
    case 3: Put(writer, "Real"); break;
    // The type name of a domain-typed element is the name of its domain, so a variable over domain
    // D is declared with the word D.
    case 4: writer.Write(element.GetTypeName()); break;
    case 5: Put(writer, "Symbol"); break;
    default: break;
  }
  // A type code not listed above leaves the word blank and still returns 0, so the callers here do
  // not look at the result.
  return 0;
}

int GTSTxtPrinter::PrintParameters(UTAVLTree& parameters, UTTextWriter& writer) {
  return PrintTree<GTSParameter>(parameters,
                                 [&](GTSParameter& p) { return PrintParameter(p, writer); });
}

int GTSTxtPrinter::PrintParameter(GTSParameter& parameter, UTTextWriter& writer) {
  Indent(writer, m_Indenter);
  Put(writer, "parameter ");
  PrintType(parameter, writer);
  writer.Write(' ');
  writer.Write(parameter.GetName());
  Put(writer, " = ");
  // Failure is the starting value: a parameter without an expression is written as "parameter Real
  // p = ;" and then returns 1, which ends the walk in PrintTree.
  int result = 1;
  if (parameter.GetExpression()) {
    // The expression printer keeps its own indentation, so it is built for each value at the depth
    // this printer stands at now.
    GTSTxtExpressionPrinter printer(m_Indenter.GetIndentationDepth());
    result = printer.PrintExpression(*parameter.GetExpression(), writer);
  }
  Put(writer, ";\n");
  return result;
}

int GTSTxtPrinter::PrintVariables(UTAVLTree& variables, UTTextWriter& writer) {
  return PrintTree<GTSVariable>(variables,
                                [&](GTSVariable& v) { return PrintVariable(v, writer); });
}

int GTSTxtPrinter::PrintVariable(GTSVariable& variable, UTTextWriter& writer) {
  Indent(writer, m_Indenter);
  PrintType(variable, writer);
  writer.Write(' ');
  writer.Write(variable.GetName());
  int result = 0;
  UTAVLTree* attributes = variable.GetAttributes();
  // A null tree and an empty one are treated alike: no parentheses are written and "Real x;" is
  // the whole declaration.
  if (attributes && !attributes->IsEmpty()) result = PrintAttributes(*attributes, writer);
  // On failure the line stays without its ";", unlike parameters and observers, which write it in
  // either case.
  if (!GTSResultCode::IsSuccess(result)) return result;
  Put(writer, ";\n");
  return result;
}

int GTSTxtPrinter::PrintEvents(UTAVLTree& events, UTTextWriter& writer) {
  return PrintTree<GTSEvent>(events, [&](GTSEvent& e) { return PrintEvent(e, writer); });
}

int GTSTxtPrinter::PrintEvent(GTSEvent& event, UTTextWriter& writer) {
  Indent(writer, m_Indenter);
  Put(writer, "event ");
  writer.Write(event.GetName());
  int result = 0;
  UTAVLTree* attributes = event.GetAttributes();
  // The parentheses are left out under the same rule as for variables, so an event without
  // attributes is just "event e;".
  if (attributes && !attributes->IsEmpty()) result = PrintAttributes(*attributes, writer);
  if (!GTSResultCode::IsSuccess(result)) return result;
  Put(writer, ";\n");
  return result;
}

int GTSTxtPrinter::PrintObservers(UTAVLTree& observers, UTTextWriter& writer) {
  return PrintTree<GTSObserver>(observers,
                                [&](GTSObserver& o) { return PrintObserver(o, writer); });
}

int GTSTxtPrinter::PrintObserver(GTSObserver& observer, UTTextWriter& writer) {
  Indent(writer, m_Indenter);
  Put(writer, "observer ");
  // Type 5 must be caught before PrintType, which would write "Symbol" for it. The type name picks
  // the word: "event" gives "event", and any other name, "Symbol" included, gives "symbol".
  if (observer.GetType() == 5) {
    Put(writer, observer.GetTypeName() == UTString("event") ? "event" : "symbol");
  } else {
    PrintType(observer, writer);
  }
  writer.Write(' ');
  writer.Write(observer.GetName());
  Put(writer, " = ");
  // As with parameters, an observer without an expression still gets its " = ;" and then reports
  // 1.
  int result = 1;
  if (observer.GetExpression()) {
    GTSTxtExpressionPrinter printer(m_Indenter.GetIndentationDepth());
    result = printer.PrintExpression(*observer.GetExpression(), writer);
  }
  Put(writer, ";\n");
  return result;
}

int GTSTxtPrinter::PrintAttributes(UTAVLTree& attributes, UTTextWriter& writer) {
  Put(writer, " (");
  UTAVLTreeCursor cursor(attributes);
  int result = 0;
  bool first = true;
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    GTSAttribute* attribute = static_cast<GTSAttribute*>(cursor.GetItem());
    if (!first) Put(writer, " , ");
    first = false;
    result = attribute ? PrintAttribute(*attribute, writer) : 1;
    if (!GTSResultCode::IsSuccess(result)) break;
  }
  // The loop's break also arrives here, so the parenthesis is closed after a failing attribute
  // too.
  writer.Write(')');
  return result;
}

int GTSTxtPrinter::PrintAttribute(GTSAttribute& attribute, UTTextWriter& writer) {
  writer.Write(attribute.GetName());
  Put(writer, " = ");
  // The name and " = " are already out when a missing distribution is found, and the 1 returned
  // stops PrintAttributes.
  if (!attribute.GetDistribution()) return 1;
  GTSTxtDistributionPrinter printer(m_Indenter.GetIndentationDepth());
  return printer.PrintDistribution(*attribute.GetDistribution(), writer);
}

int GTSTxtPrinter::PrintTransitions(UTArray& transitions, UTTextWriter& writer) {
  // Without transitions the heading itself is left out, and that counts as success.
  if (transitions.IsEmpty()) return 0;
  Indent(writer, m_Indenter);
  Put(writer, "transition\n");
  m_Indenter.IndentMore();
  int result = 0;
  int last = transitions.GetIndexOfLastItem();
  for (int i = 0; i <= last; ++i) {
    GTSTransition* transition = static_cast<GTSTransition*>(transitions.GetCell(i));
    // The array is expected to be filled without gaps: an empty slot up to the last index is a
    // failure and is not skipped.
    if (!transition) {
      result = 1;
      break;
    }
    Indent(writer, m_Indenter);
    result = PrintTransition(*transition, writer);
    if (!GTSResultCode::IsSuccess(result)) break;
    writer.Write('\n');
  }
  // Both the normal end and the breaks pass here, which keeps IndentMore and IndentLess paired.
  m_Indenter.IndentLess();
  return result;
}

int GTSTxtPrinter::PrintTransition(GTSTransition& transition, UTTextWriter& writer) {
  // All three parts are checked before the first character, so an incomplete transition adds
  // nothing but the indentation its caller wrote.
  if (!transition.GetEvent() || !transition.GetGuard() || !transition.GetAction()) return 1;
  writer.Write(transition.GetEvent()->GetName());
  Put(writer, " : ");
  GTSTxtExpressionPrinter guardPrinter(m_Indenter.GetIndentationDepth());
  int result = guardPrinter.PrintExpression(*transition.GetGuard(), writer);
  if (!GTSResultCode::IsSuccess(result)) return result;
  Put(writer, " -> ");
  // The action is printed outside procedure form, so a named instruction inside it is written out
  // and not as a call.
  GTSTxtInstructionPrinter actionPrinter(m_Indenter.GetIndentationDepth(), false);
  result = actionPrinter.PrintInstruction(*transition.GetAction(), writer);
  // In a plain model the line ends here, because the assertion is common to the whole block and
  // PrintAssertion writes it once.
  if (!GTSResultCode::IsSuccess(result) || !m_IsOptimized) return result;
  // Once optimised, a transition has to carry its own post-instruction. One without it fails after
  // its guard and action have been written.
  if (!transition.GetAssertion()) return 1;
  Put(writer, " # ");
  // Procedure form makes a named post-instruction appear as a call to one of the procedures that
  // PrintProcedures defines further down.
  GTSTxtInstructionPrinter postPrinter(m_Indenter.GetIndentationDepth(), true);
  postPrinter.PrintInstruction(*transition.GetAssertion(), writer);
  return result;
}

int GTSTxtPrinter::PrintAssertion(GTSAbstractModel& model, UTTextWriter& writer) {
  if (!model.GetAssertion()) return 1;
  Indent(writer, m_Indenter);
  Put(writer, "assertion\n");
  // The extra depth is given to the instruction printer alone and m_Indenter does not move: from
  // depth 1 the assignments stand at depth 2. In assertion mode they take their own lines, so no
  // indentation or line end is written here.
  GTSTxtInstructionPrinter printer(m_Indenter.GetIndentationDepth() + 1, false);
  printer.SetIsTheAssertion();
  return printer.PrintInstruction(*model.GetAssertion(), writer);
}

int GTSTxtPrinter::PrintProcedures(GTSAbstractModel& model, UTTextWriter& writer) {
  UTList* named = model.GetInstructions()->GetNamedInstructions();
  // A manager without a list of named instructions means there are no procedures to write, not an
  // error.
  if (!named) return 0;
  int result = 0;
  for (UTListCell* cell = named->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSInstruction* procedure = static_cast<GTSInstruction*>(cell->GetItem());
    result = procedure ? PrintProcedure(*procedure, writer) : 1;
    if (!GTSResultCode::IsSuccess(result)) break;
  }
  return result;
}

int GTSTxtPrinter::PrintProcedure(GTSInstruction& procedure, UTTextWriter& writer) {
  Indent(writer, m_Indenter);
  Put(writer, "procedure ");
  GTSTxtInstructionPrinter printer(m_Indenter.GetIndentationDepth(), true);
  // PrintInstruction would write a named instruction as a call in procedure form, and the
  // definition would then show only its own name.
  int result = printer.PrintNamedInstruction(procedure, writer);
  if (!GTSResultCode::IsSuccess(result)) return result;
  writer.Write('\n');
  return result;
}

int GTSTxtPrinter::PrintInitialisation(GTSAbstractModel& model, UTTextWriter& writer) {
  // PrintGTSModel has already made this test; it is repeated for callers that come here directly.
  if (!model.GetInitialisations()) return 1;
  Indent(writer, m_Indenter);
  Put(writer, "initialization\n");
  m_Indenter.IndentMore();
  Indent(writer, m_Indenter);
  // The printer copies the depth when it is built, so it has to be created after IndentMore.
  GTSTxtInstructionPrinter printer(m_Indenter.GetIndentationDepth(), true);
  int result = printer.PrintInstruction(*model.GetInitialisations(), writer);
  // The line end and the step back also happen when the instruction failed, so the depth is
  // restored in both cases.
  writer.Write('\n');
  m_Indenter.IndentLess();
  return result;
}

// The untyped parameter gives this the shape of the free callbacks that containers take. The
// pointer must come from new; null does nothing.
void GTSTxtPrinter::Free(void* printer) { delete static_cast<GTSTxtPrinter*>(printer); }
