// QUILRegex: one node of a compiled regular expression; matching is backtracking over the tree
// with an explicit continuation stack of nodes still to match after this one.
#pragma once

#include <cstdio>

class QUILList;
class QUILRegexManager;

// Nodes are made and owned by their QUILRegexManager, never by their parents. A group node
// carries its group fields only while it is being matched, so one tree serves one match at a
// time.
class QUILRegex {
public:
  enum Type {
    DOT = 0,
    CHAR = 1,
    ESCAPEDCHAR = 2,
    CHARCLASS = 3,
    BAR = 4,
    SEQ = 5,
    STAR = 6,
    PLUS = 7,
    QMARK = 8,
    DOLLAR = 9,
    CARET = 10,
    GROUP = 11,
    BACKREFERENCE = 12
  };

  QUILRegex(QUILRegexManager* manager, Type type);
  ~QUILRegex();
  QUILRegex(const QUILRegex&) = delete;
  QUILRegex& operator=(const QUILRegex&) = delete;

  QUILRegexManager* GetManager() const { return _manager; }
  Type GetType() const { return _type; }
  QUILRegex* GetLeftArgument() const { return _leftArgument; }
  void SetLeftArgument(QUILRegex* regex) { _leftArgument = regex; }
  QUILRegex* GetRightArgument() const { return _rightArgument; }
  void SetRightArgument(QUILRegex* regex) { _rightArgument = regex; }
  // The text of a character, escaped character or class node; null otherwise.
  char* GetCharacterClass() const { return _characterClass; }
  // Replaces the text by a copy.
  void SetCharacterClass(const char* text);
  int GetBackReferenceNumber() const { return _backReferenceNumber; }
  void SetBackReferenceNumber(int number) { _backReferenceNumber = number; }
  int GetGroupState() const { return _groupState; }
  void SetGroupState(int state) { _groupState = state; }
  int GetGroupIndex() const { return _groupIndex; }
  void SetGroupIndex(int index) { _groupIndex = index; }

  // 1 when this character, escaped character or class node accepts ch, else 0.
  int IsCharacterInClass(char ch) const;
  // Numbers the groups of the subtree from *next on, in the order of their opening parentheses.
  void DefineBackReferenceNumbers(int* next);
  // Matches this node at index, then the nodes on stack, top first; the position just after
  // the whole match, or -1. The stack is the same on return as on entry.
  int Match(char* text, int index, QUILList* stack);
  // Writes the subtree in pattern form, without line feed.
  void Print(FILE* output) const;

  // Deletes a node given as an item; null does nothing.
  static void Delete(void* regex);

private:
  int _MatchRange(char* text, int index, QUILList* stack, int min, int max);
  int _MatchGroup(char* text, int index, QUILList* stack);
  int _MatchBackReference(char* text, int index, QUILList* stack);
  int _MatchStack(char* text, int index, QUILList* stack);

  QUILRegexManager* _manager;
  Type _type;
  QUILRegex* _leftArgument;
  QUILRegex* _rightArgument;
  char* _characterClass;
  int _backReferenceNumber;
  int _groupState;
  int _groupIndex;
};
