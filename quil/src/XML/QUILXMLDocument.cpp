// QUILXMLDocument: the document term, with its loading through a temporary reader and its
// printing through a temporary printer.
#include "quil/src/XML/QUILXMLDocument.h"

#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/XML/QUILXMLParser.h"
#include "quil/src/XML/QUILXMLPrinter.h"

QUILXMLDocument::QUILXMLDocument() : QUILXMLNode(DOCUMENT), _type(nullptr) {
  QUILMemoryManager::TraceNew(this, "QUILXMLDocument");
}

QUILXMLDocument::~QUILXMLDocument() {
  QUILMemoryManager::TraceDelete(this, "QUILXMLDocument");
  // The base destructor calls this again, and then finds the child list already empty.
  DeleteDescendants();
}

void QUILXMLDocument::Load(FILE* input, const char* inputFileName) {
  QUILXMLParser* parser = new QUILXMLParser();
  parser->SetInputFileName(inputFileName);
  // ParseFile empties the document before it reads, so the roots of an earlier load are deleted.
  // Its result, 1 after a syntax error, is dropped here.
  parser->ParseFile(this, input);
  delete parser;
}

void QUILXMLDocument::Print(QUILStream* output, const char* indentation) {
  QUILXMLPrinter* printer = new QUILXMLPrinter();
  printer->SetIndentation(indentation);
  printer->PrintDocument(this, output);
  delete printer;
}

void QUILXMLDocument::Print(FILE* output, const char* indentation) {
  QUILFileStream* stream = new QUILFileStream(false, output);
  // Picks the QUILStream overload, so both forms of Print go through the same printer code. The
  // stream must live until this call returns.
  Print(stream, indentation);
  delete stream;
}
