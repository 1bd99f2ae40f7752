// VORTInterpreter: the compute sub-commands that describe a handle's diagram rather than a
// probability: size, number of products, size of the sum of products, lowest and highest
// order, products by order and numbers of occurrences of the variables.
#include "vort/script/VORTInterpreter.h"

#include <cstdint>
#include <cstdio>

#include "quil/extensions/QUILManagedMatrix.h"
#include "quil/extensions/QUILManagedPrinter.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILFileStream.h"
#include "vort/assessment/VORTBDDHandle.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDTHandle.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTComputeRun.h"

namespace {

// A matrix released on every path; every value it holds goes with it.
class ScopedMatrix {
public:
  // The new matrix starts with one reference, which this object owns and the destructor gives
  // back.
  explicit ScopedMatrix(int rows) : _matrix(new QUILManagedMatrix(rows)) {}
  ~ScopedMatrix() { QUILManagedObject::Release(_matrix); }
  // Copying is ruled out because two objects would release the same reference.
  ScopedMatrix(const ScopedMatrix&) = delete;
  ScopedMatrix& operator=(const ScopedMatrix&) = delete;
  QUILManagedMatrix* Get() const { return _matrix; }
  // An integer cell: the matrix takes its own reference, this one is released at once.
  void SetInteger(int row, int column, int n) {
    // The value is created with a reference of its own. It has to be released whether SetItem
    // succeeds or throws, hence the release on both paths.
    QUILManagedValue* value = new QUILManagedValue(QUILManagedValue::INT);
    value->Set(n);
    try {
      _matrix->SetItem(row, column, value);
    } catch (...) {
      QUILManagedObject::Release(value);
      throw;
    }
    QUILManagedObject::Release(value);
  }

private:
  QUILManagedMatrix* _matrix;
};

// Replaces a null name with an empty text, so that the cells and the loops over characters below
// can rely on a valid string.
const char* NameOr(const char* name) { return name != nullptr ? name : ""; }

// The rows "variable" and "source-handle" that open every table of this file.
void SetHeaderRows(ScopedMatrix* matrix, VORTHandle* handle) {
  // Rows 0 and 1 are taken by this header, so the callers start their own rows at 2 and a matrix
  // needs at least that many rows more than its contents.
  matrix->Get()->SetItem(0, 0, "variable");
  matrix->Get()->SetItem(0, 1, NameOr(handle->GetVariable()->GetName()));
  matrix->Get()->SetItem(1, 0, "source-handle");
  matrix->Get()->SetItem(1, 1, NameOr(handle->GetName()));
}

// These values select the case in SetMeasureRow; they are not printed. The word shown in the table
// is passed separately.
enum Measure { SIZE, NUMBER_OF_PRODUCTS, SIZE_OF_SUM_OF_PRODUCTS, LOWEST_ORDER, HIGHEST_ORDER };

// The value of one single-value measure, as an integer or a real cell of row 2.
void SetMeasureRow(ScopedMatrix* matrix, VORTHandle* handle, int measure, const char* word) {
  // A handle's BDT is tried first and its BDD, which also serves for a ZBDD, second. Where neither
  // exists, the computed sizes stay 0 and the orders stay -1.
  matrix->Get()->SetItem(2, 0, word);
  VORTBDTHandle* bdt = handle->GetBDTHandle();
  VORTBDDHandle* bdd = handle->GetBDDHandle();
  VORTBDDNode* root = bdd != nullptr ? bdd->GetRoot() : nullptr;
  switch (measure) {
  case SIZE: {
    int size = 0;
    if (bdt != nullptr) size = bdt->GetManager()->ComputeSize(bdt->GetRoot());
    else if (bdd != nullptr) size = bdd->ComputeSize();
    matrix->SetInteger(2, 1, size);
    break;
  }
  case NUMBER_OF_PRODUCTS: matrix->Get()->SetItem(2, 1, handle->GetNumberOfProducts()); break;
  case SIZE_OF_SUM_OF_PRODUCTS: {
    double size = 0.0;
    if (bdt != nullptr) size = bdt->GetManager()->ComputeSizeOfSumOfProducts(bdt->GetRoot(), 0);
    else if (root != nullptr) size = bdd->GetManager()->ComputeSizeOfSumOfProducts(root, 0);
    matrix->Get()->SetItem(2, 1, size);
    break;
  }
  case LOWEST_ORDER:
  case HIGHEST_ORDER: {
    // The -1 marks the absence of a diagram to walk, and cannot be confused with 0, the order of
    // the empty product.
    int order = -1;
    if (bdt != nullptr) {
      order = measure == LOWEST_ORDER ? bdt->GetManager()->ComputeLowestOrder(bdt->GetRoot())
                                      : bdt->GetManager()->ComputeHighestOrder(bdt->GetRoot());
    } else if (root != nullptr) {
      // The marks of the nodes are reset to -1 before the walk for the order, so that values left
      // by an earlier walk over the same nodes are not taken for results. The BDT branch has no
      // such step.
      bdd->GetManager()->SetMarks(root, -1);
      order = measure == LOWEST_ORDER ? bdd->GetManager()->ComputeLowestOrder(root)
                                      : bdd->GetManager()->ComputeHighestOrder(root);
    }
    matrix->SetInteger(2, 1, order);
    break;
  }
  default: break;
  }
}

// Steps of the single-value sub-commands: 2 arguments, the variable, its handle among the
// accepted types, the result stream, then the three-row table.
void ComputeDiagramMeasure(VORTInterpreter* interpreter, unsigned* errors,
                           VORTScriptCommand* command, int measure, const char* word,
                           int (*predicate)(void*, void*)) {
  // The checks stop at the first failure and the stream is opened last, so a wrong argument or
  // handle leaves no result file opened by this command.
  VORTComputeRun run(interpreter, errors, command);
  if (!run.CheckNumberOfArguments(2) || !run.FindVariable() || !run.FindHandle(predicate) ||
      !run.OpenStream())
    return;
  // Two header rows and one row for the measure.
  ScopedMatrix matrix(3);
  SetHeaderRows(&matrix, run.GetHandle());
  SetMeasureRow(&matrix, run.GetHandle(), measure, word);
  interpreter->GetManagedPrinter()->PrintMatrix(matrix.Get(), run.GetStream());
}

}  // namespace

void VORTInterpreter::ExecuteComputeSizeOfDiagram(unsigned* errors, VORTScriptCommand* command) {
  ComputeDiagramMeasure(this, errors, command, SIZE, "size-of-diagram", VORTHandle::IsNotDiagram);
}

void VORTInterpreter::ExecuteComputeNumberOfProducts(unsigned* errors,
                                                     VORTScriptCommand* command) {
  ComputeDiagramMeasure(this, errors, command, NUMBER_OF_PRODUCTS, "number-of-products",
                        VORTHandle::IsNotDiagram);
}

void VORTInterpreter::ExecuteComputeSizeOfSumOfProducts(unsigned* errors,
                                                        VORTScriptCommand* command) {
  ComputeDiagramMeasure(this, errors, command, SIZE_OF_SUM_OF_PRODUCTS, "size-of-sum-of-products",
                         VORTHandle::IsNotDiagram);
}

// The filter is narrower than for the size: a handle must be a BDT or a ZBDD, the two forms whose
// paths are products. In a plain BDD a path also passes through negated variables, so its length
// is not an order.
void VORTInterpreter::ExecuteComputeLowestOrder(unsigned* errors, VORTScriptCommand* command) {
  ComputeDiagramMeasure(this, errors, command, LOWEST_ORDER, "lowest-order",
                         VORTHandle::IsNotBDTOrZBDD);
}

void VORTInterpreter::ExecuteComputeHighestOrder(unsigned* errors, VORTScriptCommand* command) {
  ComputeDiagramMeasure(this, errors, command, HIGHEST_ORDER, "highest-order",
                         VORTHandle::IsNotBDTOrZBDD);
}

// The handle fills an array of counts indexed by order, together with the highest order and the
// total. The table then gets one row per order from 1 up, including orders with a count of 0, and
// a last row for the total.
void VORTInterpreter::ExecuteComputeOrders(unsigned* errors, VORTScriptCommand* command) {
  VORTComputeRun run(this, errors, command);
  if (!run.CheckNumberOfArguments(2) || !run.FindVariable() ||
      !run.FindHandle(VORTHandle::IsNotBDTOrZBDD) || !run.OpenStream())
    return;
  // The array is allocated by ComputeOrders and deleted here, on both paths. It stays null when
  // there is nothing to count.
  int* counts = nullptr;
  int highest = -1;
  double total = 0.0;
  run.GetHandle()->ComputeOrders(&counts, &highest, &total);
  try {
    // Three rows come before the orders and one after. A highest order of 3 gives 7 rows: orders 1
    // to 3 in rows 3 to 5 and the total in row 6. With a highest order of 0 or -1 the 4 rows are
    // the header and the total, which then stands in row 3.
    ScopedMatrix matrix(highest > 0 ? highest + 4 : 4);
    SetHeaderRows(&matrix, run.GetHandle());
    matrix.Get()->SetItem(2, 0, "order");
    matrix.Get()->SetItem(2, 1, "#MCS");
    // The empty product (order 0) counts in the total only.
    int row = 3;
    // The row advances together with the order, so that after the loop it points at the place of
    // the total, even if the loop did not run.
    for (int k = 1; counts != nullptr && k <= highest; ++k, ++row) {
      matrix.SetInteger(row, 0, k);
      matrix.SetInteger(row, 1, counts[k]);
    }
    matrix.Get()->SetItem(row, 0, "total");
    matrix.Get()->SetItem(row, 1, total);
    _managedPrinter->PrintMatrix(matrix.Get(), run.GetStream());
  } catch (...) {
    delete[] counts;
    throw;
  }
  delete[] counts;
}

// The result is written directly to the stream as text, one line per variable, and not through a
// matrix as in the other tables. Both arrays come from the handle and are deleted here.
void VORTInterpreter::ExecuteComputeNumbersOfOccurrences(unsigned* errors,
                                                         VORTScriptCommand* command) {
  VORTComputeRun run(this, errors, command);
  if (!run.CheckNumberOfArguments(2) || !run.FindVariable() ||
      !run.FindHandle(VORTHandle::IsNotBDTOrZBDD) || !run.OpenStream())
    return;
  VORTVariable** variables = nullptr;
  int64_t* counters = nullptr;
  int n = 0;
  run.GetHandle()->ComputeNumbersOfOccurrences(&variables, &counters, &n);
  QUILFileStream* stream = run.GetStream();
  auto line = [stream](const char* name, long long value) {
    // Names are written as they stand: Put(const char*) would read backslash pairs as escapes.
    for (const char* c = name; *c != '\0'; ++c) stream->Put(*c);
    // The longest 64-bit number has 20 characters with its sign. With the tab, the line end and
    // the closing zero this makes 23, so 32 is enough.
    char text[32];
    std::snprintf(text, sizeof text, "\t%lld\n", value);
    for (const char* c = text; *c != '\0'; ++c) stream->Put(*c);
    stream->Flush();
  };
  long long occurrences = 0;
  long long used = 0;
  try {
    for (const char* c = "Variables\t#Occurrences\n"; *c != '\0'; ++c) stream->Put(*c);
    stream->Flush();
    // The arrays are used from index 1 to n inclusive; index 0 is not read. An index without a
    // variable is skipped, as there is no name to print.
    for (int i = 1; variables != nullptr && i <= n; ++i) {
      if (variables[i] == nullptr) continue;
      const long long count = counters != nullptr ? counters[i] : 0;
      line(NameOr(variables[i]->GetName()), count);
      occurrences += count;
      // Variables with a count of 0 get a line but are left out of this number. Counts of 3, 0 and
      // 2 give three lines, then 5 occurrences and 2 variables.
      if (count != 0) ++used;
    }
    line("#Occurrences", occurrences);
    line("#Variables", used);
  } catch (...) {
    delete[] variables;
    delete[] counters;
    throw;
  }
  delete[] variables;
  delete[] counters;
}
