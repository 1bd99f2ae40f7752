// MONTEPrintInformation: the trace listing of a model's instructions (named ones, then each
// transition's action and assertion, then the initial instruction), one line each.
#pragma once

class GTSInstruction;
class GTSModel;
class UTStreamWriter;

// 0 action, 1 assertion, 2 list, 3 init.
typedef int INSTRUCTION_KIND;

class MONTEPrintInformation {
public:
  static int printInstructions(UTStreamWriter& writer, GTSModel* model);
  // A null instruction writes nothing.
  static int printInstruction(UTStreamWriter& writer, GTSInstruction* instruction,
                              INSTRUCTION_KIND kind);
};
