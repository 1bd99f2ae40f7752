// VORTCalculator: importance measures of the basic events of a handle, and of groups of them,
// from the conditional probabilities of its top.
#include "vort/assessment/VORTCalculator.h"

#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTBDDHandle.h"
#include "vort/assessment/VORTBDTHandle.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTVariable.h"

namespace {

const char* const TITLES[VORTCalculator::NUMBER_OF_IMPORTANCE_MEASURES] = {
    "Pr", "CPr1", "CPr0", "MIF", "CIF", "DIF", "RAW", "RRW", "FVF", "DIM", "BPF"};

bool InUnitRange(double p) { return p >= 0.0 && p <= 1.0; }

// The engine's rule for every importance quotient: an exactly zero denominator gives 0.0.
double Quotient(double numerator, double denominator) {
  return denominator == 0.0 ? 0.0 : numerator / denominator;
}

bool Selected(unsigned selection, int measure) { return (selection & (1u << measure)) != 0; }

// MIF cached on the event while not negative (the conditional probabilities are cached by the
// handle).
double MarginalImportance(VORTHandle* handle, VORTVariable* e) {
  double m = e->GetMarginalImportance();
  if (m >= 0.0) return m;
  m = handle->GetConditionalProbability(e, true) - handle->GetConditionalProbability(e, false);
  e->SetMarginalImportance(m);
  return m;
}

// The columns that need only q, Pr1, Pr0, P and the totals, shared by events and groups.
void FillMeasures(double q, double pr1, double pr0, double p, double sumOfMIF, double* measures,
                  unsigned selection) {
  double mif = pr1 - pr0;
  double values[VORTCalculator::BPF] = {
      q, pr1, pr0, mif, Quotient(mif * q, p), Quotient(q * pr1, p), Quotient(pr1, p),
      Quotient(p, pr0),
      // Fussell-Vesely as the diagnostic factor: the same formula.
      Quotient(q * pr1, p), Quotient(mif, sumOfMIF)};
  for (int m = 0; m < VORTCalculator::BPF; m++) measures[m] = Selected(selection, m) ? values[m] : 0.0;
}

}  // namespace

const char* VORTCalculator::GetImportanceMeasureTitle(int measure) {
  return measure >= 0 && measure < NUMBER_OF_IMPORTANCE_MEASURES ? TITLES[measure] : nullptr;
}

double VORTCalculator::ComputeTopProbability(VORTHandle* handle) {
  if (handle == nullptr) return -1.0;
  VORTVariable* top = handle->GetVariable();
  double p = top->GetProbability();
  if (InUnitRange(p)) return p;
  if (handle->GetBDTHandle() != nullptr)
    p = handle->GetBDTHandle()->ComputeProbability(handle->GetQuantificationMethod());
  else if (handle->GetBDDHandle() != nullptr)
    p = handle->GetBDDHandle()->ComputeProbability(handle->GetQuantificationMethod());
  else
    return p;
  top->SetProbability(p);
  return p;
}

void VORTCalculator::ComputeImportanceMeasures(VORTHandle* handle, VORTVariable* event,
                                               double* measures, unsigned selection) {
  for (int m = 0; m < NUMBER_OF_IMPORTANCE_MEASURES; m++) measures[m] = 0.0;
  if (handle == nullptr || event == nullptr) return;
  double p = ComputeTopProbability(handle);
  double pr1 = handle->GetConditionalProbability(event, true);
  double pr0 = handle->GetConditionalProbability(event, false);
  double mif = MarginalImportance(handle, event);
  // The totals run over every basic event once, then stay cached on the top for the time point.
  double sum = Selected(selection, DIM) ? handle->GetTotalMarginalImportance() : 0.0;
  FillMeasures(event->GetProbability(), pr1, pr0, p, sum, measures, selection);
  if (Selected(selection, BPF))
    measures[BPF] = Quotient(mif * event->GetFailureIntensity(), handle->GetFailureIntensity());
}

void VORTCalculator::ComputeGroupImportanceMeasures(VORTHandle* handle, QUILList* group,
                                                    double* measures, unsigned selection) {
  for (int m = 0; m < NUMBER_OF_IMPORTANCE_MEASURES; m++) measures[m] = 0.0;
  if (handle == nullptr || group == nullptr) return;
  double p = ComputeTopProbability(handle);
  double q = ComputeProbabilityOfGroup(handle, group);
  double pr1 = handle->GetGroupConditionalProbability(group, true);
  double pr0 = handle->GetGroupConditionalProbability(group, false);
  double sum = Selected(selection, DIM) ? handle->GetTotalMarginalImportance() : 0.0;
  FillMeasures(q, pr1, pr0, p, sum, measures, selection);
  if (Selected(selection, BPF)) {
    double contribution = 0.0;
    VORTForEachItem(group, [&](void* item) {
      VORTVariable* e = static_cast<VORTVariable*>(item);
      contribution += MarginalImportance(handle, e) * e->GetFailureIntensity();
    });
    measures[BPF] = Quotient(contribution, handle->GetFailureIntensity());
  }
}
