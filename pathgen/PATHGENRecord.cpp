// PATHGENRecord: an operation-cache entry.
#include "pathgen/PATHGENRecord.h"

#include "pathgen/PATHGENNode.h"

// Remembers one operation with its operands and result; storing another overwrites it.
PATHGENRecord::PATHGENRecord()
    : _operation(0), _first(nullptr), _second(nullptr), _result(nullptr) {}

PATHGENNode* PATHGENRecord::RetrieveResult(int operation, PATHGENNode* a, PATHGENNode* b) const {
  if (operation == _operation && a == _first && b == _second) return _result;
  return nullptr;
}

PATHGENNode* PATHGENRecord::StoreResult(int operation, PATHGENNode* a, PATHGENNode* b,
                                        PATHGENNode* result) {
  _operation = operation;
  _first = a;
  _second = b;
  _result = result;
  return result;
}

int PATHGENRecord::ComputeHashcode(int operation, PATHGENNode* a, PATHGENNode* b) {
  // Operation 2 on indices 3 and 1 gives 2 + 48 + 1024 = 1074. Different operands may share a
  // code, so RetrieveResult compares all three.
  return operation + 16 * (a ? a->GetIndex() : 0) + 1024 * (b ? b->GetIndex() : 0);
}
