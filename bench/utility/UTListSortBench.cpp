// Times UTList::QuickSort on a million items (random, sorted, reversed, few distinct keys) and a
// full-length search, printing one line per run.
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

#include "utility/UTList.h"
#include "utility/UTListCell.h"

namespace {

const int kItems = 1000000;

int CompareInts(void* a, void* b) {
  int x = *static_cast<int*>(a);
  int y = *static_cast<int*>(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

bool IsSorted(UTList& list) {
  UTListCell* cell = list.GetNthCell(1);
  for (; cell != nullptr && cell->GetNextCell() != nullptr; cell = cell->GetNextCell()) {
    if (CompareInts(cell->GetItem(), cell->GetNextCell()->GetItem()) > 0) {
      return false;
    }
  }
  return true;
}

double Seconds(std::clock_t start) {
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

void Run(char const* name, std::vector<int>& values) {
  UTList list;
  for (int& value : values) {
    list.InsertItemLast(&value);
  }
  std::clock_t start = std::clock();
  list.QuickSort(CompareInts);
  double sortTime = Seconds(start);
  int missing = -1;
  start = std::clock();
  void* found = list.SearchItem(CompareInts, &missing);
  double searchTime = Seconds(start);
  std::printf("%-10s %d items: sort %.3f s, full search %.3f s, %s%s\n", name, kItems, sortTime,
              searchTime, IsSorted(list) ? "sorted" : "NOT SORTED",
              found == nullptr ? "" : ", unexpected match");
}

}  // namespace

// Ordered inputs run first: freeing a randomly relinked list scatters the cells that later
// lists reuse, which would charge cache misses to the ordered runs.
int main() {
  std::vector<int> values(kItems);
  for (int i = 0; i < kItems; ++i) {
    values[i] = i;
  }
  Run("sorted", values);
  for (int i = 0; i < kItems; ++i) {
    values[i] = kItems - i;
  }
  Run("reversed", values);
  std::mt19937 random(12345);
  for (int& value : values) {
    value = static_cast<int>(random() % 4u);
  }
  Run("4 keys", values);
  for (int& value : values) {
    value = static_cast<int>(random() % 1000000000u);
  }
  Run("random", values);
  return 0;
}
