// TREEGENComposedModel: a partitioned model: its parts, explored one by one, and the glue model
// whose assertion computes the remaining variables from the parts' variables.
#pragma once

#include "utility/UTString.h"

class GTSInstructionManager;
class GTSModel;
class UTArray;
class UTAVLTree;

class TREEGENComposedModel {
public:
  // Takes the part array (with its parts) and the glue; the trees, the manager and the variable
  // array stay the model's.
  TREEGENComposedModel(UTString const& name, UTAVLTree* domains, UTAVLTree* parameters,
                       UTAVLTree* observers, UTArray* parts, GTSModel* glue,
                       GTSInstructionManager* instructions, UTArray* variables,
                       int variableNumber);
  // Deletes the parts and the glue without touching the shared elements of the model.
  virtual ~TREEGENComposedModel();

  UTString const& GetName() const { return _name; }
  UTAVLTree* GetDomains() const { return _domains; }
  UTAVLTree* GetParameters() const { return _parameters; }
  UTAVLTree* GetObservers() const { return _observers; }
  // TREEGENPart by part number.
  UTArray* GetParts() const { return _parts; }
  int GetPartNumber() const;
  GTSModel* GetGlue() const { return _glue; }
  GTSInstructionManager* GetInstructions() const { return _instructions; }
  // The model's variables by model-wide identifier.
  UTArray* GetArrayOfVariables() const { return _variables; }
  int GetVariableNumber() const { return _variableNumber; }

  // Every variable of the array gets its slot as identifier again, undoing the part-local
  // numbering; 1 without array.
  int ResetVariablesID();

  static void Free(void* model);

private:
  TREEGENComposedModel(TREEGENComposedModel const&) = delete;
  TREEGENComposedModel& operator=(TREEGENComposedModel const&) = delete;

  UTString _name;
  UTAVLTree* _domains;
  UTAVLTree* _parameters;
  UTAVLTree* _observers;
  UTArray* _parts;
  GTSModel* _glue;
  GTSInstructionManager* _instructions;
  UTArray* _variables;
  int _variableNumber;
};
