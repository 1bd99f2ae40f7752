// UTXMLPrinter: writes XML text to a UTFileStream, a whole UTXMLDocument tree or piece by piece
// through virtual hooks that a derived printer may override one by one.
#pragma once

#include "utility/UTString.h"

class UTFileStream;
class UTVariant;
class UTXMLAttribute;
class UTXMLDocument;
class UTXMLTerm;

class UTXMLPrinter {
 public:
  // Depth 0, indentation unit one blank.
  UTXMLPrinter();
  virtual ~UTXMLPrinter();

  // The text with the five characters XML reserves (& < > " ') written as entities, for the
  // writers that put outside texts into attributes or content.
  static UTString Escape(UTString const& text);

  // Hooks; the exact characters are the output format. The term forms call the string forms
  // virtually. Nothing is escaped; the stream's backslash-escape processing applies.
  virtual void PrintTag(UTString const& name, UTFileStream& stream);
  // Raises the depth after writing.
  virtual void PrintOpenTag(UTString const& name, UTFileStream& stream);
  virtual void PrintOpenTagOpening(UTString const& name, UTFileStream& stream);
  // Raises the depth after writing.
  virtual void PrintOpenTagClosing(UTFileStream& stream);
  virtual void PrintOpenTagEnding(UTFileStream& stream);
  // Lowers the depth before writing.
  virtual void PrintCloseTag(UTString const& name, UTFileStream& stream);
  virtual void PrintAttribute(UTString const& name, bool value, UTFileStream& stream);
  virtual void PrintAttribute(UTString const& name, int value, UTFileStream& stream);
  virtual void PrintAttribute(UTString const& name, double value, UTFileStream& stream);
  virtual void PrintAttribute(UTString const& name, UTString const& value, UTFileStream& stream);
  virtual void PrintAttribute(UTString const& name, UTVariant& value, UTFileStream& stream);
  virtual void PrintAttribute(UTXMLAttribute& attribute, UTFileStream& stream);
  virtual void PrintText(UTString const& text, UTFileStream& stream);
  virtual void PrintText(UTXMLTerm& term, UTFileStream& stream);
  virtual void PrintCData(UTString const& text, UTFileStream& stream);
  virtual void PrintCData(UTXMLTerm& term, UTFileStream& stream);
  virtual void PrintComment(UTXMLTerm& term, UTFileStream& stream);
  virtual void PrintComment(UTString const& text, UTFileStream& stream);

  int GetDepth() const { return m_Depth; }
  void IncrementDepth() { ++m_Depth; }
  void DecrementDepth() { --m_Depth; }
  void SetDepth(int depth) { m_Depth = depth; }
  UTString const& GetIndentation() const { return m_Indentation; }
  void SetIndentation(UTString const& unit) { m_Indentation = unit; }
  // n blanks; none for n of 0 or less.
  void SetIndentation(int n);

  void PrintIndentation(UTFileStream& stream);
  // Declaration line and, for a non-empty type, the DOCTYPE line; sets the depth to 0.
  void PrintDocumentHeader(UTString const& type, UTFileStream& stream);
  // Header lines (depth left as it is), every root, then a flush of the stream.
  void PrintDocument(UTXMLDocument& document, UTFileStream& stream);
  void PrintTerm(UTXMLTerm& term, UTFileStream& stream);
  void PrintNode(UTXMLTerm& element, UTFileStream& stream);

 private:
  void PrintAttributeHead(UTString const& name, UTFileStream& stream);

  int m_Depth;
  UTString m_Indentation;
};
