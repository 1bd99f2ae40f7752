// VORTCalculator: sensitivity analysis, the Monte-Carlo sampling of the top probability of a
// handle (and of its parameters and basic events) under random draws of every deviate.
#include "vort/assessment/VORTCalculator.h"

#include "quil/extensions/QUILManagedValue.h"
#include "quil/extensions/QUILMeasure.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTParameter.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTVariable.h"

namespace {

// The measure of a parameter, created when absent, keeping only the count and the sums.
void ResetParameterMeasure(VORTParameter* p) {
  QUILMeasure* measure = p->GetMeasure();
  if (measure == nullptr) {
    measure = new QUILMeasure(p->GetPath() != nullptr ? p->GetPath()->GetText() : nullptr);
    p->SetMeasure(measure);
    measure->SetObject(p);
  }
  measure->Reset();
  measure->DeleteQuantilizer();
  measure->SetBinTable(nullptr);
}

}  // namespace

void VORTCalculator::ComputeSensitivity(VORTHandle* handle, double t, int tries, int quantiles, int bins,
                                        bool parameterSensitivity, bool basicEventSensitivity) {
  if (handle == nullptr) return;
  QUILList* parameters = handle->GetParameters();
  QUILList* events = handle->GetBasicEvents();
  if (parameterSensitivity)
    VORTForEachItem(parameters, [](void* item) { ResetParameterMeasure(static_cast<VORTParameter*>(item)); });
  if (basicEventSensitivity)
    VORTForEachItem(events, [](void* item) { static_cast<VORTVariable*>(item)->ResetMeasure(0, 0); });
  VORTVariable* top = handle->GetVariable();
  top->ResetMeasure(quantiles, bins);
  QUILMeasure* topMeasure = top->GetMeasure();
  // Each try redraws every deviate, then recomputes parameters, basic events and the diagram's
  // probability: the diagram itself stays as built.
  for (int i = 0; i < tries; i++) {
    VORTForEachItem(parameters, [this](void* item) { DrawDeviates(static_cast<VORTParameter*>(item)->GetDefinition()); });
    VORTForEachItem(events, [this](void* item) {
      DrawDeviates(static_cast<VORTVariable*>(item)->GetProbabilityExpression());
    });
    double p = ComputeProbability(handle, t);
    if (parameterSensitivity)
      VORTForEachItem(parameters, [](void* item) {
        VORTParameter* parameter = static_cast<VORTParameter*>(item);
        QUILManagedValue* value = parameter->GetValue();
        parameter->GetMeasure()->AddValue(value->IsNumber() ? value->ToDouble() : 0.0);
      });
    if (basicEventSensitivity)
      VORTForEachItem(events, [](void* item) {
        VORTVariable* e = static_cast<VORTVariable*>(item);
        e->GetMeasure()->AddValue(e->GetProbability());
      });
    topMeasure->AddValue(p);
  }
}
