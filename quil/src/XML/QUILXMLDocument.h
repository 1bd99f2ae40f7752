// QUILXMLDocument: an XML file in memory: its document type and its root terms, read by
// QUILXMLParser and written by QUILXMLPrinter.
#pragma once

#include <cstdio>

#include "quil/src/XML/QUILXMLNode.h"

class QUILStream;

// A term of type DOCUMENT whose name is the document type and whose children are the roots.
// Counted as "QUILXMLDocument" and, for its node part, "QUILXMLNode".
class QUILXMLDocument : public QUILXMLNode {
public:
  QUILXMLDocument();
  ~QUILXMLDocument() override;

  char* GetDocumentType() const { return GetName(); }
  void SetDocumentType(const char* documentType) { SetName(documentType); }
  QUILXMLNode* GetFirstRoot() const { return GetFirstChild(); }
  QUILXMLNode* GetLastRoot() const { return GetLastChild(); }
  void AddRoot(QUILXMLNode* root) { AddChild(root); }
  QUILXMLNode* FindRoot(const char* name) { return FindChild(name); }
  // No root left; the document type stays.
  void Reset() { DeleteDescendants(); }

  // Reads the open file with a temporary parser; after a syntax error the document is empty and
  // the messages are dropped. The file stays open.
  void Load(FILE* input, const char* inputFileName);
  // Writes the document with a temporary printer whose indentation unit is indentation.
  void Print(QUILStream* output, const char* indentation);
  // The same through a temporary stream on the file, which stays open.
  void Print(FILE* output, const char* indentation);

private:
  // Declared for its layout; nothing uses it.
  char* _type;
};
