// Times UTAVLTree insertions and lookups of a million and of ten million items, in random and
// in ascending order; ten times the items should cost at most about twelve times the time.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "utility/UTAVLTree.h"

namespace {

// Items are the keys themselves, stored as pointer values.
int CompareKeys(void* a, void* b) {
  std::uintptr_t x = reinterpret_cast<std::uintptr_t>(a);
  std::uintptr_t y = reinterpret_cast<std::uintptr_t>(b);
  return (x > y) - (x < y);
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Returns the seconds spent on n insertions followed by n lookups, both in random order or both
// in ascending order.
double Run(int n, bool shuffled) {
  std::vector<std::uintptr_t> keys(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) keys[static_cast<size_t>(i)] = static_cast<std::uintptr_t>(i) + 1;
  std::mt19937_64 random(12345);
  if (shuffled) std::shuffle(keys.begin(), keys.end(), random);

  UTAVLTree tree(CompareKeys);
  auto start = std::chrono::steady_clock::now();
  for (std::uintptr_t key : keys) tree.InsertItem(reinterpret_cast<void*>(key));
  double insertion = Seconds(start);
  if (shuffled) std::shuffle(keys.begin(), keys.end(), random);
  start = std::chrono::steady_clock::now();
  long found = 0;
  for (std::uintptr_t key : keys) {
    if (tree.LookForItem(CompareKeys, reinterpret_cast<void*>(key))) ++found;
  }
  double lookup = Seconds(start);
  std::printf("%9d items, %s: insert %.3f s, lookup %.3f s, total %.3f s (%ld found)\n", n,
              shuffled ? "random order" : "ascending order", insertion, lookup, insertion + lookup,
              found);
  return insertion + lookup;
}

}  // namespace

int main() {
  for (bool shuffled : {false, true}) {
    double small = Run(1000000, shuffled);
    double large = Run(10000000, shuffled);
    std::printf("ratio ten million / one million: %.2f\n", large / small);
  }
  return 0;
}
