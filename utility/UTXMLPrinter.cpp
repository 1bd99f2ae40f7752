// UTXMLPrinter: the layout of the tree-built XML outputs: start tags ending in " >" on their own
// line, children one indentation unit deeper, childless elements closed with " />".
#include "utility/UTXMLPrinter.h"

#include <utility>
#include <vector>

#include "utility/UTFileStream.h"
#include "utility/UTListCell.h"
#include "utility/UTVariant.h"
#include "utility/UTXMLAttribute.h"
#include "utility/UTXMLDocument.h"
#include "utility/UTXMLTerm.h"

// Turns a document tree into indented XML text through small hooks that share one depth counter.
// PrintDocument writes the header and hands the roots to PrintTerm, which picks a writer by term
// type; PrintNode walks a whole element subtree and returns to PrintTerm for children that are not
// elements. PrintOpenTag and PrintOpenTagClosing raise the depth and PrintCloseTag lowers it, so
// piecewise callers must pair them. None of the writers calls Escape: a caller that needs entities
// applies it beforehand, and just once, as a second pass turns &lt; into &amp;lt;.
UTString UTXMLPrinter::Escape(UTString const& text) {
  UTString escaped;
  for (char const* c = text.ToCString(); *c; ++c) {
    switch (*c) {
      case '&': escaped.Append("&amp;"); break;
      case '<': escaped.Append("&lt;"); break;
      case '>': escaped.Append("&gt;"); break;
      case '"': escaped.Append("&quot;"); break;
      case '\'': escaped.Append("&apos;"); break;
      default: escaped.Append(*c); break;
    }
  }
  return escaped;
}

UTXMLPrinter::UTXMLPrinter() : m_Depth(0), m_Indentation(" ") {}

UTXMLPrinter::~UTXMLPrinter() = default;

// Sets the unit for one level, not the total: with n = 2, a line at depth 3 starts with six
// blanks.
void UTXMLPrinter::SetIndentation(int n) {
  UTString unit;
  for (int i = 0; i < n; ++i) unit.Append(' ');
  m_Indentation = unit;
}

void UTXMLPrinter::PrintIndentation(UTFileStream& stream) {
  for (int i = 0; i < m_Depth; ++i) stream.Put(m_Indentation);
}

void UTXMLPrinter::PrintTag(UTString const& name, UTFileStream& stream) {
  PrintIndentation(stream);
  stream.Put('<');
  stream.Put(name);
  stream.Put(" />\n");
}

void UTXMLPrinter::PrintOpenTag(UTString const& name, UTFileStream& stream) {
  PrintIndentation(stream);
  stream.Put('<');
  stream.Put(name);
  stream.Put(" >\n");
  ++m_Depth;
}

void UTXMLPrinter::PrintOpenTagOpening(UTString const& name, UTFileStream& stream) {
  PrintIndentation(stream);
  stream.Put('<');
  stream.Put(name);
}

void UTXMLPrinter::PrintOpenTagClosing(UTFileStream& stream) {
  stream.Put(" >\n");
  ++m_Depth;
}

// Ends a childless element; the depth stays as it was, so no PrintCloseTag may follow.
void UTXMLPrinter::PrintOpenTagEnding(UTFileStream& stream) { stream.Put(" />\n"); }

void UTXMLPrinter::PrintCloseTag(UTString const& name, UTFileStream& stream) {
  // Lowered first so that the end tag lines up with its start tag: opened at depth 1, children at
  // 2, closed at 1 again.
  --m_Depth;
  PrintIndentation(stream);
  stream.Put("</");
  stream.Put(name);
  stream.Put(">\n");
}

void UTXMLPrinter::PrintAttributeHead(UTString const& name, UTFileStream& stream) {
  stream.Put(' ');
  stream.Put(name);
  stream.Put('=');
  stream.Put('"');
}

// A plain char pointer passed as the value selects this overload, because pointer to bool is a
// standard conversion and wins over one to UTString; pass a UTString to print text.
void UTXMLPrinter::PrintAttribute(UTString const& name, bool value, UTFileStream& stream) {
  PrintAttributeHead(name, stream);
  stream.Put(value ? "true" : "false");
  stream.Put('"');
}

void UTXMLPrinter::PrintAttribute(UTString const& name, int value, UTFileStream& stream) {
  PrintAttributeHead(name, stream);
  stream.Put(value);
  stream.Put('"');
}

void UTXMLPrinter::PrintAttribute(UTString const& name, double value, UTFileStream& stream) {
  PrintAttributeHead(name, stream);
  stream.Put(value);
  stream.Put('"');
}

void UTXMLPrinter::PrintAttribute(UTString const& name, UTString const& value,
                                  UTFileStream& stream) {
  PrintAttributeHead(name, stream);
  stream.Put(value);
  stream.Put('"');
}

void UTXMLPrinter::PrintAttribute(UTString const& name, UTVariant& value, UTFileStream& stream) {
  PrintAttributeHead(name, stream);
  switch (static_cast<int>(value.GetType())) {
    case 0:
      stream.Put("nil");
      break;
    case 1:
      stream.Put(value.ToBoolean() ? "true" : "false");
      break;
    case 2:
      stream.Put(value.ToInteger());
      break;
    case 3:
      stream.Put(value.ToReal());
      break;
    case 4:
    case 5:
      stream.Put(value.ToString());
      break;
    case 6:
      stream.Put("(pointer)");
      break;
    // Any other type adds nothing, which leaves an empty pair of quotes.
    default:
      break;
  }
  stream.Put('"');
}

void UTXMLPrinter::PrintAttribute(UTXMLAttribute& attribute, UTFileStream& stream) {
  PrintAttributeHead(attribute.GetName(), stream);
  stream.Put(attribute.GetValue());
  stream.Put('"');
}

// No indentation is written, since leading blanks would become part of the element's content; the
// line feed after the text does.
void UTXMLPrinter::PrintText(UTString const& text, UTFileStream& stream) {
  stream.Put(text);
  stream.Put('\n');
}

void UTXMLPrinter::PrintText(UTXMLTerm& term, UTFileStream& stream) {
  PrintText(term.GetText(), stream);
}

void UTXMLPrinter::PrintCData(UTString const& text, UTFileStream& stream) {
  stream.Put("<![CDATA[");
  stream.Put(text);
  stream.Put("]]>\n");
}

void UTXMLPrinter::PrintCData(UTXMLTerm& term, UTFileStream& stream) {
  PrintCData(term.GetText(), stream);
}

void UTXMLPrinter::PrintComment(UTString const& text, UTFileStream& stream) {
  PrintIndentation(stream);
  // Adds no dashes: the text must carry the leading and trailing "--" itself for the output to be
  // an XML comment.
  stream.Put("<!");
  stream.Put(text);
  stream.Put(">\n");
}

void UTXMLPrinter::PrintComment(UTXMLTerm& term, UTFileStream& stream) {
  PrintComment(term.GetText(), stream);
}

void UTXMLPrinter::PrintDocumentHeader(UTString const& type, UTFileStream& stream) {
  stream.Put("<?xml version=\"1.0\"?>\n");
  if (!type.IsEmpty()) {
    stream.Put("<!DOCTYPE ");
    stream.Put(type);
    stream.Put(">\n");
  }
  m_Depth = 0;
}

void UTXMLPrinter::PrintDocument(UTXMLDocument& document, UTFileStream& stream) {
  // PrintDocumentHeader resets the depth to 0, so the caller's depth is saved here and restored
  // for the roots.
  int depth = m_Depth;
  PrintDocumentHeader(document.GetType(), stream);
  m_Depth = depth;
  for (UTListCell* cell = document.GetRoots().GetNthCell(1); cell != nullptr;
       cell = cell->GetNextCell())
    if (cell->GetItem() != nullptr) PrintTerm(*static_cast<UTXMLTerm*>(cell->GetItem()), stream);
  stream.Flush();
}

void UTXMLPrinter::PrintTerm(UTXMLTerm& term, UTFileStream& stream) {
  switch (term.GetType()) {
    case UTXMLTerm::Text:
      PrintText(term, stream);
      break;
    case UTXMLTerm::CDATA:
      PrintCData(term, stream);
      break;
    case UTXMLTerm::Node:
      PrintNode(term, stream);
      break;
    case UTXMLTerm::Comment:
      PrintComment(term, stream);
      break;
    default:
      break;
  }
}

void UTXMLPrinter::PrintNode(UTXMLTerm& element, UTFileStream& stream) {
  // Elements still open, each with the cell of its next child to print. An explicit stack
  // keeps the call depth fixed however deep the tree is.
  std::vector<std::pair<UTXMLTerm*, UTListCell*>> open;
  UTXMLTerm* next = &element;
  for (;;) {
    if (next != nullptr) {
      PrintOpenTagOpening(next->GetTag(), stream);
      for (UTListCell* cell = next->GetAttributes().GetNthCell(1); cell != nullptr;
           cell = cell->GetNextCell())
        if (cell->GetItem() != nullptr)
          PrintAttribute(*static_cast<UTXMLAttribute*>(cell->GetItem()), stream);
      if (next->HasChildren()) {
        PrintOpenTagClosing(stream);
        // The end tag is still owed: the entry stays until its child cell runs out, and its name
        // is then read from the term kept here.
        open.emplace_back(next, next->GetChildren().GetNthCell(1));
      } else
        PrintOpenTagEnding(stream);
      next = nullptr;
    }
    if (open.empty()) return;
    // A reference, so that advancing it below updates the stack entry. It must not be used after a
    // push, which may move the entries; the push happens in the next round, when this reference is
    // gone.
    UTListCell*& cell = open.back().second;
    if (cell == nullptr) {
      PrintCloseTag(open.back().first->GetTag(), stream);
      open.pop_back();
      if (open.empty()) return;
      continue;
    }
    UTXMLTerm* child = static_cast<UTXMLTerm*>(cell->GetItem());
    // Advanced before the child is handled, so the parent resumes at the following sibling once
    // the child's subtree is done. For a with children b and c, b is printed and closed while a's
    // entry already points to c.
    cell = cell->GetNextCell();
    if (child == nullptr) continue;
    if (child->IsNode())
      next = child;
    else
      PrintTerm(*child, stream);
  }
}
