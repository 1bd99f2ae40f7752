// VORTScriptExpression: one node of a parsed script expression; the evaluator writes each
// result into the node's own value.
#pragma once

class QUILList;
class QUILManagedValue;

// Expression kinds (the operand counts that CheckNumberOfChildren accepts are listed there).
enum VORTExpressionKind {
  VORT_EXPRESSION_VARIABLE = 0,
  VORT_EXPRESSION_BOOLEAN = 1,
  VORT_EXPRESSION_INTEGER = 2,
  VORT_EXPRESSION_REAL = 3,
  VORT_EXPRESSION_IDENTIFIER = 4,
  VORT_EXPRESSION_STRING = 5,
  VORT_EXPRESSION_AND = 6,
  VORT_EXPRESSION_OR = 7,
  VORT_EXPRESSION_NOT = 8,
  VORT_EXPRESSION_EQUAL = 9,
  VORT_EXPRESSION_DIFFERENT = 10,
  VORT_EXPRESSION_LESS = 11,
  VORT_EXPRESSION_GREATER = 12,
  VORT_EXPRESSION_LESS_OR_EQUAL = 13,
  VORT_EXPRESSION_GREATER_OR_EQUAL = 14,
  VORT_EXPRESSION_OPPOSITE = 15,
  VORT_EXPRESSION_SUM = 16,
  VORT_EXPRESSION_DIFFERENCE = 17,
  VORT_EXPRESSION_PRODUCT = 18,
  VORT_EXPRESSION_QUOTIENT = 19,
  VORT_EXPRESSION_ABS = 20,
  VORT_EXPRESSION_EXP = 21,
  VORT_EXPRESSION_LOG = 22,
  VORT_EXPRESSION_LOG10 = 23,
  VORT_EXPRESSION_MOD = 24,
  VORT_EXPRESSION_POW = 25,
  VORT_EXPRESSION_SQRT = 26,
  VORT_EXPRESSION_CEIL = 27,
  VORT_EXPRESSION_FLOOR = 28,
  VORT_EXPRESSION_MIN = 29,
  VORT_EXPRESSION_MAX = 30,
  VORT_EXPRESSION_MEAN = 31,
  VORT_EXPRESSION_COUNT = 32,
  VORT_EXPRESSION_APPEND = 33,
  VORT_EXPRESSION_CONDITIONAL = 34,
  VORT_EXPRESSION_BRANCH = 35,
  VORT_EXPRESSION_LIST = 36,
  VORT_EXPRESSION_RANGE = 37,
  VORT_EXPRESSION_QUOTED_IDENTIFIER = 38
};

// Owns its children (1-based list, made with the first child), its value (one reference) and
// its name. Counted as "VORTScriptExpression".
class VORTScriptExpression {
public:
  explicit VORTScriptExpression(int kind);
  ~VORTScriptExpression();
  VORTScriptExpression(const VORTScriptExpression&) = delete;
  VORTScriptExpression& operator=(const VORTScriptExpression&) = delete;

  int GetKind() const { return _kind; }
  void SetKind(int kind) { _kind = kind; }
  // Null while the node has no child.
  QUILList* GetChildren() const { return _children; }
  int GetNumberOfChildren() const;
  // 1-based; null outside.
  VORTScriptExpression* GetChild(int i) const;
  void AppendChild(VORTScriptExpression* child);
  QUILManagedValue* GetValue() const { return _value; }
  const char* GetName() const { return _name; }

  // The value becomes an identifier holding a copy of the text.
  void SetIdentifier(const char* text);
  // A copy of the name; nothing unless the kind is 0 (variable).
  void SetName(const char* name);

  // Whether a node of that kind may have n children.
  static bool CheckNumberOfChildren(int kind, int n);
  // Frees the node and its subtree; null does nothing.
  static void Delete(void* expression);

private:
  int _kind;
  QUILList* _children;
  QUILManagedValue* _value;
  char* _name;
};
