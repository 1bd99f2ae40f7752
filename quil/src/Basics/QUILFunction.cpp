// QUILFunction: stock callbacks for the containers and values of the library.
#include "quil/src/Basics/QUILFunction.h"

#include <cstdint>
#include <cstdio>

void QUILFunction::DoNothing(void*) {}

void* QUILFunction::SelfAccess(void* item, void*) { return item; }

int QUILFunction::CompareAddress(void* a, void* b) {
  // Compared as integers: the two addresses need not lie in one object.
  auto x = reinterpret_cast<std::uintptr_t>(a);
  auto y = reinterpret_cast<std::uintptr_t>(b);
  if (x < y) return -1;
  return x > y ? 1 : 0;
}

int QUILFunction::Return0(void*, void*) { return 0; }

void QUILFunction::TraceMessage(const char* text) {
  FILE* file = std::fopen("Trace.txt", "a");
  if (file == nullptr) return;
  if (text != nullptr) std::fputs(text, file);
  std::fclose(file);
}

#if QUIL_ENGINE_BUILD
double QUILFunction::BinomialCoefficient(int k, int n) {
  if (k < 0 || k > n) return 0;
  if (k == 0 || k == n) return 1;
  if (k == 1 || k == n - 1) return n;
  // The addition rule row by row: the same sums as the recursive definition, without its
  // exponential number of calls. row[j] holds C(i, j) for the current row i.
  double* row = new double[static_cast<size_t>(k) + 1];
  row[0] = 1;
  for (int j = 1; j <= k; ++j) row[j] = 0;
  for (int i = 1; i <= n; ++i) {
    int top = i < k ? i : k;
    for (int j = top; j >= 1; --j) row[j] += row[j - 1];
  }
  double result = row[k];
  delete[] row;
  return result;
}
#endif
