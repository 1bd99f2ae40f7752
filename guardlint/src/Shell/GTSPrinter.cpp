// GTSPrinter: textual form of guardlint's model.
#include "guardlint/src/Shell/GTSPrinter.h"

#include "guardlint/src/Models/GTSAttribute.h"
#include "guardlint/src/Models/GTSBlock.h"
#include "guardlint/src/Models/GTSConstant.h"
#include "guardlint/src/Models/GTSDomain.h"
#include "guardlint/src/Models/GTSEvent.h"
#include "guardlint/src/Models/GTSInstruction.h"
#include "guardlint/src/Models/GTSModel.h"
#include "guardlint/src/Models/GTSObserver.h"
#include "guardlint/src/Models/GTSParameter.h"
#include "guardlint/src/Models/GTSSymbol.h"
#include "guardlint/src/Models/GTSSymbolSet.h"
#include "guardlint/src/Models/GTSTransition.h"
#include "guardlint/src/Models/GTSType.h"
#include "guardlint/src/Models/GTSVariable.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILStream.h"
#include "quil/src/Containers/QUILCursor.h"

namespace guardlint {

// Walks the model recursively and writes it as source text of the modelling language, from domains
// and blocks down to single constants. A block prints its declarations, which may be blocks again,
// then its transitions and its assertion; these hand their contents to the recursive printers for
// expressions and instructions. The depth is the only member that changes while printing, and each
// printing method that raises it lowers it again before it returns, so a construct can be printed
// from whatever depth the caller has set. Cursors are heap objects, deleted by the method that
// asked for them.
GTSPrinter::GTSPrinter() : _depth(0) {
  QUILMemoryManager::TraceNew(this, "GTSPrinter");
  // The default is copied to the heap like any text set later, so the destructor and
  // SetIndentation can delete it without telling the two apart.
  _indentation = QUILRawString::Copy("\t");
}

GTSPrinter::~GTSPrinter() {
  QUILMemoryManager::TraceDelete(this, "GTSPrinter");
  QUILRawString::Delete(_indentation);
}

void GTSPrinter::SetIndentation(const char* indentation) {
  // Copying before deleting keeps the call valid when the argument is the pointer that
  // GetIndentation returned.
  char* copy = QUILRawString::Copy(indentation);
  QUILRawString::Delete(_indentation);
  _indentation = copy;
}

void GTSPrinter::PrintIndentation(QUILStream* output) {
  // Depth 0 writes nothing; depth 2 with the default text writes two tabs.
  for (int i = 0; i < _depth; ++i) output->Put(_indentation);
}

void GTSPrinter::PrintModelAtOrvaneFormat(GTSModel* model, QUILStream* output) {
  // Drops whatever depth a caller left behind, so the model starts at the margin. The other
  // printing methods start from the current depth instead.
  _depth = 0;
  // Domains come first because a type that refers to a domain prints only its name; the symbols
  // are spelled out here.
  QUILCursor* cursor = model->NewCursorOnDomains();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    PrintDomainDeclarationAtOrvaneFormat(static_cast<GTSDomain*>(cursor->GetItem()), output);
  }
  // The variable is used again for the blocks, so the first cursor has to go before it is
  // overwritten.
  delete cursor;
  cursor = model->NewCursorOnBlocks();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    PrintBlockAtOrvaneFormat(static_cast<GTSBlock*>(cursor->GetItem()), output);
  }
  delete cursor;
}

// A domain Mode with the symbols on and off gives the line "domain Mode {on, off}", without a
// closing semicolon.
void GTSPrinter::PrintDomainDeclarationAtOrvaneFormat(GTSDomain* domain, QUILStream* output) {
  PrintIndentation(output);
  output->Put("domain ");
  output->Put(domain->GetName());
  output->Put(" ");
  PrintSymbolSetAtOrvaneFormat(domain->GetSymbolSet(), output);
  output->Putln();
}

// Serves both domain declarations and types that carry their own symbol set. A null set gives the
// same "{}" as an empty one.
void GTSPrinter::PrintSymbolSetAtOrvaneFormat(GTSSymbolSet* set, QUILStream* output) {
  output->Put("{");
  if (set != nullptr) {
    QUILCursor* cursor = set->NewCursorOnSymbols();
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
      // Writing the separator before every item except the first avoids a trailing comma and needs
      // no count of the items.
      if (!cursor->IsOnFirstItem()) output->Put(", ");
      output->Put(static_cast<GTSSymbol*>(cursor->GetItem())->GetName());
    }
    delete cursor;
  }
  output->Put("}");
}

void GTSPrinter::PrintBlockAtOrvaneFormat(GTSBlock* block, QUILStream* output) {
  output->Putln();
  PrintIndentation(output);
  output->Putln("/*");
  PrintIndentation(output);
  output->Putln("*/");
  PrintIndentation(output);
  output->Put("block ");
  output->Putln(block->GetName());
  output->Flush();
  // Everything between the "block" and "end" lines sits one level deeper; the matching decrement
  // at the bottom puts "end" back under "block".
  IncrementDepth();
  QUILCursor* cursor = block->NewCursorOnDeclarations();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    PrintDeclarationAtOrvaneFormat(static_cast<GTSElement*>(cursor->GetItem()), output);
    output->Flush();
  }
  delete cursor;
  // The keyword appears only when at least one transition follows it. Transitions stand two levels
  // below the block line: one for the block, one for this clause.
  if (block->GetNumberOfTransitions() > 0) {
    PrintIndentation(output);
    output->Putln("transition");
    output->Flush();
    IncrementDepth();
    cursor = block->NewCursorOnTransitions();
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
      PrintTransitionAtOrvaneFormat(static_cast<GTSTransition*>(cursor->GetItem()), output);
    }
    delete cursor;
    DecrementDepth();
  }
  // The assertion is an instruction, so it goes through the same printer as the action of a
  // transition and ends its own lines.
  if (block->GetAssertion() != nullptr) {
    PrintIndentation(output);
    output->Putln("assertion");
    IncrementDepth();
    PrintInstructionAtOrvaneFormat(block->GetAssertion(), output);
    DecrementDepth();
  }
  DecrementDepth();
  PrintIndentation(output);
  output->Putln("end");
  output->Flush();
}

// The kind of the element selects both the conversion and the printer. There is no default case,
// so a kind added to the model prints nothing until it gets a case here.
void GTSPrinter::PrintDeclarationAtOrvaneFormat(GTSElement* element, QUILStream* output) {
  switch (element->GetType()) {
    case GTSElement::BLOCK:
      // A nested block is printed at the depth its parent has already raised, which is how the
      // hierarchy shows up as indentation.
      PrintBlockAtOrvaneFormat(element->ToBlock(), output);
      break;
    case GTSElement::VARIABLE:
      PrintVariableDeclarationAtOrvaneFormat(element->ToVariable(), output);
      break;
    case GTSElement::EVENT:
      PrintEventDeclarationAtOrvaneFormat(element->ToEvent(), output);
      break;
    case GTSElement::PARAMETER:
      PrintParameterDeclarationAtOrvaneFormat(element->ToParameter(), output);
      break;
    case GTSElement::OBSERVER:
      PrintObserverDeclarationAtOrvaneFormat(element->ToObserver(), output);
      break;
  }
}

// A variable has no leading keyword, unlike events, parameters and observers: a Boolean named
// working whose init attribute is true gives "Boolean working(init=true);".
void GTSPrinter::PrintVariableDeclarationAtOrvaneFormat(GTSVariable* variable,
                                                        QUILStream* output) {
  PrintIndentation(output);
  PrintTypeAtOrvaneFormat(variable->GetType(), output);
  output->Put(" ");
  output->Put(variable->GetName());
  PrintAttributesAtOrvaneFormat(variable, output);
  output->Putln(";");
}

void GTSPrinter::PrintEventDeclarationAtOrvaneFormat(GTSEvent* event, QUILStream* output) {
  PrintIndentation(output);
  output->Put("event ");
  output->Put(event->GetName());
  PrintAttributesAtOrvaneFormat(event, output);
  output->Putln(";");
}

// The definition is optional: without one the line stops after the name, as in "parameter Real
// lambda;". Attributes of a parameter are not written.
void GTSPrinter::PrintParameterDeclarationAtOrvaneFormat(GTSParameter* parameter,
                                                         QUILStream* output) {
  PrintIndentation(output);
  output->Put("parameter ");
  PrintTypeAtOrvaneFormat(parameter->GetType(), output);
  output->Put(" ");
  output->Put(parameter->GetName());
  if (parameter->GetDefinition() != nullptr) {
    output->Put(" = ");
    PrintExpressionAtOrvaneFormat(parameter->GetDefinition(), output);
  }
  output->Putln(";");
}

void GTSPrinter::PrintObserverDeclarationAtOrvaneFormat(GTSObserver* observer,
                                                        QUILStream* output) {
  PrintIndentation(output);
  output->Put("observer ");
  PrintTypeAtOrvaneFormat(observer->GetType(), output);
  output->Put(" ");
  output->Put(observer->GetName());
  // As with parameters, the equals sign belongs to the definition and is left out together with
  // it.
  if (observer->GetDefinition() != nullptr) {
    output->Put(" = ");
    PrintExpressionAtOrvaneFormat(observer->GetDefinition(), output);
  }
  output->Putln(";");
}

// For an event failure, a guard working and an action that sets working to false, this writes
// "failure: working ->" and, one level deeper on the next line, "working := false;". Without an
// event the line starts at the colon.
void GTSPrinter::PrintTransitionAtOrvaneFormat(GTSTransition* transition, QUILStream* output) {
  PrintIndentation(output);
  if (transition->GetEvent() != nullptr) output->Put(transition->GetEvent()->GetName());
  output->Put(": ");
  PrintExpressionAtOrvaneFormat(transition->GetGuard(), output);
  output->Putln(" ->");
  IncrementDepth();
  PrintInstructionAtOrvaneFormat(transition->GetAction(), output);
  DecrementDepth();
  output->Flush();
}

// Constants and references end the recursion. Other nodes print their own symbol or brackets here
// and leave the operands, and the parentheses around them, to
// PrintChildrenOfExpressionAtOrvaneFormat, which calls back into this method.
void GTSPrinter::PrintExpressionAtOrvaneFormat(GTSExpression* expression, QUILStream* output) {
  if (expression == nullptr) return;
  switch (expression->GetType()) {
    case GTSExpression::BOOLEAN:
    case GTSExpression::INTEGER:
    case GTSExpression::REAL:
    case GTSExpression::SYMBOL:
      PrintConstantAtOrvaneFormat(expression->GetValue(), output);
      return;
    case GTSExpression::VARIABLE_REFERENCE:
    case GTSExpression::PARAMETER_REFERENCE:
      output->Put(expression->GetReferencePath());
      return;
    case GTSExpression::NOT:
      output->Put("not ");
      // A unary operator has no second operand to separate, hence the empty separator. The blank
      // after "not" is part of the prefix, since the operand may start with a letter.
      PrintChildrenOfExpressionAtOrvaneFormat(expression, "", output);
      return;
    case GTSExpression::MINUS:
      output->Put("-");
      PrintChildrenOfExpressionAtOrvaneFormat(expression, "", output);
      return;
    case GTSExpression::OR:
      PrintChildrenOfExpressionAtOrvaneFormat(expression, " or ", output);
      return;
    case GTSExpression::AND:
      PrintChildrenOfExpressionAtOrvaneFormat(expression, " and ", output);
      return;
    case GTSExpression::EQ:
      PrintChildrenOfExpressionAtOrvaneFormat(expression, "==", output);
      return;
    case GTSExpression::DF:
      PrintChildrenOfExpressionAtOrvaneFormat(expression, "!=", output);
      return;
    case GTSExpression::GT:
      PrintChildrenOfExpressionAtOrvaneFormat(expression, ">", output);
      return;
    case GTSExpression::LT:
      PrintChildrenOfExpressionAtOrvaneFormat(expression, "<", output);
      return;
    case GTSExpression::GEQ:
      PrintChildrenOfExpressionAtOrvaneFormat(expression, ">=", output);
      return;
    case GTSExpression::LEQ:
      PrintChildrenOfExpressionAtOrvaneFormat(expression, "<=", output);
      return;
    case GTSExpression::ADD:
      PrintChildrenOfExpressionAtOrvaneFormat(expression, " + ", output);
      return;
    case GTSExpression::SUB:
      PrintChildrenOfExpressionAtOrvaneFormat(expression, " - ", output);
      return;
    case GTSExpression::MUL:
      PrintChildrenOfExpressionAtOrvaneFormat(expression, "*", output);
      return;
    case GTSExpression::DIV:
      PrintChildrenOfExpressionAtOrvaneFormat(expression, "/", output);
      return;
    // The brackets come from the curve and the colons from its points, so the two cases together
    // give "[0:1, 10:2]" when no operand needs parentheses.
    case GTSExpression::CURVE:
      output->Put("[");
      PrintChildrenOfExpressionAtOrvaneFormat(expression, ", ", output);
      output->Put("]");
      return;
    case GTSExpression::POINT:
      PrintChildrenOfExpressionAtOrvaneFormat(expression, ":", output);
      return;
    // Types without a case above, such as INT_DIV, MIN or ITE, take the form of a call, using the
    // functor of the expression itself and not the table in GetFunctorAtOrvaneFormat. A call
    // without operands still gets its empty parentheses, because the children printer then returns
    // at once.
    default:
      output->Put(expression->GetFunctor());
      output->Put("(");
      PrintChildrenOfExpressionAtOrvaneFormat(expression, ", ", output);
      output->Put(")");
      return;
  }
}

void GTSPrinter::PrintChildrenOfExpressionAtOrvaneFormat(GTSExpression* expression,
                                                         const char* separator,
                                                         QUILStream* output) {
  if (!expression->HasChild()) return;
  int priority = expression->GetPriority();
  QUILCursor* cursor = expression->NewCursorOnChildren();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    GTSExpression* child = static_cast<GTSExpression*>(cursor->GetItem());
    if (!cursor->IsOnFirstItem()) output->Put(separator);
    // A larger priority number means looser binding. If MUL had 3 and ADD 4, a product of a + b
    // and c would give "(a + b)*c", while a sum of a*b and c would give "a*b + c". Comparing with
    // the direct parent is enough, as each level of the recursion makes its own comparison.
    bool enclose = child->GetPriority() > priority;
    if (enclose) output->Put("(");
    PrintExpressionAtOrvaneFormat(child, output);
    if (enclose) output->Put(")");
  }
  delete cursor;
}

void GTSPrinter::PrintConstantAtOrvaneFormat(GTSConstant* constant, QUILStream* output) {
  switch (constant->GetType()) {
    case GTSConstant::NIL:
      output->Put("nil");
      return;
    case GTSConstant::BOOLEAN:
      output->Put(constant->ToBool(false) ? "true" : "false");
      return;
    case GTSConstant::INTEGER:
      output->Put(constant->ToInt(0));
      return;
    case GTSConstant::REAL:
      output->Put(constant->ToDouble(0.0));
      return;
    case GTSConstant::SYMBOL: {
      GTSSymbol* symbol = constant->ToSymbol(nullptr);
      // A constant of symbol kind may still yield no symbol; it then leaves no text.
      if (symbol != nullptr) output->Put(symbol->GetName());
      return;
    }
  }
}

// Statements start with their own indentation and end their own line, so callers only adjust the
// depth around the call.
void GTSPrinter::PrintInstructionAtOrvaneFormat(GTSInstruction* instruction,
                                                QUILStream* output) {
  // Callers pass actions and branches without testing them; a null one leaves no line.
  if (instruction == nullptr) return;
  switch (instruction->GetType()) {
    case GTSInstruction::SKIP:
      PrintIndentation(output);
      output->Putln("skip;");
      return;
    case GTSInstruction::ASSIGNMENT:
      PrintIndentation(output);
      output->Put(instruction->GetAssignmentVariableName());
      output->Put(" := ");
      PrintExpressionAtOrvaneFormat(instruction->GetAssignmentValue(), output);
      output->Putln(";");
      return;
    case GTSInstruction::IFTHEN:
      PrintIndentation(output);
      output->Put("if ");
      PrintExpressionAtOrvaneFormat(instruction->GetIfThenCondition(), output);
      output->Putln(" then");
      IncrementDepth();
      PrintInstructionAtOrvaneFormat(instruction->GetThenInstruction(), output);
      PrintInstructionAtOrvaneFormat(instruction->GetElseInstruction(), output);
      DecrementDepth();
      return;
    case GTSInstruction::BLOCK: {
      int count = instruction->GetNumberOfChildren();
      // An empty block still has to yield a statement, so it prints the same text as SKIP.
      if (count == 0) {
        PrintIndentation(output);
        output->Putln("skip;");
        return;
      }
      // A single child is printed without braces and at the same depth. Since this recurses, a
      // block holding only a block that holds one assignment comes out as that assignment alone.
      // GetChild counts from 1.
      if (count == 1) {
        PrintInstructionAtOrvaneFormat(instruction->GetChild(1), output);
        return;
      }
      PrintIndentation(output);
      output->Putln("{");
      IncrementDepth();
      QUILCursor* cursor = instruction->NewCursorOnChildren();
      for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
        PrintInstructionAtOrvaneFormat(static_cast<GTSInstruction*>(cursor->GetItem()), output);
      }
      delete cursor;
      // Lowered before the closing brace, so that it lines up with the opening one and only the
      // children are set in.
      DecrementDepth();
      PrintIndentation(output);
      output->Putln("}");
      return;
    }
  }
}

// Attributes form one list such as "(init=true, reset=false)" directly behind the name; with none,
// the parentheses are dropped as well.
void GTSPrinter::PrintAttributesAtOrvaneFormat(GTSElement* element, QUILStream* output) {
  if (element->GetNumberOfAttributes() == 0) return;
  output->Put("(");
  QUILCursor* cursor = element->NewCursorOnAttributes();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    GTSAttribute* attribute = static_cast<GTSAttribute*>(cursor->GetItem());
    if (!cursor->IsOnFirstItem()) output->Put(", ");
    output->Put(attribute->GetName());
    output->Put("=");
    PrintExpressionAtOrvaneFormat(attribute->GetValue(), output);
  }
  delete cursor;
  output->Put(")");
}

// A null type writes nothing, though the declaration printers still write the blank that follows
// it.
void GTSPrinter::PrintTypeAtOrvaneFormat(GTSType* type, QUILStream* output) {
  if (type == nullptr) return;
  switch (type->GetType()) {
    case GTSType::EMPTY:
      output->Put("nil");
      return;
    case GTSType::BOOLEAN:
      output->Put("Boolean");
      return;
    case GTSType::INTEGER:
      output->Put("Integer");
      return;
    case GTSType::REAL:
      output->Put("Real");
      return;
    case GTSType::SYMBOL:
      output->Put("Symbol");
      return;
    // A domain is referred to by name, while a symbol set has no name and is written out in full.
    case GTSType::DOMAIN_:
      output->Put(type->GetDomainName());
      return;
    case GTSType::SYMBOL_SET:
      PrintSymbolSetAtOrvaneFormat(type->GetSymbolSet(), output);
      return;
    case GTSType::ANY:
      output->Put("Any");
      return;
  }
}

// PrintExpressionAtOrvaneFormat does not read this table: it holds its own operator texts, some
// with blanks around them. A new spelling has to be entered in both places. MINUS and SUB share
// "-", so the result does not identify the type. The strings are literals and must not be freed.
const char* GTSPrinter::GetFunctorAtOrvaneFormat(GTSExpression::Type type) {
  switch (type) {
    case GTSExpression::NOT: return "not";
    case GTSExpression::OR: return "or";
    case GTSExpression::AND: return "and";
    case GTSExpression::EQ: return "==";
    case GTSExpression::DF: return "!=";
    case GTSExpression::GT: return ">";
    case GTSExpression::LT: return "<";
    case GTSExpression::GEQ: return ">=";
    case GTSExpression::LEQ: return "<=";
    case GTSExpression::MINUS: return "-";
    case GTSExpression::SUB: return "-";
    case GTSExpression::ADD: return "+";
    case GTSExpression::MUL: return "*";
    case GTSExpression::DIV: return "/";
    case GTSExpression::INT_DIV: return "div";
    case GTSExpression::COUNT: return "count";
    case GTSExpression::MIN: return "min";
    case GTSExpression::MAX: return "max";
    case GTSExpression::ABS: return "abs";
    case GTSExpression::CEIL: return "ceil";
    case GTSExpression::FLOOR: return "floor";
    case GTSExpression::LOG: return "log";
    case GTSExpression::LOG10: return "log10";
    case GTSExpression::EXP: return "exp";
    case GTSExpression::MOD: return "mod";
    case GTSExpression::POW: return "pow";
    case GTSExpression::SQRT: return "sqrt";
    case GTSExpression::ITE: return "if-then-else";
    case GTSExpression::TIME: return "time";
    case GTSExpression::INTEGER_CAST: return "IntegerCast";
    case GTSExpression::REAL_CAST: return "RealCast";
    case GTSExpression::DIRAC: return "Dirac";
    case GTSExpression::EXPONENTIAL: return "exponential";
    case GTSExpression::WEIBULL: return "Weibull";
    case GTSExpression::CONSTANT: return "constant";
    case GTSExpression::UNIFORM: return "uniform";
    case GTSExpression::CURVE: return "[]";
    case GTSExpression::POINT: return ":";
    default: return nullptr;
  }
}

}  // namespace guardlint
