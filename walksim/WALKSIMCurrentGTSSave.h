// WALKSIMCurrentGTSSave: writes the simulated model as a GTS XML file whose state variables
// start in the current state ("save model").
#pragma once

class GTSInterpretationContext;
class GTSModel;
class GTSVariable;
class UTString;
class UTVariant;

class WALKSIMCurrentGTSSave {
public:
  // Copy, new init values, write; the copy is deleted. The last step's code.
  int CloneAndSaveCurrentGTS(GTSModel& model, UTString const& file,
                             GTSInterpretationContext* context);
  // copy belongs to the caller (also when the init values could not be replaced).
  int CloneCurrentGTS(GTSModel& model, GTSModel*& copy, GTSInterpretationContext* context);
  // Every state variable's "init" becomes a constant of its value in the context; 1 when a
  // state variable has no "init" attribute or the context is missing.
  int ReplaceInitValues(GTSModel& model, GTSInterpretationContext* context);
  // 0, or 1 without an "init" attribute.
  int ReplaceInitValue(GTSVariable& variable, UTVariant& value);
  // 1 when the file cannot be opened; else the printer's code.
  int SaveCurrentGTS(GTSModel& model, UTString const& file);
};
