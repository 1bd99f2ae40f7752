// Benchmark of the BDD package: And/Or node creation rate on generated diagrams and the time of
// a garbage collection, at one size and at ten times that size.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDDPage.h"
#include "vort/assessment/VORTBDDUniqueTable.h"

namespace {

// Processor time, so that the figures suffer less from other loads of the machine.
double Seconds(std::clock_t start) { return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }

long ActiveNodes(VORTBDDManager* m) {
  long n = 0;
  for (VORTBDDPage* p = m->GetUniqueTable()->GetFirstPage(); p != nullptr; p = p->GetNextPage())
    n += p->CountActiveNodes();
  return n;
}

struct Figures {
  long nodes;
  double buildSeconds;
  double collectSeconds;
};

// The disjunction of `blocks` blocks over their own variables; block b is
// (x1 and y1) or ... or (xn and yn) with every x before every y, whose diagram doubles with
// each pair. Blocks are joined from the last one, so that each join rebuilds one block.
Figures Run(int blocks, int pairs) {
  VORTBDDManager m;
  m.SetTableSize(1 << 28);
  // The cache capacity ("BDD-cache-size") may be set through VORT_BENCH_CACHE.
  const char* cache = std::getenv("VORT_BENCH_CACHE");
  if (cache != nullptr && std::atoi(cache) > 0) m.SetCacheSize(std::atoi(cache));
  std::clock_t start = std::clock();
  VORTBDDNode* all = m.GetZero();
  for (int b = blocks - 1; b >= 0; b--) {
    int base = b * 2 * pairs;
    VORTBDDNode* block = m.GetZero();
    for (int i = 1; i <= pairs; i++) {
      VORTBDDNode* x = m.MakeVariable(base + i);
      VORTBDDNode* y = m.MakeVariable(base + pairs + i);
      VORTBDDNode* xy = m.And(x, y);
      VORTBDDNode* next = m.Or(block, xy);
      for (VORTBDDNode* n : {x, y, xy, block}) VORTBDDManager::Release(n);
      block = next;
    }
    VORTBDDNode* next = m.Or(block, all);
    VORTBDDManager::Release(block);
    VORTBDDManager::Release(all);
    all = next;
  }
  Figures f;
  f.buildSeconds = Seconds(start);
  f.nodes = ActiveNodes(&m);
  VORTBDDManager::Release(all);
  start = std::clock();
  m.GetUniqueTable()->CollectGarbage();
  f.collectSeconds = Seconds(start);
  return f;
}

}  // namespace

// vort_bdd_bench [BLOCKS [PAIRS]]: BLOCKS blocks (default 3) of PAIRS pairs (default 16), then
// ten times as many blocks.
int main(int argc, char** argv) {
  int blocks = argc > 1 ? std::atoi(argv[1]) : 3;
  int pairs = argc > 2 ? std::atoi(argv[2]) : 16;
  QUILMemoryManager::Start();
  Figures small = Run(blocks, pairs);
  Figures large = Run(10 * blocks, pairs);
  std::printf("size 1x: %ld nodes, And/Or %.3f s (%.2f million nodes/s), collection %.3f s\n", small.nodes,
              small.buildSeconds, small.nodes / small.buildSeconds / 1e6, small.collectSeconds);
  std::printf("size 10x: %ld nodes, And/Or %.3f s (%.2f million nodes/s), collection %.3f s\n", large.nodes,
              large.buildSeconds, large.nodes / large.buildSeconds / 1e6, large.collectSeconds);
  std::printf("time ratio 10x/1x: And/Or %.2f, collection %.2f (size ratio %.2f)\n",
              large.buildSeconds / small.buildSeconds, large.collectSeconds / small.collectSeconds,
              static_cast<double>(large.nodes) / small.nodes);
  QUILMemoryManager::Stop();
  return 0;
}
