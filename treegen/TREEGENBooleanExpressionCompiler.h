// TREEGENBooleanExpressionCompiler: the two roads of the Boolean-equation route (with and
// without partitioning) and their output step: Open-PSA file, equation text file, or the
// equation text on standard output.
#pragma once

class GTSModel;
class UTAVLTree;
class UTString;
class UTTextWriter;

class TREEGENBooleanExpressionCompiler {
public:
  // The road's result: that of the first failing step, else of the output step (1 after an
  // error message when an output file cannot be opened or written). Every equation and formula
  // is freed before returning.
  static int _compileWithoutPartitition(GTSModel& model, UTTextWriter& out, UTTextWriter* log,
                                        const UTString& xmlFile, const UTString& textFile);
  static int _compileWithPartition(GTSModel& model, UTTextWriter& out, UTTextWriter* log,
                                   const UTString& xmlFile, const UTString& textFile);
  // "-> Total number of equations: <n>.", then the document. modelName names the Open-PSA
  // fault tree.
  static int _printOutput(UTTextWriter& out, UTAVLTree& equations, const UTString& modelName,
                          const UTString& xmlFile, const UTString& textFile);
};
