// UTXMLDocument: root terms of an XML document, with loading through the reader and printing.
#include "utility/UTXMLDocument.h"

#include "utility/UTFileStream.h"
#include "utility/UTListCell.h"
#include "utility/UTListCursor.h"
#include "utility/UTXMLParser.h"
#include "utility/UTXMLPrinter.h"
#include "utility/UTXMLTerm.h"

// Owns a list of root terms that loading fills and printing walks. The parser empties the
// document, then adds each top-level term once it is complete, so roots keep file order. Parser
// and printer live for one call only.
UTXMLDocument::UTXMLDocument() = default;

UTXMLDocument::~UTXMLDocument() { Reset(); }

void UTXMLDocument::AddRoot(UTXMLTerm* root) { m_Roots.InsertItemLast(root); }

UTListCursor* UTXMLDocument::NewCursorOnRoots() { return new UTListCursor(m_Roots); }

// Positions count from 1; null items are skipped.
UTXMLTerm* UTXMLDocument::FindRoot(UTString const& name) const {
  for (UTListCell* cell = m_Roots.GetNthCell(1); cell != nullptr; cell = cell->GetNextCell()) {
    UTXMLTerm* root = static_cast<UTXMLTerm*>(cell->GetItem());
    if (root != nullptr && root->GetTag().Equals(name)) return root;
  }
  return nullptr;
}

void UTXMLDocument::Reset() { m_Roots.DeleteItems(UTXMLTerm::Free); }

// Earlier roots are deleted even when the file is null, so pointers from FindRoot do not survive
// this call.
void UTXMLDocument::Load(FILE* file, bool keepComments) {
  UTXMLParser parser(keepComments);
  parser.ParseFile(this, file);
}

void UTXMLDocument::Print(UTFileStream& stream, int indentation) {
  UTXMLPrinter printer;
  printer.SetIndentation(indentation);
  printer.PrintDocument(*this, stream);
}

void UTXMLDocument::Print(FILE* file, int indentation) {
  UTFileStream stream(false, file);
  Print(stream, indentation);
  stream.Flush();
}
