// Benchmark reference: a hand-written Monte-Carlo simulation of n independent repairable
// components (std::mt19937, binary heap of pending firings with lazy cancellation), the model
// of the generated simulator's benchmark; prints firings per second and the mean number of
// failed components at the mission time.
//   montec_hand_simulation [components] [histories] [mission-time] [seed]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <queue>
#include <random>
#include <vector>

int main(int argc, char** argv)
{
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int histories = argc > 2 ? std::atoi(argv[2]) : 100;
  const double t = argc > 3 ? std::atof(argv[3]) : 10000.0;
  const unsigned seed = argc > 4 ? static_cast<unsigned>(std::atoi(argv[4])) : 1;
  const double lambda = 1e-3, mu = 1e-1;
  std::mt19937 engine(seed);
  auto draw = [&engine](double rate) {
    return -(1.0 / rate) * std::log(1 - double(engine()) / double(engine.max()));
  };
  typedef std::pair<double, int> Firing; // date, component
  std::vector<bool> failed(static_cast<size_t>(n));
  unsigned long long firings = 0;
  double failedAtEnd = 0.0;
  const auto start = std::chrono::steady_clock::now();
  for (int h = 0; h < histories; ++h)
  {
    std::priority_queue<Firing, std::vector<Firing>, std::greater<Firing>> heap;
    for (int i = 0; i < n; ++i)
    {
      failed[static_cast<size_t>(i)] = false;
      heap.emplace(draw(lambda), i);
    }
    while (!heap.empty() && heap.top().first <= t)
    {
      const Firing f = heap.top();
      heap.pop();
      ++firings;
      const size_t i = static_cast<size_t>(f.second);
      failed[i] = !failed[i];
      heap.emplace(f.first + draw(failed[i] ? mu : lambda), f.second);
    }
    for (int i = 0; i < n; ++i)
      failedAtEnd += failed[static_cast<size_t>(i)] ? 1.0 : 0.0;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("firings %llu seconds %.3f firings-per-second %.0f mean-failed %.4f\n", firings,
              seconds, firings / seconds, failedAtEnd / histories);
  return 0;
}
