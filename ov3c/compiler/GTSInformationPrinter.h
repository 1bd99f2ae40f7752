// GTSInformationPrinter: the counts of a generated GTS model that ov3c prints on request
// (--gts-information): variables by kind, parameters, events, transitions, assignments of the
// assertion and observers.
#pragma once

class GTSAbstractModel;
class GTSInstruction;
class UTAVLTree;
class UTList;
class UTTextWriter;

class GTSInformationPrinter {
public:
  static void PrintGTSInformation(UTTextWriter& writer, GTSAbstractModel& model);
  // The variable line: state variables as inits, flow variables as resets; null counts 0.
  static void PrintVariablesInformation(UTTextWriter& writer, UTAVLTree* variables);
  // Add the assignments (plain or conditional) of the instructions to count; blocks and
  // fixpoints are entered, skips count nothing; null is ignored.
  static void ComputeInListOfInstructions(UTList* instructions, int& count);
  static void ComputeInstructionsNumber(GTSInstruction* instruction, int& count);
};
