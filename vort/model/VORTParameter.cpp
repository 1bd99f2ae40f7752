// VORTParameter: named stochastic expressions with their computed value.
#include "vort/model/VORTParameter.h"

#include "quil/extensions/QUILManagedValue.h"
#include "quil/extensions/QUILMeasure.h"
#include "quil/src/Basics/QUILMemoryManager.h"

// Holds a parameter's computed value and its optional measure, and gives both up in the
// destructor.
VORTParameter::VORTParameter(VORTContainer* parent, VORTPath* path)
    : VORTPort(parent, VORT_PARAMETER, path), _value(new QUILManagedValue(QUILManagedValue::NIL)), _measure(nullptr) {
  QUILMemoryManager::TraceNew(this, "VORTParameter");
}

VORTParameter::~VORTParameter() {
  delete _measure;
  if (_value != nullptr) QUILManagedObject::Release(_value);
  QUILMemoryManager::TraceDelete(this, "VORTParameter");
}

void VORTParameter::SetMeasure(QUILMeasure* measure) {
  // Setting the measure already held must stop here, or the delete below would free the very
  // object about to be stored.
  if (measure == _measure) return;
  delete _measure;
  _measure = measure;
}
