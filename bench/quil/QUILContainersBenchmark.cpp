// Benchmark of the QUIL containers: a million items inserted, sorted and looked up in lists,
// AVL trees and arrays, in order, reversed and shuffled. Run by hand; prints seconds per step.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILArray.h"
#include "quil/src/Containers/QUILList.h"

namespace {

// Times lists, trees and arrays on the same million keys in three orders. The containers receive
// addresses of ints inside vectors owned by main, so the vectors must not be resized while a
// container is in use. main builds the keys, then for each order creates new containers and passes
// each operation to Time as a lambda. CompareInts serves sorting, tree order and lookup alike; it
// compares instead of subtracting, so it cannot overflow.
int CompareInts(void* a, void* b) {
  int x = *static_cast<int*>(a);
  int y = *static_cast<int*>(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

// The step is a template parameter, so the lambda is called directly, without a std::function in
// between. The name is printed before returning, which lets main reuse one label buffer.
template <class Step> void Time(const char* name, Step step) {
  auto start = std::chrono::steady_clock::now();
  step();
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%-40s %8.3f s\n", name, elapsed.count());
}

}  // namespace

int main() {
  // The memory manager is started before the first container exists. The containers live inside
  // the loop body, so they are destroyed before Stop is reached.
  QUILMemoryManager::Start();
  const int count = 1000000;
  std::vector<int> ordered(count), reversed(count), shuffled(count);
  // Keys are distinct within each vector: ordered holds 0 to 999999, reversed 1000000 down to 1.
  // The fixed seed 42 makes the shuffle repeat from run to run.
  for (int i = 0; i < count; ++i) {
    ordered[i] = i;
    reversed[i] = count - i;
    shuffled[i] = i;
  }
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(42));
  struct Input {
    const char* name;
    std::vector<int>* keys;
  } inputs[] = {{"ordered", &ordered}, {"reversed", &reversed}, {"shuffled", &shuffled}};
  char label[80];
  for (const Input& input : inputs) {
    std::vector<int>& keys = *input.keys;
    QUILList list;
    std::snprintf(label, sizeof label, "list insert 1M %s", input.name);
    Time(label, [&] {
      for (int& key : keys)
        list.InsertItemLast(&key);
    });
    std::snprintf(label, sizeof label, "list QuickSort 1M %s", input.name);
    Time(label, [&] { list.QuickSort(CompareInts); });

    QUILAVLTree tree(CompareInts);
    std::snprintf(label, sizeof label, "tree insert 1M %s", input.name);
    Time(label, [&] {
      for (int& key : keys)
        tree.InsertItem(&key);
    });
    std::snprintf(label, sizeof label, "tree lookup 1M %s", input.name);
    // Counts the hits. Since the looked-up keys are those just inserted, it should end equal to
    // count, which is checked after the last step.
    long found = 0;
    Time(label, [&] {
      for (int& key : keys)
        found += tree.LookForItem(CompareInts, &key) != nullptr;
    });
    std::snprintf(label, sizeof label, "tree remove first 1M %s", input.name);
    Time(label, [&] {
      // Empties the tree one item at a time until the call reports that nothing was removed. The
      // lookups must therefore come before this step.
      while (tree.RemoveFirstItem())
        ;
    });

    QUILArray array;
    std::snprintf(label, sizeof label, "array insert 1M %s", input.name);
    Time(label, [&] {
      for (int& key : keys)
        array.InsertItem(&key);
    });
    std::snprintf(label, sizeof label, "array sort 1M %s", input.name);
    Time(label, [&] { array.Sort(CompareInts); });
    if (found != count)
      std::printf("lookup missed %ld items\n", count - found);
  }
  QUILMemoryManager::Stop();
  return 0;
}
