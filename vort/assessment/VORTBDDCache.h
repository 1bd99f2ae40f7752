// VORTBDDCache: the direct-mapped operation cache of the BDD package: one record per slot, keyed
// by operation code, budget and operands, overwritten unconditionally; it grows with the node store.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

struct VORTBDDNode;

// A record: code (0 for an empty record), budget key, first and second operand, result, and the
// range of budgets [low, high) over which the result holds. The key is the budget rounded up
// (0 for the unweighted operations), so budgets that round up alike share a slot; a lookup hits
// only when its exact budget lies in the record's range, because a weighted result depends on
// the exact budget whenever a path weight falls between two budgets of one key. Records hold no
// reference on the nodes they name. A record fills half a memory-cache line; the range of a
// record that holds for less than every budget lies in a side array, which only the weighted
// operations touch (allocated at their first insert). Counted as "VORTBDDCache".
class VORTBDDCache {
public:
  // 131072 empty records by default; the capacity is also the least the cache shrinks back to.
  explicit VORTBDDCache(int capacity);
  ~VORTBDDCache();
  VORTBDDCache(const VORTBDDCache&) = delete;
  VORTBDDCache& operator=(const VORTBDDCache&) = delete;

  // Records in use now: at least the minimum, more once the node store has grown.
  int GetCapacity() const { return _capacity; }
  // The size last set (the "BDD-cache-size" setting).
  int GetMinimumCapacity() const { return _minimum; }
  // The recorded result of the key whose range holds the budget, or null; low and high (when
  // not null) receive the range.
  VORTBDDNode* LookUp(int code, double budget, VORTBDDNode* first, VORTBDDNode* second, double* low = nullptr,
                      double* high = nullptr);
  // Writes the record into the slot of its key, replacing whatever it held; the result holds
  // for every budget in [low, high) (by default, every budget).
  void Insert(int code, double budget, VORTBDDNode* first, VORTBDDNode* second, VORTBDDNode* result,
              double low = -HUGE_VAL, double high = HUGE_VAL);
  // Empties every record.
  void Clear();
  // Replaces the records by a cleared array of the new capacity (at least 1), which becomes the
  // minimum.
  void Resize(int capacity);
  // Follows the node store: with fewer records than an eighth of its slots, the records spread
  // over the next power of two at or above that eighth, so that a large diagram does not keep
  // recomputing what a small cache forgot. The first growth reserves room for an eighth of the
  // store's limit (`limit` slots), so that later ones stay in place: a record keeps its slot or
  // moves to one of the new part, which alone becomes resident (fresh memory is slow to touch,
  // and a new array for each growth was a tenth of a large diagram's page faults). Keeps the
  // records it has when memory is short.
  void Grow(int nodes, int limit);
  // Records whose code is not 0.
  int CountRecordedOperations();
  // Starts loading the slot of a key that a lookup will probe soon, so that its memory latency
  // overlaps other work; changes nothing.
  void Prefetch(int code, double budget, const VORTBDDNode* first, const VORTBDDNode* second) const {
    __builtin_prefetch(_Slot(code, _Key(budget), first, second));
  }

private:
  // 32 bytes: two to a memory-cache line in the large arrays, which start on a huge page.
  struct Record {
    int code;  // with kRanged when the range lies in the side array
    int budget;
    VORTBDDNode* first;
    VORTBDDNode* second;
    VORTBDDNode* result;
  };
  // The range in single precision, rounded inwards, so a record never claims a budget its
  // result does not hold for.
  struct Range {
    float low;
    float high;
  };
  static constexpr int kRanged = 1 << 30;
  // The budget rounded up, clamped to the int range (a NaN gives 0: its range never holds it).
  static int _Key(double budget) {
    if (budget == 0) return 0;
    double key = std::ceil(budget);
    if (!(key > INT_MIN)) return key < 0 ? INT_MIN : 0;
    if (key >= INT_MAX) return INT_MAX;
    return static_cast<int>(key);
  }
  // A cleared array of records (VORTBDDMemory); raises when memory is short.
  static Record* _NewRecords(int capacity);
  // Replaces the side array by a cleared one as large as the records' reserve; false when memory
  // is short.
  bool _NewRanges();
  // Spreads the records over `capacity` slots of the reserve (both counts powers of two).
  void _GrowInPlace(int capacity);
  Record* _Slot(int code, int key, const VORTBDDNode* first, const VORTBDDNode* second) const {
    static_assert(sizeof(Record) == 32, "a record is 32 bytes");
    // Node addresses are multiples of 32: shifted by 5 so that every slot can be reached, while
    // neighbouring operands keep neighbouring slots (fewer memory-cache misses than a full mix).
    uint64_t h = (reinterpret_cast<uint64_t>(first) >> 5) * 13 + (reinterpret_cast<uint64_t>(second) >> 5) * 17 +
                 static_cast<uint64_t>(static_cast<int64_t>(key)) * 7 +
                 static_cast<uint64_t>(static_cast<int64_t>(code));
    uint64_t capacity = static_cast<uint64_t>(_capacity);
    return &_records[(capacity & (capacity - 1)) == 0 ? h & (capacity - 1) : h % capacity];
  }

  Record* _records;
  // Null until a weighted operation records a range; then as many as the records' reserve.
  Range* _ranges;
  int _capacity;
  int _minimum;
  // Records the array holds room for: the capacity, or more after a growth; those beyond the
  // capacity are clear.
  int _reserve;
};
