// VORTModelPrinter: the tables of the compute command: probabilities, parameter values,
// importance measures of events and groups, sensitivity statistics, curves and SIL tables.
#include "vort/model/VORTModelPrinter.h"

#include <cmath>
#include <cstdio>

#include "quil/extensions/QUILBinTable.h"
#include "quil/extensions/QUILCurve.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/extensions/QUILMeasure.h"
#include "quil/extensions/QUILQuantilizer.h"
#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILAVLTreeCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTCalculator.h"
#include "vort/assessment/VORTFailureIntensityCurve.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTParameter.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTInterpreter.h"

namespace {

// Indexed by ImportanceColumn, so the titles must stay in the order of that enum; the headers and
// the value rows both walk the same index.
const char* const kImportanceTitles[] = {"Pr",  "CPr1", "CPr0", "MIF", "CIF", "DIF",
                                         "RAW", "RRW",  "FVF",  "DIM", "BPF"};
// Indexed by the handle's method code less one: code 1 gives "Pr" and code 4 gives "PUB".
const char* const kMethodNames[] = {"Pr", "REA", "MCUB", "PUB"};

// Bands of the probability: each bound a hair above its power of ten, as the tables have always
// held them (they print as the powers themselves).
const double kProbabilityBands[5][2] = {
    {0.010000000000000002, 1.0},
    {0.0010000000000000002, 0.010000000000000002},
    {0.00010000000000000003, 0.0010000000000000002},
    {1.0000000000000004e-05, 0.00010000000000000003},
    {0.0, 1.0000000000000004e-05},
};

// Gives an empty text for a null declaration or a null name, so the callers can hand the result
// straight to PutVerbatim and a row keeps its first cell. The pointer returned may be the
// declaration's own text, so it must not be freed.
const char* NameOf(VORTDeclaration* declaration) {
  const char* name = declaration != nullptr ? declaration->GetName() : nullptr;
  return name != nullptr ? name : "";
}

// A quotient whose denominator is exactly 0 is 0, the engine's rule for every ratio it writes.
double Ratio(double numerator, double denominator) {
  // The comparison is exact: a tiny but non-zero denominator still divides. The case 0/0 therefore
  // gives 0 and not a NaN in the table.
  return denominator == 0.0 ? 0.0 : numerator / denominator;
}

// A list deleted (not its items) on every path, exceptions included.
class ScopedList {
public:
  ScopedList() : _list(new QUILList()) {}
  ~ScopedList() { delete _list; }
  // Copying is ruled out because two objects would delete the same list.
  ScopedList(const ScopedList&) = delete;
  ScopedList& operator=(const ScopedList&) = delete;
  // The pointer is lent: it is valid while this object lives, and the caller must not delete it.
  QUILList* Get() const { return _list; }

private:
  QUILList* _list;
};

}  // namespace

// Bit c stands for column c of ImportanceColumn: with PR (0) and MIF (3) selected, the result is 1
// + 8 = 9. The calculator receives the same selection that later decides which entries of its
// result are printed.
unsigned VORTModelPrinter::_ImportanceSelection() const {
  unsigned selection = 0;
  for (int c = 0; c < IMPORTANCE_COLUMNS; ++c)
    if (_importanceColumns[c]) selection |= 1u << c;
  return selection;
}

// The separator comes first, so this suits any cell but the first of a line. The caller starts the
// row itself with a name, a number or a time.
void VORTModelPrinter::_PrintCell(double value, QUILFileStream* stream) {
  PutVerbatim(_separator, stream);
  stream->Put(value);
}

// The flush after each line makes the finished rows of a table available while later rows are
// still being computed.
void VORTModelPrinter::_EndLine(QUILFileStream* stream) {
  stream->Put('\n');
  stream->Flush();
}

void VORTModelPrinter::PrintQuantificationHeader(VORTVariable* top, VORTHandle* handle,
                                                 QUILFileStream* stream) {
  PutVerbatim("variable", stream);
  PutVerbatim(_separator, stream);
  PutVerbatim(NameOf(top), stream);
  _EndLine(stream);
  PutVerbatim("source-handle", stream);
  PutVerbatim(_separator, stream);
  PutVerbatim(handle->GetName() != nullptr ? handle->GetName() : "", stream);
  _EndLine(stream);
  PutVerbatim("quantification-method", stream);
  PutVerbatim(_separator, stream);
  // The range test guards the index into the names: code 2 reads entry 1, "REA", while a code such
  // as 0 or 7 is written as the number itself.
  int method = handle->GetQuantificationMethod();
  if (method >= 1 && method <= 4)
    PutVerbatim(kMethodNames[method - 1], stream);
  else
    stream->Put(method);
  _EndLine(stream);
}

void VORTModelPrinter::PrintProbability(VORTVariable* top, VORTHandle* handle, double time,
                                        QUILFileStream* stream) {
  // Nothing is computed here: the probability is read as it stands in the top. A caller that needs
  // a current value must have it computed first, as the two importance tables do with
  // ComputeTopProbability.
  PrintQuantificationHeader(top, handle, stream);
  PutVerbatim("mission-time", stream);
  PutVerbatim(_separator, stream);
  PutVerbatim("Q", stream);
  _EndLine(stream);
  stream->Put(time);
  _PrintCell(top->GetProbability(), stream);
  _EndLine(stream);
}

void VORTModelPrinter::PrintProbabilitiesOfBasicEvents(VORTVariable* top, double time,
                                                       QUILFileStream* stream) {
  PutVerbatim("variable", stream);
  PutVerbatim(_separator, stream);
  PutVerbatim(NameOf(top), stream);
  _EndLine(stream);
  PutVerbatim("time", stream);
  _PrintCell(time, stream);
  _EndLine(stream);
  PutVerbatim("variable", stream);
  PutVerbatim(_separator, stream);
  PutVerbatim("Q", stream);
  _EndLine(stream);
  // The variables belong to the model; the scoped list frees just the container when the method
  // ends.
  ScopedList events;
  top->CollectPorts(VORTPort::IsNotBasicEvent, events.Get());
  VORTForEachItem(events.Get(), [&](void* item) {
    VORTVariable* event = static_cast<VORTVariable*>(item);
    PutVerbatim(NameOf(event), stream);
    _PrintCell(event->GetProbability(), stream);
    _EndLine(stream);
  });
}

void VORTModelPrinter::PrintValuesOfParameters(VORTVariable* top, double time,
                                               QUILFileStream* stream) {
  PutVerbatim("variable", stream);
  PutVerbatim(_separator, stream);
  PutVerbatim(NameOf(top), stream);
  _EndLine(stream);
  PutVerbatim("time", stream);
  _PrintCell(time, stream);
  _EndLine(stream);
  PutVerbatim("parameter", stream);
  PutVerbatim(_separator, stream);
  PutVerbatim("value", stream);
  _EndLine(stream);
  ScopedList parameters;
  top->CollectParameters(parameters.Get());
  // One text serves for every row, which is why it has to be emptied before each value; otherwise
  // a row would repeat the values of the rows above it.
  QUILString text(static_cast<size_t>(32), static_cast<size_t>(32));
  VORTForEachItem(parameters.Get(), [&](void* item) {
    VORTParameter* parameter = static_cast<VORTParameter*>(item);
    PutVerbatim(NameOf(parameter), stream);
    PutVerbatim(_separator, stream);
    // The value alone: AppendToString into an emptied text.
    text.Set();
    // A parameter without a value leaves the text empty, so its row still has a name, a separator
    // and an empty second cell.
    if (parameter->GetValue() != nullptr) parameter->GetValue()->AppendToString(&text);
    PutVerbatim(text.GetAscii(), stream);
    _EndLine(stream);
  });
}

void VORTModelPrinter::PrintImportanceHeader(VORTVariable* top, VORTHandle* handle,
                                             QUILFileStream* stream) {
  PrintQuantificationHeader(top, handle, stream);
  PutVerbatim("variable", stream);
  // The columns are filtered and ordered exactly as in _PrintImportanceRow. A change to one loop
  // has to be made in the other, or the values no longer stand under their titles.
  for (int c = 0; c < IMPORTANCE_COLUMNS; ++c) {
    if (!_importanceColumns[c]) continue;
    PutVerbatim(_separator, stream);
    PutVerbatim(kImportanceTitles[c], stream);
  }
  _EndLine(stream);
}

void VORTModelPrinter::_PrintImportanceRow(const char* name, const double* values,
                                           QUILFileStream* stream) {
  PutVerbatim(name, stream);
  // The values are placed by column number, not packed: with MIF and RAW selected, entries 3 and 6
  // are read. Entries of columns that are not selected are never read and may be uninitialized.
  for (int c = 0; c < IMPORTANCE_COLUMNS; ++c)
    if (_importanceColumns[c]) _PrintCell(values[c], stream);
  _EndLine(stream);
}

void VORTModelPrinter::PrintImportanceMeasures(VORTVariable* top, QUILList* events,
                                               VORTHandle* handle, double time,
                                               QUILFileStream* stream) {
  // This must come before PrintProbability, which reads the top's stored probability without
  // computing it.
  _interpreter->GetCalculator()->ComputeTopProbability(handle);
  PrintProbability(top, handle, time, stream);
  PrintImportanceHeader(top, handle, stream);
  // Without an event list the table ends after its title line; the probability and the headers
  // have already been written.
  if (events == nullptr) return;
  VORTForEachItem(events, [&](void* item) {
    PrintImportanceMeasuresOfEvent(static_cast<VORTVariable*>(item), handle, stream);
  });
}

void VORTModelPrinter::PrintImportanceMeasuresOfEvent(VORTVariable* event, VORTHandle* handle,
                                                      QUILFileStream* stream) {
  // The array starts uninitialized. The selection given to the calculator and the filter in the
  // row printer come from the same flags, so the entries printed are those that were asked for.
  double values[IMPORTANCE_COLUMNS];
  _interpreter->GetCalculator()->ComputeImportanceMeasures(handle, event, values,
                                                           _ImportanceSelection());
  _PrintImportanceRow(NameOf(event), values, stream);
}

void VORTModelPrinter::PrintGroupImportanceMeasures(VORTVariable* top, QUILList* group,
                                                    VORTHandle* handle, double time,
                                                    QUILFileStream* stream) {
  VORTCalculator* calculator = _interpreter->GetCalculator();
  calculator->ComputeTopProbability(handle);
  PrintProbability(top, handle, time, stream);
  PutVerbatim("variable", stream);
  PutVerbatim(_separator, stream);
  PutVerbatim("Q", stream);
  _EndLine(stream);
  // These rows give the probability of each member on its own; the importance measures below are
  // those of the group taken as a whole.
  VORTForEachItem(group, [&](void* item) {
    VORTVariable* member = static_cast<VORTVariable*>(item);
    PutVerbatim(NameOf(member), stream);
    _PrintCell(member->GetProbability(), stream);
    _EndLine(stream);
  });
  PrintImportanceHeader(top, handle, stream);
  double values[IMPORTANCE_COLUMNS];
  // The calculator gets the whole list at once and yields one set of values, hence the single row,
  // named "group" in place of an event.
  calculator->ComputeGroupImportanceMeasures(handle, group, values, _ImportanceSelection());
  _PrintImportanceRow("group", values, stream);
}

void VORTModelPrinter::PrintMeasureHeader(bool firstCell, QUILFileStream* stream) {
  static const char* const kTitles[] = {"mean", "standard-deviation", "confidence-range",
                                        "error-factor"};
  // The flag is cleared when a selected title has been written, not when a column is passed over.
  // With firstCell true and the mean left out, the line therefore starts with the next selected
  // title and no stray separator.
  bool first = firstCell;
  for (int c = 0; c < MEASURE_COLUMNS; ++c) {
    if (!_measureColumns[c]) continue;
    if (!first) PutVerbatim(_separator, stream);
    first = false;
    PutVerbatim(kTitles[c], stream);
    // The confidence range has two cells: its lower and upper ends.
    if (c == CONFIDENCE_RANGE) PutVerbatim(_separator, stream);
  }
  _EndLine(stream);
}

void VORTModelPrinter::PrintMeasure(unsigned* errors, bool firstCell, QUILMeasure* measure,
                                    QUILFileStream* stream) {
  // A null measure is treated like one without samples: count and sums are 0, and so are the mean,
  // the deviation and the half-width.
  const int n = measure != nullptr ? measure->GetNumberOfValues() : 0;
  const double s = measure != nullptr ? measure->GetSum() : 0.0;
  const double s2 = measure != nullptr ? measure->GetSumOfSquares() : 0.0;
  const double mean = n > 0 ? s / n : 0.0;
  // This is the sample deviation, with n - 1 as divisor, hence the demand for two values. For the
  // values 1, 2 and 3, s is 6 and s2 is 14, so (14 - 36 / 3) / 2 = 1 and the deviation is 1. The
  // absolute value keeps the square root defined when rounding makes a difference near 0 slightly
  // negative.
  const double sd = n > 1 ? std::sqrt(std::fabs((s2 - s * s / n) / (n - 1))) : 0.0;
  double h = 0.0;
  // The factor is read only for the columns that use it, so that a setting no table needs never
  // reports. Without samples the half-width is 0, not 0/0.
  if (_measureColumns[CONFIDENCE_RANGE] || _measureColumns[ERROR_FACTOR]) {
    // A counter of its own tells whether this very reading failed; the caller's counter may
    // already hold earlier errors, which must not turn a good factor into 0.
    unsigned local = 0;
    double factor = _interpreter->GetRealOption(&local, "confidence-factor");
    if (local != 0) {
      *errors += local;
      factor = 0.0;
    }
    // The half-width of the range around the mean: a factor of 2, a deviation of 3 and 9 samples
    // give 2 * 3 / 3 = 2, so a mean of 10 is written with the range 8 to 12.
    if (n > 0) h = factor * sd / std::sqrt(static_cast<double>(n));
  }
  bool first = firstCell;
  // Follows the separator rule of PrintMeasureHeader, so the cells agree when both get the same
  // firstCell. The line is left open for the caller to end.
  auto cell = [&](double value) {
    if (!first) PutVerbatim(_separator, stream);
    first = false;
    stream->Put(value);
  };
  if (_measureColumns[MEAN]) cell(mean);
  if (_measureColumns[STANDARD_DEVIATION]) cell(sd);
  if (_measureColumns[CONFIDENCE_RANGE]) {
    cell(mean - h);
    cell(mean + h);
  }
  // The cell holds the half-width h itself, the same amount that was taken from and added to the
  // mean for the range.
  if (_measureColumns[ERROR_FACTOR]) cell(h);
}

void VORTModelPrinter::PrintQuantiles(QUILMeasure* measure, QUILFileStream* stream) {
  QUILQuantilizer* quantilizer = measure->GetQuantilizer();
  if (quantilizer == nullptr) return;
  PutVerbatim("quantile", stream);
  PutVerbatim(_separator, stream);
  PutVerbatim("value", stream);
  _EndLine(stream);
  const int n = _numberOfQuantiles;
  // A count of 0 or less leaves the title line alone and also avoids creating a table of no
  // values.
  if (n <= 0) return;
  // The table still being filled is sorted like the full ones; a collapse into a spare table of
  // n values leaves the quantilizer's own tables as they were.
  int last = quantilizer->GetCurrentIndex();
  // The current index can lie past the last table, so the end of the range to collapse is limited
  // to the last index. The lookup below uses the unlimited index and allows for a null table.
  if (last > quantilizer->GetLastIndex()) last = quantilizer->GetLastIndex();
  QUILQuantileTable* current = quantilizer->GetTable(quantilizer->GetCurrentIndex());
  if (current != nullptr) current->Sort();
  QUILQuantileTable* table = new QUILQuantileTable(n);
  // Slot 0 is lent to the new table for the collapse of tables 1 to last. What was there is kept
  // and put back right afterwards, before the new table is deleted, so the quantilizer is not left
  // with a dangling pointer.
  QUILQuantileTable* spare = quantilizer->SetTable(0, table);
  quantilizer->Collapse(1, last);
  quantilizer->SetTable(0, spare);
  for (int j = 1; j <= n; ++j) {
    stream->Put(j);
    // The table is out of the quantilizer by now but still owned here. Rows are numbered from 1
    // and values from 0, so row 1 shows value 0.
    _PrintCell(table->GetValue(j - 1), stream);
    _EndLine(stream);
  }
  delete table;
}

void VORTModelPrinter::PrintBins(QUILMeasure* measure, QUILFileStream* stream) {
  QUILBinTable* bins = measure->GetBinTable();
  if (bins == nullptr) return;
  // Unlike the collapse of the quantiles, which works in a spare table, this changes the measure's
  // own bin table. It has to precede the loop, which reads as many bins as were asked for here.
  bins->Rebin(_numberOfBins);
  PutVerbatim("bin", stream);
  PutVerbatim(_separator, stream);
  PutVerbatim("value", stream);
  _EndLine(stream);
  for (int j = 1; j <= _numberOfBins; ++j) {
    stream->Put(j);
    _PrintCell(bins->GetValue(j - 1), stream);
    _EndLine(stream);
  }
}

void VORTModelPrinter::PrintSensitivity(unsigned* errors, VORTVariable* top, VORTHandle* handle,
                                        double time, QUILFileStream* stream) {
  PrintQuantificationHeader(top, handle, stream);
  PutVerbatim("mission-time", stream);
  _PrintCell(time, stream);
  _EndLine(stream);
  // The name, a separator, then the titles; the values line starts with the first value.
  PutVerbatim(NameOf(top), stream);
  PrintMeasureHeader(false, stream);
  QUILMeasure* measure = top->GetMeasure();
  // A null measure still gets its line of statistics, filled with zeros, so the titles above are
  // never left without values. The quantiles and bins need a real measure and come after the null
  // test.
  PrintMeasure(errors, true, measure, stream);
  _EndLine(stream);
  if (measure == nullptr) return;
  PrintQuantiles(measure, stream);
  PrintBins(measure, stream);
}

void VORTModelPrinter::PrintUnavailability(VORTVariable* top, VORTHandle* handle,
                                           QUILCurve* curve, QUILFileStream* stream) {
  // The test stands before any output, so a curve that is too short leaves no header either; it
  // also guarantees that the cursor has a first item below.
  if (curve->GetNumberOfPoints() < 2) return;
  const bool q = _curveColumns[Q];
  const bool qavg = _curveColumns[QAVG];
  PrintQuantificationHeader(top, handle, stream);
  PutVerbatim("time", stream);
  if (q) {
    PutVerbatim(_separator, stream);
    PutVerbatim("Q", stream);
  }
  if (qavg) {
    PutVerbatim(_separator, stream);
    PutVerbatim("Qavg", stream);
  }
  _EndLine(stream);
  QUILAVLTreeCursor cursor(curve->GetPoints());
  cursor.ResetOnFirstItem();
  QUILCurvePoint* first = static_cast<QUILCurvePoint*>(cursor.GetItem());
  stream->Put(first->GetX());
  if (q) _PrintCell(first->GetY(), stream);
  // No time has passed at the first point, so its average is taken as its own value, where the
  // formula used below would divide 0 by 0.
  if (qavg) _PrintCell(first->GetY(), stream);
  _EndLine(stream);
  // Qavg is the trapezoid integral of Q from the first point over the time since that point.
  double integral = 0.0;
  QUILCurvePoint* previous = first;
  for (cursor.Increment(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    QUILCurvePoint* point = static_cast<QUILCurvePoint*>(cursor.GetItem());
    // A point at the same time as the last one written is left out of both the table and the
    // integral. This also keeps a point at the starting time from making the divisor of the
    // average 0.
    if (point->GetX() == previous->GetX()) continue;
    // For the points (0, 0), (10, 0.2) and (20, 0.4) the integral is 1 and then 1 + 3 = 4, so Qavg
    // is 1 / 10 = 0.1 and then 4 / 20 = 0.2.
    integral += (point->GetY() + previous->GetY()) / 2 * (point->GetX() - previous->GetX());
    stream->Put(point->GetX());
    if (q) _PrintCell(point->GetY(), stream);
    if (qavg) _PrintCell(integral / (point->GetX() - first->GetX()), stream);
    _EndLine(stream);
    previous = point;
  }
}

void VORTModelPrinter::PrintFailureIntensity(VORTVariable* top, VORTHandle* handle,
                                             VORTFailureIntensityCurve* curve,
                                             QUILFileStream* stream) {
  static const char* const kTitles[] = {"CFI", "CFIavg", "F", "PFH"};
  // Translates the local column number, 0 to 3, into the CurveColumn whose flag is tested. The
  // titles, this table and the values of each row must keep one order.
  static const int kColumns[] = {CFI, CFIAVG, F, PFH};
  if (curve->GetNumberOfPoints() < 2) return;
  PrintQuantificationHeader(top, handle, stream);
  PutVerbatim("time", stream);
  for (int c = 0; c < 4; ++c) {
    if (!_curveColumns[kColumns[c]]) continue;
    PutVerbatim(_separator, stream);
    PutVerbatim(kTitles[c], stream);
  }
  _EndLine(stream);
  QUILAVLTreeCursor cursor(curve->GetPoints());
  cursor.ResetOnFirstItem();
  VORTFailureIntensityPoint* previous = static_cast<VORTFailureIntensityPoint*>(cursor.GetItem());
  stream->Put(previous->GetTime());
  for (int c = 0; c < 4; ++c) {
    if (!_curveColumns[kColumns[c]]) continue;
    PutVerbatim(_separator, stream);
    PutVerbatim("0.0", stream);
  }
  _EndLine(stream);
  // CFIavg and F integrate the conditional failure intensity by trapezoids from the first
  // point, whose CFI counts as 0.
  double integral = 0.0;
  double previousCFI = 0.0;
  for (cursor.Increment(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    VORTFailureIntensityPoint* point = static_cast<VORTFailureIntensityPoint*>(cursor.GetItem());
    if (point->GetTime() == previous->GetTime()) continue;
    const double q = point->GetProbability();
    const double w = point->GetFailureIntensity();
    // The intensity is divided by the probability of not having failed: w = 0.01 and q = 0.5 give
    // 0.02. A probability of exactly 1 would divide by 0, so the result is then set to 0.
    const double cfi = q == 1.0 ? 0.0 : w / (1.0 - q);
    integral += (cfi + previousCFI) / 2 * (point->GetTime() - previous->GetTime());
    // If the curve starts at time 0 and its next point is at time 10 with a CFI of 0.02, the
    // integral is 0.02 / 2 * 10 = 0.1; CFIavg is then 0.01 and F is 1 - exp(-0.1), about 0.095.
    // The PFH cell is the point's failure intensity, unchanged.
    const double values[4] = {cfi, Ratio(integral, point->GetTime()), 1.0 - std::exp(-integral), w};
    stream->Put(point->GetTime());
    for (int c = 0; c < 4; ++c)
      if (_curveColumns[kColumns[c]]) _PrintCell(values[c], stream);
    _EndLine(stream);
    previous = point;
    // The point and its CFI move on together; the next trapezoid needs both from the same row.
    previousCFI = cfi;
  }
}

void VORTModelPrinter::PrintSafetyIntegrityLevelHeader(QUILFileStream* stream) {
  static const char* const kTitles[] = {"SIL", "lower-bound", "upper-bound", "sojourn-time",
                                        "ratio"};
  for (int c = 0; c < 5; ++c) {
    if (c > 0) PutVerbatim(_separator, stream);
    PutVerbatim(kTitles[c], stream);
  }
  _EndLine(stream);
}

void VORTModelPrinter::PrintSafetyIntegrityLevels(VORTVariable* top, VORTHandle* handle,
                                                  QUILCurve* curve, QUILFileStream* stream) {
  double sojourn[5];
  double total = 0.0;
  for (int k = 0; k < 5; ++k) {
    // The bands adjoin one another from 0 to 1, highest first. The total is the sum over the bands
    // and not the length of the curve, so the ratios add up to 1, apart from rounding, whenever it
    // is not 0.
    sojourn[k] = curve->GetSojournTime(kProbabilityBands[k][0], kProbabilityBands[k][1]);
    total += sojourn[k];
  }
  double integral = 0.0;
  double span = 0.0;
  // With fewer than two points both sums stay 0 and Ratio writes the average as 0; the cursor is
  // not used on a curve that may have no first item.
  if (curve->GetNumberOfPoints() >= 2) {
    QUILAVLTreeCursor cursor(curve->GetPoints());
    cursor.ResetOnFirstItem();
    QUILCurvePoint* first = static_cast<QUILCurvePoint*>(cursor.GetItem());
    QUILCurvePoint* previous = first;
    for (cursor.Increment(); !cursor.IsAfterLastItem(); cursor.Increment()) {
      QUILCurvePoint* point = static_cast<QUILCurvePoint*>(cursor.GetItem());
      // Two points at the same time need no test here: their width of 0 adds nothing, and the
      // division takes place once, after the loop.
      integral += (point->GetY() + previous->GetY()) / 2 * (point->GetX() - previous->GetX());
      previous = point;
    }
    // After the loop, previous is the last point. The points (0, 0.001) and (100, 0.003) give an
    // integral of 0.2 over a span of 100, hence an average of 0.002.
    span = previous->GetX() - first->GetX();
  }
  PrintQuantificationHeader(top, handle, stream);
  PutVerbatim("Qavg", stream);
  _PrintCell(Ratio(integral, span), stream);
  _EndLine(stream);
  PrintSafetyIntegrityLevelHeader(stream);
  for (int k = 0; k < 5; ++k) {
    // The band's index serves as its number in the first cell: row 2 is the band from 0.0001 to
    // 0.001. If the curve spends 30 of a total of 120 there, the last cell is 0.25.
    stream->Put(k);
    _PrintCell(kProbabilityBands[k][0], stream);
    _PrintCell(kProbabilityBands[k][1], stream);
    _PrintCell(sojourn[k], stream);
    // A curve of fewer than two points spends no time anywhere: its ratios are 0, not 0/0.
    _PrintCell(Ratio(sojourn[k], total), stream);
    _EndLine(stream);
  }
}
