// TREEGENPart: one part of a partitioned model: a group of transitions that share variables,
// with those variables and events renumbered from 0 so that the part runs as a model of its own.
#pragma once

#include "gtscore/GTSAbstractModel.h"

class UTArray;

class TREEGENPart : public GTSAbstractModel {
public:
  // Gives the events (name order) and the variables (name order) the identifiers 0, 1, 2 ...,
  // remembering each variable's previous identifier, then builds the part. The part takes the
  // variable, event, parameter and observer trees and the transition array; domains, the
  // manager, the assertion and the elements themselves stay shared. 0, or 1 without variable or
  // event tree.
  static int Create(UTAVLTree* domains, UTAVLTree* variables, UTAVLTree* events,
                    UTAVLTree* parameters, UTAVLTree* observers,
                    GTSInstructionManager* instructions, GTSInstruction* assertion,
                    UTArray* transitions, TREEGENPart*& part);
  ~TREEGENPart() override;

  // Slot k: the part's event of identifier k.
  UTArray* GetArrayOfEvents() const { return _events; }
  // The model-wide identifier of part variable k, 0 when there is none.
  virtual int GetVariableID(int k);

  // An event labelling transitions of several parts holds the identifier its last part gave
  // it; the machine reports fired events by that identifier, so a part's events get their
  // part-local identifiers back right before the part is explored. So do its variables, which
  // the glue's compilation gives their model-wide identifiers back: a part can be explored again.
  void RestoreIdentifiers();

private:
  TREEGENPart(UTAVLTree* domains, UTAVLTree* variables, UTAVLTree* events, UTAVLTree* parameters,
              UTAVLTree* observers, GTSInstructionManager* instructions,
              GTSInstruction* assertion, UTArray* transitions, UTArray* eventTable,
              UTArray* identifiers);

  UTArray* _events;
  UTArray* _identifiers;
};
