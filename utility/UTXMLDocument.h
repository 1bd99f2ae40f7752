// UTXMLDocument: an XML document in memory: its document type and its root terms (owned).
#pragma once

#include <cstdio>

#include "utility/UTList.h"
#include "utility/UTString.h"

class UTFileStream;
class UTListCursor;
class UTXMLTerm;

class UTXMLDocument {
 public:
  UTXMLDocument();
  // Deletes every root with its subtree.
  ~UTXMLDocument();

  UTXMLDocument(UTXMLDocument const&) = delete;
  UTXMLDocument& operator=(UTXMLDocument const&) = delete;

  // The type is written as the DOCTYPE by the printer; empty by default.
  UTString const& GetType() const { return m_Type; }
  void SetType(UTString const& type) { m_Type = type; }

  // The document takes ownership of the root.
  void AddRoot(UTXMLTerm* root);
  // New heap cursor over the roots; the caller deletes it.
  UTListCursor* NewCursorOnRoots();
  UTList& GetRoots() { return m_Roots; }
  // First root whose tag (text, for a non-element) equals the name, or null.
  UTXMLTerm* FindRoot(UTString const& name) const;
  // Deletes every root; the type is kept.
  void Reset();

  // Parses the open file into this document. After a failure the document is empty and the
  // syntax error has been written to standard error; callers look for their root.
  void Load(FILE* file, bool keepComments);
  // Writes the document with an indentation unit of that many blanks, then flushes. The FILE
  // form wraps the open FILE without closing it.
  void Print(UTFileStream& stream, int indentation);
  void Print(FILE* file, int indentation);

 private:
  UTString m_Type;
  UTList m_Roots;
};
