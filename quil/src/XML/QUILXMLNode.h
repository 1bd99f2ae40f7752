// QUILXMLNode: term of an XML tree (element, text, CDATA section, comment or document) with its
// attributes, input location and owned, doubly linked list of children.
#pragma once

#include <cstddef>

#include "quil/src/Basics/QUILEnv.h"

class QUILComparator;
class QUILConstant;
class QUILContainer;
class QUILCursor;
class QUILList;
class QUILString;
class QUILXMLAttribute;

// A term owns its texts, attributes, file-name string and children; deleting a term deletes its
// subtree. The destructor does not unlink the term, so a linked term is deleted only through its
// parent; a term is inserted once. Counted as "QUILXMLNode". Child positions count from 1.
class QUILXMLNode {
public:
  enum type { TEXT = 0, CDATA = 1, NODE = 2, COMMENT = 3, DOCUMENT = 4 };

  // New unlinked terms whose name (tag or text) is a copy of the argument.
  static QUILXMLNode* NewNode(const char* name);
  static QUILXMLNode* NewText(const char* text);
  static QUILXMLNode* NewCDATA(const char* text);
  static QUILXMLNode* NewComment(const char* text);
  // Deletes an unlinked term (or a document) given as an item; null does nothing.
  static void Delete(void* node);

  type GetType() const { return _type; }
  bool IsNode() const { return _type == NODE; }
  bool IsText() const { return _type == TEXT; }
  bool IsCDATA() const { return _type == CDATA; }
  bool IsComment() const { return _type == COMMENT; }
  char* GetName() const { return _name; }
  // A new copy of the name, owned by the caller (null for no name).
  char* CopyName() const;
  void SetName(const char* name);
  // Null for an element, the name for every other type.
  char* GetText() const { return _type == NODE ? nullptr : _name; }
  int CompareName(const char* name) const;
  int CompareNames(QUILXMLNode* other) const;
  bool IsNodeOfName(const char* name) const;
  int GetLineNumber() const { return _lineNumber; }
  void SetLineNumber(int lineNumber) { _lineNumber = lineNumber; }
  QUILString* GetFileName() const { return _fileName; }
  // The term's string shares the argument's body.
  void SetFileName(QUILString* fileName);

  bool HasAttribute();
  // In order; the caller deletes the cursor.
  QUILCursor* NewCursorOnAttributes();
  // The first attribute of that name, or null.
  QUILXMLAttribute* FindAttribute(const char* name);
  // Appends the attribute, which the term then owns; one of the same name is not replaced.
  void AddAttribute(QUILXMLAttribute* attribute);
  void AddAttribute(const char* name, const char* value);
  void AddAttribute(const char* name, bool value);
  void AddAttribute(const char* name, int value);
  void AddAttribute(const char* name, double value);
  void AddAttribute(const char* name, QUILConstant* value);
  // The value of the first attribute of that name (not a copy), or null.
  char* GetAttributeValue(const char* name);
  // Whatever text is there converted, or the default when the attribute is absent.
  bool GetAttributeValueAsBool(const char* name, bool defaultValue);
  int GetAttributeValueAsInt(const char* name, int defaultValue);
  double GetAttributeValueAsDouble(const char* name, double defaultValue);
  // Only a well-formed value is found; otherwise found is false and the result false, 0 or 0.0.
  bool LookForBooleanAttribute(const char* name, bool& found);
  int LookForIntegerAttribute(const char* name, bool& found);
  double LookForDoubleAttribute(const char* name, bool& found);

  bool HasChild() const { return _firstChild != nullptr; }
  bool HasChild(const char* name);
  QUILXMLNode* GetFirstChild() const { return _firstChild; }
  QUILXMLNode* GetLastChild() const { return _lastChild; }
  QUILXMLNode* GetParent() const { return _parent; }
  QUILXMLNode* GetPreviousSibling() const { return _previousSibling; }
  QUILXMLNode* GetNextSibling() const { return _nextSibling; }
  // The nearest following (preceding) sibling that is an element; null when none.
  QUILXMLNode* GetNextSiblingNode() const;
  QUILXMLNode* GetPreviousSiblingNode() const;
  void AddChild(QUILXMLNode* child);
  void InsertChildLast(QUILXMLNode* child);
  void InsertChildFirst(QUILXMLNode* child);
  // n of 1 or less puts it first; n beyond the last position appends it.
  void InsertChildInPosition(QUILXMLNode* child, int n);
  // Nothing when other is null or not a child of this term.
  void InsertChildBefore(QUILXMLNode* child, QUILXMLNode* other);
  void InsertChildAfter(QUILXMLNode* child, QUILXMLNode* other);
  // The first child of any type whose name (or text) equals the text; null when none.
  QUILXMLNode* FindChild(const char* name);
  // Null for n of 0 or less or beyond the last.
  QUILXMLNode* GetChild(int n);
  int GetNumberOfChildren();
  int GetNumberOfChildren(type t);
  QUILXMLNode* GetChild(int n, type t);
  int GetNumberOfChildNodes();
  QUILXMLNode* GetChildNode(int n);
  int GetNumberOfChildNodesOfName(const char* name);
  // Deletes every child with its subtree.
  void DeleteDescendants();
  // Children c with f(c, datum) equal to 0.
  int CountChildren(QUILCompareFunction f, void* datum);
  int CountChildren(QUILComparator* c, void* datum);
  // Inserts them in order into the container, which does not own them.
  void CollectChildren(QUILCompareFunction f, void* datum, QUILContainer* into);
  void CollectChildren(QUILComparator* c, void* datum, QUILContainer* into);

  // Term first.
  static int CompareName(void* node, void* name);
  static int CompareNames(void* node, void* other);

  // A term made by NewNode and its kin keeps its name in its own cell, which is longer than
  // the object: the release takes no size.
  static void* operator new(std::size_t size) { return ::operator new(size); }
  static void operator delete(void* cell) { ::operator delete(cell); }

protected:
  explicit QUILXMLNode(type t);
  virtual ~QUILXMLNode();
  QUILXMLNode(const QUILXMLNode&) = delete;
  QUILXMLNode& operator=(const QUILXMLNode&) = delete;

private:
  static QUILXMLNode* _New(type t, const char* name);
  void _Link(QUILXMLNode* child, QUILXMLNode* previous, QUILXMLNode* next);
  // A cell made by _New holds, after the object, room for the file-name string and for the
  // attribute list, then the name. Each is counted as its own object but freed with the term.
  // No other cell can start at those places, since _New makes every cell longer than the object
  // and a derived object holds its own fields there.
  QUILString* _FileNameRoom();
  QUILList* _AttributesRoom();
  bool _IsNameInCell() const;
  // The attribute list, made in the cell's room when there is one.
  void _MakeAttributeList();
  void _DeleteName();

  type _type;
  // Next to the type so that the two share one word: large files hold millions of terms.
  int _lineNumber;
  char* _name;
  char* _value;
  // Made by the first attribute (or cursor): most terms have none.
  QUILList* _attributes;
  QUILString* _fileName;
  QUILXMLNode* _parent;
  QUILXMLNode* _previousSibling;
  QUILXMLNode* _nextSibling;
  QUILXMLNode* _firstChild;
  QUILXMLNode* _lastChild;
  // Made by _New: the cell has the room described above.
  bool _hasRoom;
};
