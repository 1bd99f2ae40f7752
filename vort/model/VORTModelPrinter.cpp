// VORTModelPrinter: the printer object and the native text writer: declarations one per line,
// bodies indented, formulas and expressions parenthesised only where the reader needs it.
#include "vort/model/VORTModelPrinter.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Containers/QUILArray.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTAliasing.h"
#include "vort/model/VORTBlock.h"
#include "vort/model/VORTCCFGroup.h"
#include "vort/model/VORTContainer.h"
#include "vort/model/VORTEmpiricalDistribution.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTModelLexer.h"
#include "vort/model/VORTModelParser.h"
#include "vort/model/VORTParameter.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTStochasticExpression.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTInterpreter.h"

namespace {

// A null path and a path without text both come out as "", so callers can write or test the result
// without a null check. No copy is made here, so the result must not be freed.
const char* PathText(VORTPath* path) {
  return path != nullptr && path->GetText() != nullptr ? path->GetText() : "";
}

// Level of a formula term for parentheses: and 2, or 3, not 1, others 0.
int FormulaLevel(VORTTerm* term) {
  // A higher level binds more loosely. PrintFormulaArguments compares the level of a child with
  // that of its parent; the kinds left at 0 are names, constants and forms that bring their own
  // brackets, such as nand(...) or atleast 2 (...).
  switch (term->GetKind()) {
    case 2: return 2;
    case 3: return 3;
    case 9: return 1;
    default: return 0;
  }
}

// Terms whose text form reads back only as a whole expression: a conditional, a switch, a
// distribution read from a data file.
bool NeedsParenthesesAsOperand(VORTTerm* term) {
  const int kind = term->GetKind();
  // These kinds must agree with what PrintExpression writes for them. Kind 44, a case of a switch,
  // is left out because it is closed by its own comma.
  return kind == 42 || kind == 43 || kind == 56 || kind == 64;
}

// The text of a string constant, held as a string or a raw string; empty otherwise.
const char* StringOf(QUILManagedValue* value) {
  // A value of string type whose string is null falls through to the raw string test, and from
  // there to "". The result is borrowed from the value, so it has to be used while the value
  // lives.
  if (value->GetType() == QUILManagedValue::STRING && value->GetString() != nullptr)
    return value->GetString()->GetAscii();
  return value->GetRawString() != nullptr ? value->GetRawString() : "";
}

}  // namespace

// The separator is a private copy, which the destructor frees. The interpreter is kept as a plain
// pointer and is not freed here; it has to outlive the printer because _PrintBody raises errors
// through it.
VORTModelPrinter::VORTModelPrinter(VORTInterpreter* interpreter)
    : _interpreter(interpreter),
      _separator(QUILRawString::Copy("\t")),
      _bdtManager(nullptr),
      _bddManager(nullptr),
      _totalProbability(0.0),
      _rowCounter(0),
      _printRank(false),
      _printOrder(false),
      _printProbability(false),
      _printContribution(false),
      _printFailureIntensity(false) {
  QUILMemoryManager::TraceNew(this, "VORTModelPrinter");
}

VORTModelPrinter::~VORTModelPrinter() {
  QUILMemoryManager::TraceDelete(this, "VORTModelPrinter");
  // Of the pointers set in the constructor, the separator is the one owned here. The interpreter
  // and the two managers are left untouched.
  if (_separator != nullptr) QUILRawString::Delete(_separator);
}

// Text taken from the model, such as names, labels and paths, goes through here rather than
// through the string form of Put, so that its characters reach the output unchanged. Null text
// writes nothing.
void VORTModelPrinter::PutVerbatim(const char* text, QUILStream* output) {
  if (text == nullptr) return;
  // A file stream takes the text whole; any other stream one character at a time, which is the
  // form of its output that interprets nothing.
  FILE* file = output->GetFile();
  if (file != nullptr && !output->IsInputStream()) {
    std::fputs(text, file);
    return;
  }
  for (const char* p = text; *p != '\0'; ++p) output->Put(*p);
}

// Escapes the four characters listed below and passes the rest on, so a<b becomes a&lt;b. Text
// that is already escaped is escaped again: &lt; becomes &amp;lt;. An apostrophe is left as it is,
// so the result suits element text and attribute values in double quotes, but not those in single
// quotes.
void VORTModelPrinter::PutXMLText(const char* text, QUILStream* output) {
  if (text == nullptr) return;
  // Text with nothing to escape goes out in one piece instead of character by character.
  if (std::strpbrk(text, "&<>\"") == nullptr) {
    PutVerbatim(text, output);
    return;
  }
  for (const char* p = text; *p != '\0'; ++p) {
    switch (*p) {
      case '&': PutVerbatim("&amp;", output); break;
      case '<': PutVerbatim("&lt;", output); break;
      case '>': PutVerbatim("&gt;", output); break;
      case '"': PutVerbatim("&quot;", output); break;
      default: output->Put(*p); break;
    }
  }
}

// Writes one indentation unit per level of depth, so the result is right only if each
// IncrementDepth has been matched by a DecrementDepth.
void VORTModelPrinter::_PrintIndentation(QUILFileStream* stream) {
  for (int k = 0; k < GetDepth(); ++k) PutVerbatim(GetIndentation(), stream);
}

// Writes its own leading space, so callers add none before it, and a declaration without a label
// leaves no trace. The label is not escaped: it reads back only if it meets the rule that
// checkLabel tests in FindUnwritableName.
void VORTModelPrinter::_PrintLabel(VORTDeclaration* declaration, QUILFileStream* stream) {
  const char* label = declaration->GetLabel();
  if (label == nullptr) return;
  PutVerbatim(" \"\"\"", stream);
  PutVerbatim(label, stream);
  PutVerbatim("\"\"\"", stream);
}

void VORTModelPrinter::_PrintReal(double value, QUILFileStream* stream) {
  // The conversion returns a string that belongs to this method, hence the Delete at the end.
  char* text = QUILRawString::ToShortestString(value);
  stream->Put(text);
  // The reader takes digits alone for an integer (and refuses one beyond 32 bits): a real keeps a
  // point or an exponent, so that what is written reads back as the same real.
  if (std::strpbrk(text, ".eEni") == nullptr) stream->Put(".0");
  QUILRawString::Delete(text);
}

// Looks for the first name, path, label or data file name that the text form could not carry, and
// returns it, or null if there is none. The walk is depth first, a declaration before its body and
// the body before the next sibling, which is the order of writing. The name of the container
// itself is not tested. The result is not a copy, so it must not be freed and is good only while
// the model keeps that text.
const char* VORTModelPrinter::FindUnwritableName(VORTContainer* container, const char** what) {
  // Explicit stacks: neither deep bodies nor deep terms deepen the call stack.
  std::vector<QUILCursor*> bodies;
  std::vector<VORTTerm*> terms;
  const char* found = nullptr;
  const char* foundWhat = "name";
  auto check = [&found](const char* name) {
    // A missing name is tested as an empty one, so that found can be set to a non-null pointer and
    // the walk stops.
    if (name == nullptr) name = "";
    // The first hit wins. foundWhat needs no change here because it starts as "name".
    if (found == nullptr && !VORTModelLexer::IsName(name)) found = name;
  };
  // A label ends at its first three quotes, so it can hold neither three in a row nor a last
  // quote (which would run into the closing ones).
  auto checkLabel = [&found, &foundWhat](const char* label) {
    if (found != nullptr || label == nullptr) return;
    const size_t length = std::strlen(label);
    // An empty label passes: the length test comes first, so label[length - 1] is never read at
    // length 0.
    if (std::strstr(label, "\"\"\"") != nullptr || (length > 0 && label[length - 1] == '"')) {
      found = label;
      foundWhat = "label";
    }
  };
  // A string ends at its first quote and is never empty.
  auto checkFileName = [&found, &foundWhat](VORTTerm* term) {
    const int kind = term->GetKind();
    if (found != nullptr || (kind != 56 && kind != 64)) return;
    // The attribute names must be the ones PrintExpression uses for the same kinds, so that the
    // file name tested is the file name written.
    VORTEmpiricalDistribution* distribution = static_cast<VORTEmpiricalDistribution*>(
        term->GetAttributes()->GetAttributeValue(kind == 56 ? "__EMPIRICAL_DISTRIBUTION__"
                                                           : "__HISTOGRAM__"));
    const char* file = distribution != nullptr ? distribution->GetFile() : nullptr;
    if (file != nullptr && (file[0] == '\0' || std::strchr(file, '"') != nullptr)) {
      found = file;
      foundWhat = "file name";
    }
  };
  // Walks one expression or formula with the shared terms stack. A null root is accepted and does
  // nothing, so callers can pass optional definitions and empty slots directly.
  auto checkTerms = [&terms, &check, &checkFileName, &found](VORTTerm* root) {
    if (root != nullptr) terms.push_back(root);
    while (!terms.empty() && found == nullptr) {
      VORTTerm* term = terms.back();
      terms.pop_back();
      if (term->IsReference()) check(PathText(term->GetReferredPortPath()));
      checkFileName(term);
      QUILList* children = term->GetChildren();
      if (children == nullptr) continue;
      // Reversed once pushed, so that the first child is looked at first.
      const size_t mark = terms.size();
      VORTForEachItem(children,
                      [&terms](void* child) { terms.push_back(static_cast<VORTTerm*>(child)); });
      std::reverse(terms.begin() + static_cast<std::ptrdiff_t>(mark), terms.end());
    }
    // A hit ends the loop with terms still waiting; they are dropped so that the stack is empty
    // for the next root. The stack does not own the terms.
    terms.clear();
  };
  try {
    // The slot first: a cursor is never held outside the stack that frees it.
    bodies.push_back(nullptr);
    bodies.back() = container->GetDeclarations()->NewCursor();
    bodies.back()->ResetOnFirstItem();
    while (!bodies.empty() && found == nullptr) {
      QUILCursor* cursor = bodies.back();
      // The body is finished: its cursor is freed and the walk resumes in the enclosing body.
      if (cursor->IsAfterLastItem()) {
        delete cursor;
        bodies.pop_back();
        continue;
      }
      VORTDeclaration* declaration = static_cast<VORTDeclaration*>(cursor->GetItem());
      // The cursor moves on before the body of this declaration is pushed, so that on return the
      // enclosing body continues with the next sibling instead of entering the same one again.
      cursor->Increment();
      const int kind = declaration->GetKind();
      // Kind 105 is written as "extends" with a target path and no name, so its name cannot spoil
      // the text.
      if (kind != 105) check(declaration->GetName());
      checkLabel(declaration->GetLabel());
      if (kind >= 104 && kind <= 106)
        check(PathText(static_cast<VORTBlock*>(declaration)->GetTargetPath()));
      if (kind == 107) check(PathText(static_cast<VORTAliasing*>(declaration)->GetTargetPath()));
      if (kind == 302)
        checkTerms(static_cast<VORTVariable*>(declaration)->GetProbabilityExpression());
      // The kinds and accessors in these tests mirror PrintDeclaration. A new kind that writes a
      // name, path or term has to be added in both places.
      if (kind == 201 || kind == 303 || kind == 304)
        checkTerms(static_cast<VORTPort*>(declaration)->GetDefinition());
      if (kind >= 401 && kind <= 404) {
        VORTCCFGroup* group = static_cast<VORTCCFGroup*>(declaration);
        for (int i = 0; i < group->GetNumberOfMembers(); ++i)
          checkTerms(static_cast<VORTTerm*>(group->GetMembers()->GetItem(i)));
        // Slots run from 0 to the number of members inclusive, one more than there are members.
        // All of them are searched, including the low levels that PrintCCFGroup leaves out for
        // some kinds.
        for (int level = 0; level <= group->GetNumberOfMembers(); ++level)
          checkTerms(static_cast<VORTTerm*>(group->GetFactors()->GetItem(level)));
        checkTerms(group->GetTotal());
      }
      // These are the kinds whose bodies PrintDeclaration can write. Once something is found there
      // is no point in opening another body.
      if (kind >= 102 && kind <= 106 && found == nullptr) {
        bodies.push_back(nullptr);
        bodies.back() = static_cast<VORTContainer*>(declaration)->GetDeclarations()->NewCursor();
        bodies.back()->ResetOnFirstItem();
      }
    }
  } catch (...) {
    // Frees the cursors still open. A slot whose NewCursor threw holds null, which delete accepts.
    for (QUILCursor* cursor : bodies) delete cursor;
    throw;
  }
  // Cursors remain here when a hit stopped the walk early; after a complete walk the stack is
  // already empty.
  for (QUILCursor* cursor : bodies) delete cursor;
  // Set whether or not anything was found, so it means something only when the result is not null.
  if (what != nullptr) *what = foundWhat;
  return found;
}

// Writes the directive of a pure model ahead of any declaration, then the contents of the model
// without a header or a closing "end". Names are written as they stand: FindUnwritableName is not
// run from here, so a caller who needs text that reads back has to ask it first.
void VORTModelPrinter::PrintModel(unsigned* errors, VORTModel* model, QUILFileStream* stream) {
  if (model->IsPure()) {
    PutVerbatim("#pure-model", stream);
    stream->Put('\n');
    stream->Flush();
  }
  PrintDeclarations(errors, model, stream);
  stream->Flush();
}

// Writes the declarations in list order. Together with PrintDeclaration and _PrintBody it forms
// the recursion that follows nested containers, one depth level per body.
void VORTModelPrinter::PrintDeclarations(unsigned* errors, VORTContainer* container,
                                         QUILFileStream* stream) {
  QUILCursor* cursor = container->GetDeclarations()->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
    PrintDeclaration(errors, static_cast<VORTDeclaration*>(cursor->GetItem()), stream);
  delete cursor;
}

void VORTModelPrinter::_PrintBody(unsigned* errors, VORTContainer* container,
                                  QUILFileStream* stream) {
  stream->Put('\n');
  // No deeper than the reader reads back; the recursion then stays within the stack.
  if (GetDepth() >= VORTModelParser::kMaximumNesting) {
    // The header is already written at this point, but neither the contents nor "end" follow, so
    // the text is incomplete and the caller has to look at the errors.
    _interpreter->RaiseUnlocatedError(errors, 1013);
    return;
  }
  // The depth is raised for the contents only and lowered again before "end", which therefore
  // lines up with the header: for a header at depth 1 the contents stand at 2 and "end" at 1. The
  // newline after "end" comes from PrintDeclaration.
  IncrementDepth();
  PrintDeclarations(errors, container, stream);
  DecrementDepth();
  _PrintIndentation(stream);
  PutVerbatim("end", stream);
}

void VORTModelPrinter::PrintDeclaration(unsigned* errors, VORTDeclaration* declaration,
                                        QUILFileStream* stream) {
  // The kind decides both the keyword and the type the declaration is cast to, so the casts below
  // are valid only as long as kinds and classes correspond.
  const int kind = declaration->GetKind();
  const char* name = declaration->GetName();
  switch (kind) {
    case 102:
    case 103:
      _PrintIndentation(stream);
      stream->Put(kind == 102 ? "block " : "class ");
      PutVerbatim(name, stream);
      _PrintLabel(declaration, stream);
      // A block or class gets a body even if it has no declarations, so an empty one is still
      // closed by "end", unlike the kinds 104 to 106 below.
      _PrintBody(errors, static_cast<VORTContainer*>(declaration), stream);
      break;
    case 104:
    case 105:
    case 106: {
      VORTBlock* block = static_cast<VORTBlock*>(declaration);
      _PrintIndentation(stream);
      if (kind == 104) {
        PutVerbatim(PathText(block->GetTargetPath()), stream);
        PutVerbatim(" ", stream);
        PutVerbatim(name, stream);
      } else if (kind == 105) {
        PutVerbatim("extends ", stream);
        PutVerbatim(PathText(block->GetTargetPath()), stream);
        PutVerbatim(" ", stream);
      } else {
        PutVerbatim("clones ", stream);
        PutVerbatim(PathText(block->GetTargetPath()), stream);
        PutVerbatim(" as ", stream);
        PutVerbatim(name, stream);
      }
      _PrintLabel(declaration, stream);
      // The closing form depends on the contents: without declarations of its own the line ends in
      // a semicolon, otherwise a body follows and "end" closes it.
      if (block->GetDeclarations()->GetNumberOfItems() > 0) _PrintBody(errors, block, stream);
      else PutVerbatim(";", stream);
      break;
    }
    case 107:
      _PrintIndentation(stream);
      PutVerbatim("embeds ", stream);
      PutVerbatim(PathText(static_cast<VORTAliasing*>(declaration)->GetTargetPath()), stream);
      PutVerbatim(" as ", stream);
      PutVerbatim(name, stream);
      _PrintLabel(declaration, stream);
      PutVerbatim(";", stream);
      break;
    case 201:
    case 302:
    case 303:
    case 304: {
      _PrintIndentation(stream);
      stream->Put(kind == 201   ? "parameter "
                  : kind == 302 ? "basic-event "
                  : kind == 303 ? "gate "
                                : "house-event ");
      PutVerbatim(name, stream);
      _PrintLabel(declaration, stream);
      // A basic event keeps its right-hand side as a probability expression; the other three kinds
      // keep it as the definition of the port.
      VORTTerm* right = kind == 302 ? static_cast<VORTVariable*>(declaration)->GetProbabilityExpression()
                                    : static_cast<VORTPort*>(declaration)->GetDefinition();
      // Without a right-hand side the declaration stands alone, as in "gate g;".
      if (right != nullptr) {
        PutVerbatim(" = ", stream);
        // Parameters and basic events take arithmetic expressions, gates and house events take
        // Boolean formulas. The two kinds of term number their operators differently (2 is "and"
        // in a formula but an integer constant in an expression), so each must go to its own
        // printer.
        if (kind == 201 || kind == 302)
          PrintExpression(errors, static_cast<VORTStochasticExpression*>(right), stream);
        else
          PrintFormula(errors, static_cast<VORTGate*>(right), stream);
      }
      PutVerbatim(";", stream);
      break;
    }
    case 401:
    case 402:
    case 403:
    case 404:
      PrintCCFGroup(errors, static_cast<VORTCCFGroup*>(declaration), stream);
      // PrintCCFGroup has written its own indentation and newline, so the shared newline below
      // must be skipped.
      return;
    default:
      // An unlisted kind writes nothing, not even an empty line, and raises no error.
      return;
  }
  stream->Put('\n');
}

void VORTModelPrinter::PrintCCFGroup(unsigned* errors, VORTCCFGroup* group,
                                     QUILFileStream* stream) {
  static const char* const kModels[] = {"beta-factor ", "MGL ", "alpha-factor ", "phi-factor "};
  _PrintIndentation(stream);
  PutVerbatim("CCF-group ", stream);
  PutVerbatim(group->GetName(), stream);
  PutVerbatim(" = ", stream);
  // Relies on the kinds 401 to 404 being consecutive and in the order of the table: 402 gives
  // index 1, "MGL ".
  stream->Put(kModels[group->GetKind() - 401]);
  _PrintLabel(group, stream);
  PutVerbatim("[", stream);
  const int m = group->GetNumberOfMembers();
  for (int i = 0; i < m; ++i) {
    VORTTerm* member = static_cast<VORTTerm*>(group->GetMembers()->GetItem(i));
    if (i > 0) PutVerbatim(", ", stream);
    if (member != nullptr) PutVerbatim(PathText(member->GetReferredPortPath()), stream);
  }
  PutVerbatim("] [", stream);
  // Factors are stored by level, and the kind sets the lowest level written. For a group of 3
  // members, kind 401 writes level 3 alone, 402 writes levels 2 and 3, and 403 and 404 write
  // levels 1 to 3.
  const int first = group->GetKind() == 401 ? m : group->GetKind() == 402 ? 2 : 1;
  bool written = false;
  // An empty level slot has nothing to write; groups read from files always fill their levels.
  for (int level = first; level <= m; ++level) {
    VORTTerm* factor = static_cast<VORTTerm*>(group->GetFactors()->GetItem(level));
    if (factor == nullptr) continue;
    // The comma depends on what has been written, not on the level: if the first slot is empty,
    // the list must not open with a comma.
    if (written) PutVerbatim(", ", stream);
    PrintExpression(errors, static_cast<VORTStochasticExpression*>(factor), stream);
    written = true;
  }
  PutVerbatim("] ", stream);
  if (group->GetTotal() != nullptr)
    PrintExpression(errors, static_cast<VORTStochasticExpression*>(group->GetTotal()), stream);
  PutVerbatim(";", stream);
  stream->Put('\n');
}

// Writes one term and leaves its children to PrintFormulaArguments, which calls back here for each
// child. The caller adds any parentheses around the term itself. A kind not listed writes nothing.
void VORTModelPrinter::PrintFormula(unsigned* errors, VORTGate* term, QUILFileStream* stream) {
  switch (term->GetKind()) {
    case 0:
      PutVerbatim(PathText(term->GetReferredPortPath()), stream);
      break;
    case 1:
      stream->Put(term->GetValue() ? "true" : "false");
      break;
    case 2:
      PrintFormulaArguments(errors, term, " and ", stream);
      break;
    case 3:
      PrintFormulaArguments(errors, term, " or ", stream);
      break;
    case 4:
    case 5:
      stream->Put(term->GetKind() == 4 ? "nand(" : "nor(");
      PrintFormulaArguments(errors, term, ", ", stream);
      PutVerbatim(")", stream);
      break;
    case 6:
      PutVerbatim("atleast ", stream);
      stream->Put(term->GetMinimum());
      PutVerbatim(" (", stream);
      PrintFormulaArguments(errors, term, ", ", stream);
      PutVerbatim(")", stream);
      break;
    case 7:
      PutVerbatim("atmost ", stream);
      stream->Put(term->GetMaximum());
      PutVerbatim(" (", stream);
      PrintFormulaArguments(errors, term, ", ", stream);
      PutVerbatim(")", stream);
      break;
    case 8:
      PutVerbatim("cardinality ", stream);
      stream->Put(term->GetMinimum());
      PutVerbatim(", ", stream);
      stream->Put(term->GetMaximum());
      PutVerbatim(" (", stream);
      PrintFormulaArguments(errors, term, ", ", stream);
      PutVerbatim(")", stream);
      break;
    case 9:
      PutVerbatim("not ", stream);
      // The separator would show only between two children. The operand of "not" is parenthesised
      // if it is an "and", an "or" or another "not", which gives "not (a and b)" but "not a".
      PrintFormulaArguments(errors, term, " ", stream);
      break;
    default:
      break;
  }
}

void VORTModelPrinter::PrintFormulaArguments(unsigned* errors, VORTGate* term,
                                             const char* separator, QUILFileStream* stream) {
  const int parentLevel = FormulaLevel(term);
  bool first = true;
  QUILCursor* cursor = term->GetChildren()->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    VORTGate* child = static_cast<VORTGate*>(cursor->GetItem());
    if (!first) stream->Put(separator);
    first = false;
    // An "or" below an "and" is bracketed, as in "a and (b or c)", while "a or b and c" needs
    // nothing. Equal levels are bracketed too, so "a and (b and c)" keeps its nesting instead of
    // reading as one flat list. Parents of level 0 separate their arguments by commas and add no
    // parentheses.
    const bool parenthesised = parentLevel > 0 && FormulaLevel(child) >= parentLevel;
    if (parenthesised) PutVerbatim("(", stream);
    PrintFormula(errors, child, stream);
    if (parenthesised) PutVerbatim(")", stream);
  }
  delete cursor;
}

// Writes one expression and leaves operands to PrintExpressionArguments, which calls back here.
// The constant kinds fall back to false, 0, 0.0 or an empty string when the value is missing, so a
// constant always yields some text.
void VORTModelPrinter::PrintExpression(unsigned* errors, VORTStochasticExpression* term,
                                       QUILFileStream* stream) {
  QUILManagedValue* value = term->GetValue();
  const int kind = term->GetKind();
  switch (kind) {
    case 0:
      PutVerbatim(PathText(term->GetReferredPortPath()), stream);
      return;
    case 1:
      // The type is tested before GetBool, so a value of another type is written as false.
      stream->Put(value != nullptr && value->GetType() == QUILManagedValue::BOOL && value->GetBool()
                      ? "true"
                      : "false");
      return;
    case 2:
      stream->Put(value != nullptr ? value->GetInt() : 0);
      return;
    case 3:
      // The kind of the term, not the type of its value, decides the form: a whole number held by
      // a real constant still goes through _PrintReal and keeps its point or exponent.
      _PrintReal(value != nullptr && value->IsNumber() ? value->ToDouble() : 0.0, stream);
      return;
    case 4:
      PutVerbatim("\"", stream);
      if (value != nullptr) PutVerbatim(StringOf(value), stream);
      PutVerbatim("\"", stream);
      return;
    case 5:
      PutVerbatim("pi", stream);
      return;
    case 6:
      PutVerbatim("mission-time", stream);
      return;
    case 7:
      PrintExpressionArguments(errors, term, " and ", stream);
      return;
    case 8:
      PrintExpressionArguments(errors, term, " or ", stream);
      return;
    case 9:
      PutVerbatim("not ", stream);
      PrintExpressionArguments(errors, term, " ", stream);
      return;
    case 10: PrintExpressionArguments(errors, term, " == ", stream); return;
    case 11: PrintExpressionArguments(errors, term, " != ", stream); return;
    case 12: PrintExpressionArguments(errors, term, " < ", stream); return;
    case 13: PrintExpressionArguments(errors, term, " > ", stream); return;
    case 14: PrintExpressionArguments(errors, term, " <= ", stream); return;
    case 15: PrintExpressionArguments(errors, term, " >= ", stream); return;
    case 16:
      PutVerbatim("-", stream);
      PrintExpressionArguments(errors, term, " ", stream);
      return;
    case 17: PrintExpressionArguments(errors, term, " + ", stream); return;
    case 18: PrintExpressionArguments(errors, term, " - ", stream); return;
    case 19: PrintExpressionArguments(errors, term, " * ", stream); return;
    case 20: PrintExpressionArguments(errors, term, " / ", stream); return;
    case 42:
    case 44: {
      QUILList* children = term->GetChildren();
      const char* const words[] = {kind == 42 ? "if " : "case ", kind == 42 ? " then " : ": ",
                                   " else "};
      // A conditional takes three words and three children, a case only the first two of each: "if
      // c then a else b" against "case c: a". GetNthItem counts from 1, hence k + 1.
      const int parts = kind == 42 ? 3 : 2;
      for (int k = 0; k < parts; ++k) {
        VORTStochasticExpression* child =
            static_cast<VORTStochasticExpression*>(children->GetNthItem(k + 1));
        stream->Put(words[k]);
        if (child == nullptr) continue;
        // A conditional nested in a branch is bracketed, as in "if a then (if b then c else d)
        // else e", so that each "else" belongs visibly to its own "if".
        const bool parenthesised = NeedsParenthesesAsOperand(child);
        if (parenthesised) PutVerbatim("(", stream);
        PrintExpression(errors, child, stream);
        if (parenthesised) PutVerbatim(")", stream);
      }
      // The comma follows each case, the last one included, so the switch below adds no separators
      // of its own.
      if (kind == 44) PutVerbatim(", ", stream);
      return;
    }
    case 43: {
      PutVerbatim("switch {", stream);
      QUILCursor* cursor = term->GetChildren()->NewCursor();
      for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
        VORTStochasticExpression* child = static_cast<VORTStochasticExpression*>(cursor->GetItem());
        // A child that is not a case is the default branch. Cases are written bare because they
        // bracket their own operands.
        if (child->GetKind() != 44) PutVerbatim(" else ", stream);
        const bool parenthesised = child->GetKind() != 44 && NeedsParenthesesAsOperand(child);
        if (parenthesised) PutVerbatim("(", stream);
        PrintExpression(errors, child, stream);
        if (parenthesised) PutVerbatim(")", stream);
      }
      delete cursor;
      PutVerbatim("}", stream);
      return;
    }
    case 56:
    case 64: {
      VORTEmpiricalDistribution* distribution = static_cast<VORTEmpiricalDistribution*>(
          term->GetAttributes()->GetAttributeValue(kind == 56 ? "__EMPIRICAL_DISTRIBUTION__"
                                                             : "__HISTOGRAM__"));
      stream->Put(kind == 56 ? "empirical-distribution(\"" : "histogram(\"");
      if (distribution != nullptr) PutVerbatim(distribution->GetFile(), stream);
      PutVerbatim("\"", stream);
      if (kind == 56 && distribution != nullptr) {
        // The mode is written for kind 56 only. A mode other than 0 or 1 adds nothing after the
        // file name.
        if (distribution->GetMode() == 0) PutVerbatim(", step", stream);
        else if (distribution->GetMode() == 1) PutVerbatim(", piecewise-linear", stream);
      }
      PutVerbatim(")", stream);
      return;
    }
    default: {
      const char* functor = VORTStochasticExpression::GetFunctor(kind);
      // A kind with neither a branch above nor a functor name writes nothing and raises no error.
      if (functor == nullptr) return;
      stream->Put(functor);
      PutVerbatim("(", stream);
      PrintExpressionArguments(errors, term, ", ", stream);
      PutVerbatim(")", stream);
      return;
    }
  }
}

void VORTModelPrinter::PrintExpressionArguments(unsigned* errors, VORTStochasticExpression* term,
                                                const char* separator, QUILFileStream* stream) {
  const int parentLevel = term->GetPrecedence();
  bool first = true;
  QUILCursor* cursor = term->GetChildren()->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    VORTStochasticExpression* child = static_cast<VORTStochasticExpression*>(cursor->GetItem());
    if (!first) stream->Put(separator);
    first = false;
    // An ite or switch operand written bare would take in what follows it.
    const bool parenthesised = (parentLevel > 0 && child->GetPrecedence() >= parentLevel) ||
                               NeedsParenthesesAsOperand(child);
    if (parenthesised) PutVerbatim("(", stream);
    PrintExpression(errors, child, stream);
    if (parenthesised) PutVerbatim(")", stream);
  }
  delete cursor;
}
