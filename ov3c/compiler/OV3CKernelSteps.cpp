// OV3CKernelSteps: forwards each step of the chain to its component; a component left out of
// the build (the OV3C_WITH_* definitions come from driver.cmake) fails with a plain error.
#include "ov3c/compiler/OV3CKernelSteps.h"

#include "gtscore/GTSModel.h"
#include "ov3c/frontend/OV3CMessenger.h"
#include "ov3c/frontend/OV3FlatModel.h"
#include "ov3c/frontend/OV3Model.h"
#include "utility/UTString.h"

#ifdef OV3C_WITH_MODEL_GENERATOR
#include "ov3c/frontend/OV3CModelGenerator.h"
#endif
#ifdef OV3C_WITH_CHECKER
#include "ov3c/compiler/OV3CChecker.h"
#endif
#ifdef OV3C_WITH_BLOCKS_CLONER
#include "ov3c/compiler/OV3CBlocksCloner.h"
#endif
#ifdef OV3C_WITH_REPLACE_ELEMENTS
#include "ov3c/compiler/OV3CReplaceElements.h"
#endif
#ifdef OV3C_WITH_FLATTENER
#include "ov3c/compiler/OV3CModelFlattener.h"
#endif
#ifdef OV3C_WITH_GTS_GENERATOR
#include "ov3c/compiler/OV3CGTSModelGenerator.h"
#endif

namespace {

[[maybe_unused]] int Missing(const char* step) {
  UTString text("Error:\n\t");
  text.Append(step);
  text.Append(" is not part of this build.\n");
  OV3CMessenger::Get()->Write(text);
  OV3CMessenger::Get()->Flush();
  return 1;
}

}  // namespace

int OV3CKernelSteps::BuildModel(OV3Model*& model, const UTString& mainElementName) {
#ifdef OV3C_WITH_MODEL_GENERATOR
  OV3CModelGenerator generator;
  return generator.GenerateOVModel(model, mainElementName);
#else
  (void)model;
  (void)mainElementName;
  return Missing("The model builder");
#endif
}

int OV3CKernelSteps::CheckModel(OV3Model& model) {
#ifdef OV3C_WITH_CHECKER
  return OV3CChecker::CheckOV3Model(model);
#else
  (void)model;
  return Missing("The model check");
#endif
}

int OV3CKernelSteps::CloneClones(OV3Model& model) {
#ifdef OV3C_WITH_BLOCKS_CLONER
  OV3CBlocksCloner cloner(model);
  return cloner.CloneClones();
#else
  (void)model;
  return Missing("The clone expansion");
#endif
}

int OV3CKernelSteps::ReplaceElements(OV3Model& model) {
#ifdef OV3C_WITH_REPLACE_ELEMENTS
  OV3CReplaceElements replacer(model);
  return replacer.ReplaceElements();
#else
  (void)model;
  return Missing("The expansion of calls and embeds");
#endif
}

int OV3CKernelSteps::Flatten(OV3Model& model, OV3FlatModel*& flatModel) {
#ifdef OV3C_WITH_FLATTENER
  OV3CModelFlattener flattener;
  return flattener.Flatten(model, flatModel);
#else
  (void)model;
  (void)flatModel;
  return Missing("The flattener");
#endif
}

int OV3CKernelSteps::GenerateGTSModel(OV3FlatModel& flatModel, GTSModel*& gtsModel) {
#ifdef OV3C_WITH_GTS_GENERATOR
  OV3CGTSModelGenerator generator;
  return generator.GenerateGTSModel(flatModel, gtsModel);
#else
  (void)flatModel;
  (void)gtsModel;
  return Missing("The GTS generation");
#endif
}
