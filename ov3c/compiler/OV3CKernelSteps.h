// OV3CKernelSteps: the calls of the kernel into the model builder, the model check, the
// expansions, the flattener and the GTS generation, one place where each step's object is made.
#pragma once

class GTSModel;
class OV3FlatModel;
class OV3Model;
class UTString;

class OV3CKernelSteps {
public:
  // Each returns the step's own result code; model outputs are set as the step sets them.
  static int BuildModel(OV3Model*& model, const UTString& mainElementName);
  static int CheckModel(OV3Model& model);
  static int CloneClones(OV3Model& model);
  static int ReplaceElements(OV3Model& model);
  static int Flatten(OV3Model& model, OV3FlatModel*& flatModel);
  static int GenerateGTSModel(OV3FlatModel& flatModel, GTSModel*& gtsModel);
};
