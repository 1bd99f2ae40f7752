// WALKSIMCurrentGTSSave: the model save of the shell.
#include "walksim/WALKSIMCurrentGTSSave.h"

#include <cstdio>

#include "gtscore/GTSAttribute.h"
#include "gtscore/GTSConstant.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSModelCloner.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSXmlPrinter.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "utility/UTAVLTree.h"
#include "utility/UTFileStream.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

using GTSResultCode::IsSuccess;

// Saves a model with its state variables starting from the values they hold in an interpretation
// context. The model is cloned first, each state variable of the clone gets a constant as its
// "init", and the clone is then printed to the file, so the new values are set on the clone. A
// failing step skips the later ones, and its code is the answer.
int WALKSIMCurrentGTSSave::CloneAndSaveCurrentGTS(GTSModel& model, UTString const& file,
                                                  GTSInterpretationContext* context) {
  GTSModel* copy = nullptr;
  int code = CloneCurrentGTS(model, copy, context);
  if (IsSuccess(code) && copy) code = SaveCurrentGTS(*copy, file);
  delete copy;
  return code;
}

int WALKSIMCurrentGTSSave::CloneCurrentGTS(GTSModel& model, GTSModel*& copy,
                                           GTSInterpretationContext* context) {
  GTSModelCloner cloner(model);
  int code = cloner.CloneModel(copy);
  if (!IsSuccess(code)) return code;
  // A clone that reports success but yields no model counts as a failure, since the next step
  // dereferences it.
  if (!copy) return 1;
  return ReplaceInitValues(*copy, context);
}

int WALKSIMCurrentGTSSave::ReplaceInitValues(GTSModel& model, GTSInterpretationContext* context) {
  if (!context || !model.GetVariables()) return 1;
  int code = 0;
  UTAVLTreeCursor* cursor = model.GetVariables()->NewCursor();
  // The first failure ends the loop; variables handled before it keep their new constants.
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem() && IsSuccess(code);
       cursor->Increment()) {
    GTSVariable* variable = static_cast<GTSVariable*>(cursor->GetItem());
    if (!variable) {
      code = 1;
      break;
    }
    if (!variable->IsStateVariable()) continue;
    UTVariant value;
    code = context->GetValue(variable->GetId(), value);
    if (IsSuccess(code)) code = ReplaceInitValue(*variable, value);
  }
  // Errors inside the loop set the code and leave by the loop's end or by break, not by return, so
  // the cursor is freed here in those cases too.
  delete cursor;
  return code;
}

int WALKSIMCurrentGTSSave::ReplaceInitValue(GTSVariable& variable, UTVariant& value) {
  if (!variable.GetAttributes()) return 1;
  UTString init("init");
  GTSAttribute* attribute = static_cast<GTSAttribute*>(
      variable.GetAttributes()->SearchItem(GTSAttribute::CompareToName, &init));
  if (!attribute) return 1;
  attribute->SetDistribution(new GTSConstant(value));
  return 0;
}

int WALKSIMCurrentGTSSave::SaveCurrentGTS(GTSModel& model, UTString const& file) {
  UTFileStream stream(false, file);
  if (!stream.GetFile()) return 1;
  UTStreamWriter writer(stream);
  GTSXmlPrinter printer(false);
  int code = printer.PrintGTSModel(model, writer);
  // With 0, 3 or 5 the text is kept and the code is passed on if the commit succeeds; with 1, for
  // example, the text is discarded and 1 returned.
  if (code != 0 && code != 3 && code != 5) {
    stream.Discard();
    return code;
  }
  // A full disk shows only when the buffered text reaches the file.
  return stream.Commit() ? code : 1;
}
