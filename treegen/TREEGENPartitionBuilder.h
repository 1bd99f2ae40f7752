// TREEGENPartitionBuilder: splits a model into parts (groups of transitions sharing variables,
// each with the assertion instructions of its variables) and a glue model holding the other
// variables and the instructions that compute them.
#pragma once

class GTSModel;
class TREEGENComposedModel;
class UTAVLTree;

class TREEGENPartitionBuilder {
public:
  TREEGENPartitionBuilder();
  virtual ~TREEGENPartitionBuilder();

  // 0 and a new composed model (the caller's); 0 and none when the model has no transition
  // array or no assertion; otherwise the failure (1 for a transition without guard or action).
  // On success the model's transitions run their part's assertion after their action, and the
  // part variables and events carry part-local identifiers (see
  // TREEGENComposedModel::ResetVariablesID and TREEGENPart::RestoreIdentifiers).
  int Partition(GTSModel& model, TREEGENComposedModel*& composed);

private:
  UTAVLTree* _domains;
  UTAVLTree* _parameters;
  UTAVLTree* _observers;
  UTAVLTree* _placedVariables;
};
