// QUILXMLPrinter: one line per tag, comment, text and CDATA section; child elements one unit
// deeper than their parent; texts and CDATA sections at the start of their line.
#include "quil/src/XML/QUILXMLPrinter.h"

#include "quil/src/Basics/QUILConstant.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILStream.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/XML/QUILXMLAttribute.h"
#include "quil/src/XML/QUILXMLDocument.h"
#include "quil/src/XML/QUILXMLNode.h"

// Turns a document tree, or markup issued piece by piece, into indented lines on a stream.
// PrintDocument hands each root to PrintTerm, which picks a writer by the term's type; for an
// element that is PrintNode, which calls PrintTerm again for its children, so the two recurse down
// the tree. The pieces share the depth: opening a tag for content raises it, PrintCloseTag lowers
// it, and PrintIndentation turns it into leading units. The unit itself is a raw string the
// printer owns, replaced by SetIndentation and released here with the printer.
QUILXMLPrinter::QUILXMLPrinter() : _depth(0), _indentation(QUILRawString::Copy("\t")) {
  QUILMemoryManager::TraceNew(this, "QUILXMLPrinter");
}

QUILXMLPrinter::~QUILXMLPrinter() {
  QUILMemoryManager::TraceDelete(this, "QUILXMLPrinter");
  if (_indentation) QUILRawString::Delete(_indentation);
}

void QUILXMLPrinter::SetIndentation(const char* unit) {
  // The copy is taken before the old unit is deleted, so a caller may pass back the pointer it got
  // from GetIndentation.
  char* copy = QUILRawString::Copy(unit ? unit : "");
  if (_indentation) QUILRawString::Delete(_indentation);
  _indentation = copy;
}

void QUILXMLPrinter::SetIndentation(int n) {
  // One character more than the blanks, for the terminator: n = 4 asks for 5. Zero or a negative n
  // asks for 1, and the loop below does not run.
  char* unit = QUILRawString::New(n > 0 ? n + 1 : 1);
  for (int k = 0; k < n; ++k) unit[k] = ' ';
  if (_indentation) QUILRawString::Delete(_indentation);
  _indentation = unit;
}

void QUILXMLPrinter::PrintIndentation(QUILStream* output) {
  // A depth of zero or less writes nothing. After one close tag too many the depth is -1, so the
  // next element opened returns it to 0 and its children start at the margin instead of one unit
  // in.
  for (int k = 0; k < _depth; ++k) output->Put(static_cast<const char*>(_indentation));
}

void QUILXMLPrinter::PrintTag(const char* name, QUILStream* output) {
  PrintIndentation(output);
  output->Put("<");
  output->Put(name);
  output->Put(" />\n");
}

// Gives the same text as PrintOpenTagOpening followed by PrintOpenTagClosing but calls neither, so
// a derived printer that overrides those two does not change this form.
void QUILXMLPrinter::PrintOpenTag(const char* name, QUILStream* output) {
  PrintIndentation(output);
  output->Put("<");
  output->Put(name);
  output->Put(" >\n");
  ++_depth;
}

// Leaves the depth alone, because the tag may still end either way: PrintOpenTagClosing raises the
// depth and calls for a PrintCloseTag later, while PrintOpenTagEnding finishes the element at
// once.
void QUILXMLPrinter::PrintOpenTagOpening(const char* name, QUILStream* output) {
  PrintIndentation(output);
  output->Put("<");
  output->Put(name);
}

void QUILXMLPrinter::PrintOpenTagClosing(QUILStream* output) {
  output->Put(" >\n");
  ++_depth;
}

void QUILXMLPrinter::PrintOpenTagEnding(QUILStream* output) { output->Put(" />\n"); }

void QUILXMLPrinter::PrintCloseTag(const char* name, QUILStream* output) {
  // Lowered before the indentation is written, so the close tag lines up with its open tag: opened
  // at depth 2, content at 3, closed at 2.
  --_depth;
  PrintIndentation(output);
  output->Put("</");
  output->Put(name);
  output->Put(">\n");
}

void QUILXMLPrinter::PrintAttribute(const char* name, bool value, QUILStream* output) {
  output->Put(" ");
  output->Put(name);
  output->Put("=\"");
  output->Put(value ? "true" : "false");
  output->Put("\"");
}

void QUILXMLPrinter::PrintAttribute(const char* name, int value, QUILStream* output) {
  output->Put(" ");
  output->Put(name);
  output->Put("=\"");
  output->Put(value);
  output->Put("\"");
}

void QUILXMLPrinter::PrintAttribute(const char* name, double value, QUILStream* output) {
  output->Put(" ");
  output->Put(name);
  output->Put("=\"");
  output->Put(value);
  output->Put("\"");
}

void QUILXMLPrinter::PrintAttribute(const char* name, const char* value, QUILStream* output) {
  output->Put(" ");
  output->Put(name);
  output->Put("=\"");
  output->Put(value ? value : "");
  output->Put("\"");
}

void QUILXMLPrinter::PrintAttribute(const char* name, QUILConstant* value, QUILStream* output) {
  output->Put(" ");
  output->Put(name);
  output->Put("=\"");
  // A null constant is treated as NIL, so the cases that dereference the value are reached only
  // with a constant present.
  switch (value ? value->GetType() : QUILConstant::NIL) {
    case QUILConstant::NIL:
    case QUILConstant::POINTER:
      output->Put("nil");
      break;
    case QUILConstant::BOOL:
      output->Put(value->ToBool() ? "true" : "false");
      break;
    case QUILConstant::INT:
      output->Put(value->ToInt());
      break;
    case QUILConstant::DOUBLE:
      output->Put(value->ToDouble());
      break;
    case QUILConstant::STRING:
      output->Put(static_cast<const char*>(value->ToString() ? value->ToString() : ""));
      break;
  }
  output->Put("\"");
}

// Writes straight to the stream instead of going through the name and value overload. A derived
// printer that wants to change the attributes of printed elements has to override this one, since
// PrintNode calls it.
void QUILXMLPrinter::PrintAttribute(QUILXMLAttribute* attribute, QUILStream* output) {
  output->Put(" ");
  output->Put(static_cast<const char*>(attribute->GetName() ? attribute->GetName() : ""));
  output->Put("=\"");
  output->Put(static_cast<const char*>(attribute->GetValue() ? attribute->GetValue() : ""));
  output->Put("\"");
}

void QUILXMLPrinter::PrintText(const char* text, QUILStream* output) {
  output->Put(text ? text : "");
  output->Putln();
}

void QUILXMLPrinter::PrintText(QUILXMLNode* node, QUILStream* output) {
  PrintText(static_cast<const char*>(node->GetText()), output);
}

void QUILXMLPrinter::PrintCData(const char* text, QUILStream* output) {
  output->Put("<![CDATA[");
  output->Put(text ? text : "");
  output->Put("]]>\n");
}

void QUILXMLPrinter::PrintCData(QUILXMLNode* node, QUILStream* output) {
  PrintCData(static_cast<const char*>(node->GetText()), output);
}

void QUILXMLPrinter::PrintComment(QUILXMLNode* node, QUILStream* output) {
  PrintComment(static_cast<const char*>(node->GetText()), output);
}

// The text has to bring its own dashes: "-- a --" comes out as "<!-- a -->", and a text without
// dashes comes out as a declaration.
void QUILXMLPrinter::PrintComment(const char* text, QUILStream* output) {
  PrintIndentation(output);
  output->Put("<!");
  output->Put(text ? text : "");
  output->Put(">");
  output->Putln();
}

void QUILXMLPrinter::PrintDocumentHeader(const char* documentType, QUILStream* output) {
  output->Put("<?xml version=\"1.0\"?>\n");
  if (documentType) {
    output->Put("<!DOCTYPE ");
    output->Put(documentType);
    output->Put(">\n");
  }
  _depth = 0;
}

void QUILXMLPrinter::PrintDocument(QUILXMLDocument* document, QUILStream* output) {
  output->Put("<?xml version=\"1.0\"?>\n");
  if (document->GetDocumentType()) {
    output->Put("<!DOCTYPE ");
    output->Put(static_cast<const char*>(document->GetDocumentType()));
    output->Put(">\n");
  }
  // Roots are written at the depth the printer already has, which is not reset here as it is in
  // PrintDocumentHeader; they start at the margin when it is 0.
  for (QUILXMLNode* root = document->GetFirstRoot(); root; root = root->GetNextSibling())
    PrintTerm(root, output);
  output->Flush();
}

void QUILXMLPrinter::PrintTerm(QUILXMLNode* node, QUILStream* output) {
  switch (node->GetType()) {
    case QUILXMLNode::TEXT:
      PrintText(node, output);
      break;
    case QUILXMLNode::CDATA:
      PrintCData(node, output);
      break;
    case QUILXMLNode::NODE:
      PrintNode(node, output);
      break;
    case QUILXMLNode::COMMENT:
      PrintComment(node, output);
      break;
    case QUILXMLNode::DOCUMENT:
      break;
  }
}

void QUILXMLPrinter::PrintNode(QUILXMLNode* node, QUILStream* output) {
  PrintOpenTagOpening(node->GetName() ? node->GetName() : "", output);
  if (node->HasAttribute()) {
    // The cursor belongs to this method and is deleted before the children are visited, so none
    // stays allocated during the recursion.
    QUILCursor* cursor = node->NewCursorOnAttributes();
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
      PrintAttribute(static_cast<QUILXMLAttribute*>(cursor->GetItem()), output);
    delete cursor;
  }
  // An element without children returns before the depth is raised, hence no close tag. With a
  // child b, an element a at depth 0 gives "<a >", then b one unit in at depth 1, then "</a>" back
  // at depth 0.
  if (!node->HasChild()) {
    PrintOpenTagEnding(output);
    return;
  }
  PrintOpenTagClosing(output);
  for (QUILXMLNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
    PrintTerm(child, output);
  PrintCloseTag(node->GetName() ? node->GetName() : "", output);
}
