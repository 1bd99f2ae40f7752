// UTRegex: one node of a compiled regular expression. Matching is a backtracking search over
// the node tree that carries what is left of the pattern as a stack of continuation nodes.
#pragma once

#include <cstdio>

class UTArray;
class UTRegexManager;

class UTRegex {
 public:
  enum Type {
    AnyChar = 0,
    Char = 1,
    EscapedChar = 2,
    CharClass = 3,
    Alternation = 4,
    Concatenation = 5,
    ZeroOrMore = 6,
    OneOrMore = 7,
    ZeroOrOne = 8,
    EndOfText = 9,
    StartOfText = 10,
    Group = 11,
    BackReference = 12
  };

  // No arguments, no class, back-reference number -1, group state and index 0.
  UTRegex(UTRegexManager* manager, Type type);
  ~UTRegex();

  UTRegex(UTRegex const&) = delete;
  UTRegex& operator=(UTRegex const&) = delete;

  // Null-safe; frees the class text and the node.
  static void Delete(void* node);

  UTRegexManager* GetManager() const { return m_Manager; }
  Type GetType() const { return m_Type; }
  UTRegex* GetLeftArgument() const { return m_Left; }
  void SetLeftArgument(UTRegex* node) { m_Left = node; }
  UTRegex* GetRightArgument() const { return m_Right; }
  void SetRightArgument(UTRegex* node) { m_Right = node; }
  char const* GetCharacterClass() const { return m_CharacterClass; }
  // Keeps a copy of the text (null clears it).
  void SetCharacterClass(char const* text);
  int GetBackReferenceNumber() const { return m_BackReferenceNumber; }
  void SetBackReferenceNumber(int n) { m_BackReferenceNumber = n; }
  int GetGroupState() const { return m_GroupState; }
  void SetGroupState(int state) { m_GroupState = state; }
  int GetGroupIndex() const { return m_GroupIndex; }
  void SetGroupIndex(int index) { m_GroupIndex = index; }

  // Numbers the groups of the subtree in the order of their opening parentheses, each taking
  // the counter's value, which is then incremented.
  void DefineBackReferenceNumbers(int& counter);

  // Each matches this node at the position, then whatever the stack of continuation nodes
  // requires; the result is the end of the whole match, or -1.
  int Match(char const* text, int position, UTArray& stack);
  // Continues at the position with the top of the stack (the position itself when empty).
  static int MatchStack(char const* text, int position, UTArray& stack);
  // Greedy repetition of the left argument, min to max times (max < 0: unbounded); each
  // repetition takes the operand's first way of matching, and backtracking goes over the
  // number of repetitions only. A repetition that consumed nothing ends the series.
  int MatchRange(char const* text, int position, UTArray& stack, int min, int max);
  int MatchGroup(char const* text, int position, UTArray& stack);
  int MatchBackReference(char const* text, int position, UTArray& stack);
  bool IsCharacterInClass(unsigned char c);

  // Writes the node back in pattern syntax.
  void Print(FILE* file);

 private:
  void BuildClassTable();

  UTRegexManager* m_Manager;
  Type m_Type;
  UTRegex* m_Left;
  UTRegex* m_Right;
  char* m_CharacterClass;
  int m_BackReferenceNumber;
  int m_GroupState;
  int m_GroupIndex;
  // Membership of the 256 byte values, built from the class text on first use.
  bool m_ClassTableReady;
  unsigned char m_ClassTable[32];
};
