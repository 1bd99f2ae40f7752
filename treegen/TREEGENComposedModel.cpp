// TREEGENComposedModel: parts and glue of a partitioned model.
#include "treegen/TREEGENComposedModel.h"

#include "gtscore/GTSModel.h"
#include "gtscore/GTSVariable.h"
#include "treegen/TREEGENPart.h"
#include "utility/UTArray.h"
#include "utility/UTAVLTree.h"

namespace {

void FreePart(void* part) { delete static_cast<TREEGENPart*>(part); }

}  // namespace

TREEGENComposedModel::TREEGENComposedModel(UTString const& name, UTAVLTree* domains,
                                           UTAVLTree* parameters, UTAVLTree* observers,
                                           UTArray* parts, GTSModel* glue,
                                           GTSInstructionManager* instructions,
                                           UTArray* variables, int variableNumber)
    : _name(name), _domains(domains), _parameters(parameters), _observers(observers),
      _parts(parts), _glue(glue), _instructions(instructions), _variables(variables),
      _variableNumber(variableNumber) {}

TREEGENComposedModel::~TREEGENComposedModel() {
  if (_parts) _parts->DeleteWithItems(FreePart);
  if (_glue) {
    // The glue's own empty trees go first: DetachItems forgets them, and the shared variables
    // and instruction manager must not be freed with the glue.
    delete _glue->GetParameters();
    delete _glue->GetObservers();
    _glue->DetachItems();
    delete _glue;
  }
}

int TREEGENComposedModel::GetPartNumber() const { return _parts ? _parts->GetItemNumber() : 0; }

int TREEGENComposedModel::ResetVariablesID() {
  if (!_variables) return 1;
  int size = _variables->GetSize();
  for (int i = 0; i < size; ++i) {
    GTSVariable* variable = static_cast<GTSVariable*>(_variables->GetCell(i));
    if (variable) variable->SetId(i);
  }
  return 0;
}

void TREEGENComposedModel::Free(void* model) { delete static_cast<TREEGENComposedModel*>(model); }
