// Benchmark of the QUIL library extensions: a table of a million rows parsed into a managed
// matrix and searched, and a million samples through a measure. Run by hand; prints seconds.
#include <chrono>
#include <cstdio>
#include <random>

#include "quil/extensions/QUILBinTable.h"
#include "quil/extensions/QUILManagedMatrix.h"
#include "quil/extensions/QUILManagedParser.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/extensions/QUILMeasure.h"
#include "quil/extensions/QUILMersenneTwisterRandomizer.h"

namespace {

// Times four steps: parsing a generated table into a matrix, searching its first column, releasing
// it, and feeding random samples to a measure. main writes the table to a temporary file, and the
// matrix filled by the first step serves the next two. Time runs a step and prints its wall-clock
// seconds.
template <class Step> void Time(const char* name, Step step) {
  auto start = std::chrono::steady_clock::now();
  step();
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%-45s %8.3f s\n", name, elapsed.count());
}

}  // namespace

int main() {
  const int rows = 1000000;
  FILE* file = std::tmpfile();
  if (file == nullptr) return 1;
  // Column 0 rises from 0 to 999.999 in steps of 0.001, the ascending order a bisection needs. The
  // six significant digits of %g are just enough to keep these values distinct.
  for (int r = 0; r < rows; ++r) std::fprintf(file, "%g\t%g\n", r * 0.001, r / double(rows));
  std::rewind(file);
  // The matrix is on the heap so that its deletion can be timed as a step of its own.
  QUILManagedMatrix* matrix = new QUILManagedMatrix(1);
  Time("parse 1M rows of two reals", [&] {
    QUILManagedParser parser;
    unsigned errors = 0;
    parser.ParseFile(&errors, matrix, file);
  });
  std::fclose(file);
  Time("1M bisection searches of column 0", [&] {
    QUILManagedValue* key = new QUILManagedValue(QUILManagedValue::DOUBLE);
    long found = 0;
    for (int i = 0; i < rows; ++i) {
      // The key falls halfway between two rows: i = 2 looks for 0.0025, between 0.002 and 0.003.
      // The last key, 999.9995, lies above the whole column.
      key->Set(i * 0.001 + 0.0005);
      // The sum is printed as a checksum, so the search results are used and can be compared
      // between runs.
      found += matrix->SearchInColumn(0, matrix->GetNumberOfRows() - 1, 0, key);
    }
    QUILManagedObject::Release(key);
    std::printf("(checksum %ld)\n", found);
  });
  Time("release the matrix", [&] { delete matrix; });

  QUILMersenneTwisterRandomizer randomizer;
  QUILMeasure measure("bench");
  measure.SetNumberOfQuantiles(100);
  measure.SetBinTable(new QUILBinTable(400));
  Time("1M gamma samples into a measure", [&] {
    for (int i = 0; i < 1000000; ++i) measure.AddValue(randomizer.GetGammaDeviate(2.5));
  });
  return 0;
}
