// GTSInstruction: the instructions of actions and assertions: skip, assignment, if-then(-else)
// and block.
#pragma once

class QUILCursor;
class QUILList;

namespace guardlint {

class GTSExpression;
class GTSVariable;

// Counted as "GTSInstruction". Owns its expressions and its child instructions (IFTHEN: the
// then-instruction at position 1, the optional else at 2; BLOCK: its instructions in order).
// Accessors of another kind give null and change nothing.
class GTSInstruction {
public:
  enum Type { SKIP = 0, ASSIGNMENT = 1, IFTHEN = 2, BLOCK = 3 };

  explicit GTSInstruction(Type type);
  ~GTSInstruction();
  GTSInstruction(const GTSInstruction&) = delete;
  GTSInstruction& operator=(const GTSInstruction&) = delete;

  static GTSInstruction* NewSkip();
  // Copies the name; takes the value.
  static GTSInstruction* NewAssignment(const char* variableName, GTSExpression* value);
  // Takes the condition and the instructions; a null else is left out.
  static GTSInstruction* NewIfThen(GTSExpression* condition, GTSInstruction* thenInstruction,
                                   GTSInstruction* elseInstruction);
  static GTSInstruction* NewBlock();

  Type GetType() const { return _type; }
  const char* GetAssignmentVariableName() const;
  void SetAssignmentVariableName(const char* name);
  GTSVariable* GetAssignmentVariable() const;
  void SetAssignmentVariable(GTSVariable* variable);
  GTSExpression* GetAssignmentValue() const;
  // Deletes the value it replaces.
  void SetAssignmentValue(GTSExpression* value);
  GTSExpression* GetIfThenCondition() const;
  // Deletes the condition it replaces.
  void SetIfThenCondition(GTSExpression* condition);
  GTSInstruction* GetThenInstruction();
  GTSInstruction* GetElseInstruction();

  bool HasChild() const;
  int GetNumberOfChildren() const;
  GTSInstruction* GetChild(int position);
  void AppendChild(GTSInstruction* child);
  // Appends the list's items (instructions) in order; the list keeps them too.
  void AppendChildren(QUILList* children);
  // The caller deletes the cursor.
  QUILCursor* NewCursorOnChildren();

  static void Delete(void* instruction);

private:
  QUILList* _Children();

  Type _type;
  union {
    struct {
      char* _variableName;
      GTSVariable* _variable;
      GTSExpression* _value;
    } _assignment;
    struct {
      GTSExpression* _condition;
    } _ifThen;
  } _body;
  // Made on first use: most instructions have no child.
  QUILList* _children;
};

}  // namespace guardlint
