// VORTBDDCache: the direct-mapped operation cache of the BDD package: one record per slot, keyed
// by operation code, budget and operands, overwritten unconditionally.
#pragma once

struct VORTBDDNode;

// A record: code (0 for an empty record), budget, first and second operand, result. The budget is
// the exact weight budget of the weighted operations (0 for the others), so that two budgets
// never share a record. Records hold no reference on the nodes they name. Counted as
// "VORTBDDCache".
class VORTBDDCache {
public:
  // 131072 empty records by default.
  explicit VORTBDDCache(int capacity);
  ~VORTBDDCache();
  VORTBDDCache(const VORTBDDCache&) = delete;
  VORTBDDCache& operator=(const VORTBDDCache&) = delete;

  int GetCapacity() const { return _capacity; }
  // The recorded result of the key, or null.
  VORTBDDNode* LookUp(int code, double budget, VORTBDDNode* first, VORTBDDNode* second);
  // Writes the record into the slot of its key, replacing whatever it held.
  void Insert(int code, double budget, VORTBDDNode* first, VORTBDDNode* second, VORTBDDNode* result);
  // Empties every record.
  void Clear();
  // Replaces the records by a cleared array of the new capacity (at least 1).
  void Resize(int capacity);
  // Records whose code is not 0.
  int CountRecordedOperations();

private:
  struct Record {
    int code;
    double budget;
    VORTBDDNode* first;
    VORTBDDNode* second;
    VORTBDDNode* result;
  };
  Record* _Slot(int code, double budget, VORTBDDNode* first, VORTBDDNode* second);

  Record* _records;
  int _capacity;
};
