// QUILXMLPrinter: writes XML text on a QUILStream, whole documents or markup piece by piece,
// indenting tags and comments by a unit repeated once per nesting depth.
#pragma once

class QUILConstant;
class QUILStream;
class QUILXMLAttribute;
class QUILXMLDocument;
class QUILXMLNode;

// No entity is ever produced: texts go through the stream's Put(const char*), whose backslash
// escapes are the only change. Every writing operation is virtual so that a derived printer can
// change the form of any piece; the overloads that take a term call the text overload through
// the virtual table. Counted as "QUILXMLPrinter". The depth is not checked: callers balance their
// open and close tags.
class QUILXMLPrinter {
public:
  // Depth 0, indentation one tab.
  QUILXMLPrinter();
  virtual ~QUILXMLPrinter();
  QUILXMLPrinter(const QUILXMLPrinter&) = delete;
  QUILXMLPrinter& operator=(const QUILXMLPrinter&) = delete;

  // indentation, "<", name, " />\n"
  virtual void PrintTag(const char* name, QUILStream* output);
  // indentation, "<", name, " >\n", then one level deeper
  virtual void PrintOpenTag(const char* name, QUILStream* output);
  // indentation, "<", name: the tag stays open for attributes
  virtual void PrintOpenTagOpening(const char* name, QUILStream* output);
  // " >\n", then one level deeper
  virtual void PrintOpenTagClosing(QUILStream* output);
  // " />\n"
  virtual void PrintOpenTagEnding(QUILStream* output);
  // One level up, then indentation, "</", name, ">\n"
  virtual void PrintCloseTag(const char* name, QUILStream* output);
  // " ", name, "=", the value in double quotes.
  virtual void PrintAttribute(const char* name, bool value, QUILStream* output);
  virtual void PrintAttribute(const char* name, int value, QUILStream* output);
  virtual void PrintAttribute(const char* name, double value, QUILStream* output);
  virtual void PrintAttribute(const char* name, const char* value, QUILStream* output);
  // Nil and pointer constants are written "nil".
  virtual void PrintAttribute(const char* name, QUILConstant* value, QUILStream* output);
  virtual void PrintAttribute(QUILXMLAttribute* attribute, QUILStream* output);
  // The text at the start of the line, a line feed, then a flush.
  virtual void PrintText(const char* text, QUILStream* output);
  virtual void PrintText(QUILXMLNode* node, QUILStream* output);
  // "<![CDATA[", text, "]]>\n" at the start of the line.
  virtual void PrintCData(const char* text, QUILStream* output);
  virtual void PrintCData(QUILXMLNode* node, QUILStream* output);
  virtual void PrintComment(QUILXMLNode* node, QUILStream* output);
  // indentation, "<!", text, ">", a line feed, then a flush.
  virtual void PrintComment(const char* text, QUILStream* output);

  int GetDepth() const { return _depth; }
  void SetDepth(int depth) { _depth = depth; }
  void IncrementDepth() { ++_depth; }
  void DecrementDepth() { --_depth; }
  char* GetIndentation() const { return _indentation; }
  // The unit becomes a copy of the text (the empty text writes no indentation).
  void SetIndentation(const char* unit);
  // The unit becomes n blanks.
  void SetIndentation(int n);
  void PrintIndentation(QUILStream* output);
  // The header line and, for a present type, the DOCTYPE line; the depth becomes 0.
  void PrintDocumentHeader(const char* documentType, QUILStream* output);
  // Header, DOCTYPE line when the document has a type, every root, then a flush.
  void PrintDocument(QUILXMLDocument* document, QUILStream* output);
  // One term by its type; a document term writes nothing.
  void PrintTerm(QUILXMLNode* node, QUILStream* output);
  // One element with its attributes and its subtree.
  void PrintNode(QUILXMLNode* node, QUILStream* output);

private:
  int _depth;
  char* _indentation;
};
