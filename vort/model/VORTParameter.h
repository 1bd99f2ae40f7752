// VORTParameter: a named stochastic expression (kind 201) that other expressions refer to, with
// the value the calculator computes for it and its sensitivity statistics.
#pragma once

#include "vort/model/VORTPort.h"

class QUILManagedValue;
class QUILMeasure;

// The definition (the port's) is the expression, possibly absent. Counted as "VORTParameter".
class VORTParameter : public VORTPort {
public:
  VORTParameter(VORTContainer* parent, VORTPath* path);
  // Deletes the measure and releases the value; the definition is the block's to delete.
  ~VORTParameter() override;

  // Owned, reference counted, nil at creation.
  QUILManagedValue* GetValue() const { return _value; }
  // Owned, or null.
  QUILMeasure* GetMeasure() const { return _measure; }
  // Deletes the former measure.
  void SetMeasure(QUILMeasure* measure);

private:
  QUILManagedValue* _value;
  QUILMeasure* _measure;
};
