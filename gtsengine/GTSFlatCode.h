// GTSFlatCode: the expressions of flow assignments in the shapes a flow model mostly uses (a
// copy of a variable; not, and, or of those and of comparisons of variables and constants),
// compiled once into flat code that a firing runs without the expression visitor.
#pragma once

#include <vector>

class GTSExpression;
class GTSInterpretationContext;
class UTVariant;

class GTSFlatCode {
public:
  // What Evaluate gives: nil, a Boolean, or the value of the single variable the code reads.
  enum Result { Nil = 0, False = 1, True = 2, Copy = 3 };

  // Appends the code of the expression and gives its start; -1, and nothing appended, for any
  // other shape, or for a variable id outside 0..slots-1.
  int Compile(GTSExpression& expression, int slots);
  // The value of the code starting at start in a context of at least the slots compiled for;
  // for Copy, copied is set to the slot read. The same value, kind and bits, as the expression
  // visitor gives (which cannot fail on these shapes).
  Result Evaluate(int start, GTSInterpretationContext const& context,
                  UTVariant const*& copied) const;

private:
  // One node in prefix order: an operation, its operand (a slot, a constant's index, a number
  // of arguments, or a comparison's operator id) and the position after its arguments.
  struct Node {
    int operation;
    int operand;
    int next;
  };
  enum Operation { Slot, Constant, And, Or, Not, Compare };
  // The result of one node: a leaf's value, or a computed nil/false/true.
  struct Value {
    UTVariant const* leaf;
    Result computed;
  };
  bool CompileNode(GTSExpression& expression, int slots, bool leafOnly);
  Value Run(Node const*& node, GTSInterpretationContext const& context) const;

  std::vector<Node> m_Nodes;
  std::vector<UTVariant const*> m_Constants;
};
