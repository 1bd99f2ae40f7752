// PATHGENRecord: one entry of an operation cache of the sequence decision diagrams.
#pragma once

class PATHGENNode;

class PATHGENRecord {
public:
  PATHGENRecord();

  // The stored result when the operation and both operands are the stored ones, else null.
  PATHGENNode* RetrieveResult(int operation, PATHGENNode* a, PATHGENNode* b) const;
  // Stores the four and returns the result.
  PATHGENNode* StoreResult(int operation, PATHGENNode* a, PATHGENNode* b, PATHGENNode* result);
  // operation + 16 x (index of a) + 1024 x (index of b); a null operand counts 0.
  static int ComputeHashcode(int operation, PATHGENNode* a, PATHGENNode* b);

private:
  int _operation;
  PATHGENNode* _first;
  PATHGENNode* _second;
  PATHGENNode* _result;
};
