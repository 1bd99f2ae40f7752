// GTSModel: the GTS model that owns all its parts: trees with their elements, transitions,
// the instruction manager with every instruction, and the variable-by-id array.
#pragma once

#include "gtscore/GTSAbstractModel.h"

class GTSModel : public GTSAbstractModel {
public:
  // Takes every container and the manager (see GTSAbstractModel).
  GTSModel(UTAVLTree* domains, UTAVLTree* variables, UTAVLTree* events, UTAVLTree* parameters,
           UTAVLTree* observers, GTSInstructionManager* instructions, GTSInstruction* assertion,
           UTArray* transitions);
  // Frees domains, variables, events, parameters, observers, transitions, the manager (every
  // instruction once), then the variable-by-id array (not its items).
  ~GTSModel() override;

  // Empties the variable tree, the event tree and the transition array without freeing their
  // items, and forgets the parameter tree, observer tree, manager and initialisation
  // instruction; domains, the assertion pointer and the variable-by-id array stay.
  void DetachItems();

  static void Free(void* model);
};
