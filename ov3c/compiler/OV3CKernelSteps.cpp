// OV3CKernelSteps: forwards each step of the chain to the component that carries it out.
#include "ov3c/compiler/OV3CKernelSteps.h"

#include "gtscore/GTSModel.h"
#include "ov3c/compiler/OV3CBlocksCloner.h"
#include "ov3c/compiler/OV3CChecker.h"
#include "ov3c/compiler/OV3CGTSModelGenerator.h"
#include "ov3c/compiler/OV3CModelFlattener.h"
#include "ov3c/compiler/OV3CReplaceElements.h"
#include "ov3c/frontend/OV3CModelGenerator.h"
#include "ov3c/frontend/OV3FlatModel.h"
#include "ov3c/frontend/OV3Model.h"
#include "utility/UTString.h"

// Each step is one call into its worker, whose result code is handed back unchanged. Where a
// worker object is needed it lives on the stack for that call, so no state passes between steps
// except the models given by reference.
int OV3CKernelSteps::BuildModel(OV3Model*& model, const UTString& mainElementName) {
  OV3CModelGenerator generator;
  return generator.GenerateOVModel(model, mainElementName);
}

int OV3CKernelSteps::CheckModel(OV3Model& model) { return OV3CChecker::CheckOV3Model(model); }

int OV3CKernelSteps::CloneClones(OV3Model& model) {
  OV3CBlocksCloner cloner(model);
  return cloner.CloneClones();
}

int OV3CKernelSteps::ReplaceElements(OV3Model& model) {
  OV3CReplaceElements replacer(model);
  return replacer.ReplaceElements();
}

// ExecuteCompile takes a null flatModel, not the returned code, as the sign of failure; the code
// then only selects the run's result.
int OV3CKernelSteps::Flatten(OV3Model& model, OV3FlatModel*& flatModel) {
  OV3CModelFlattener flattener;
  return flattener.Flatten(model, flatModel);
}

int OV3CKernelSteps::GenerateGTSModel(OV3FlatModel& flatModel, GTSModel*& gtsModel) {
  OV3CGTSModelGenerator generator;
  return generator.GenerateGTSModel(flatModel, gtsModel);
}
