// TREEGENBooleanExpressionCompiler: roads and output of the Boolean-equation route.
#include "treegen/TREEGENBooleanExpressionCompiler.h"

#include <ctime>
#include <string>

#include "gtscore/GTSModel.h"
#include "treegen/TREEGENBOOLExpBuilder.h"
#include "treegen/TREEGENBooleanEquation.h"
#include "treegen/TREEGENComposedModel.h"
#include "treegen/TREEGENComposedModelOptimizer.h"
#include "treegen/TREEGENComposedModelPrinter.h"
#include "treegen/TREEGENFaultTreeOPSAPrinter.h"
#include "treegen/TREEGENFaultTreeTXTPrinter.h"
#include "treegen/TREEGENOPSACreator.h"
#include "treegen/TREEGENPartitionBuilder.h"
#include "treegen/TREEGENVariableDomain.h"
#include "utility/UTAVLTree.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"

namespace {

// Codes 3 and 5 let the route go on just as 0 does, but they are still passed on to the caller;
// testing for 0 alone would stop on them.
bool IsSuccess(int code) { return code == 0 || code == 3 || code == 5; }

// Collects a printed document in memory, so that _printOutput can decide after printing whether a
// file is written at all.
class StringWriter : public UTTextWriter {
public:
  void Write(char const& c) override { text.push_back(c); }
  // Appends by explicit length, so the copy does not depend on finding a terminator.
  void Write(UTString const& s) override { text.append(s.ToCString(), s.GetLength()); }
  std::string text;
};

void PrintRunningTime(UTTextWriter& out, std::clock_t start) {
  // std::clock counts processor time, not elapsed time. The cast comes before the division to keep
  // the fraction: 2500000 ticks at 1000000 per second give 2.5.
  double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  out.Write(UTString("-> Running time: "));
  out.Write(UTString::ToString(seconds));
  out.Write(UTString("s.\n"));
}

// The equations own their gate variables and, no formula being shared, their formulas.
struct Trees {
  // Each tree's order must match the item type that the builder puts in it, since the comparison
  // functions cast from void without a check.
  UTAVLTree domains{TREEGENVariableDomain::CompareByVariable};
  UTAVLTree equations{TREEGENBooleanEquation::CompareByBooleanVariables};
  ~Trees() {
    domains.DeleteItems(TREEGENVariableDomain::Free);
    equations.DeleteItems(TREEGENBooleanEquation::FreeWithExpression);
  }
};

}  // namespace

int TREEGENBooleanExpressionCompiler::_printOutput(UTTextWriter& out, UTAVLTree& equations,
                                                   const UTString& modelName,
                                                   const UTString& xmlFile,
                                                   const UTString& textFile) {
  out.Write(UTString("-> Total number of equations: "));
  out.Write(UTString::ToString(equations.GetItemNumber()));
  out.Write(UTString(".\n"));
  StringWriter document;
  int code = 0;
  // The Open-PSA file wins: when both file names are given, the text file is not written. With
  // neither, the equation text goes to out.
  if (!xmlFile.IsEmpty()) {
    TREEGENFaultTreeOPSAPrinter printer(0);
    printer.SetFaultTreeName(modelName);
    printer.SetMessageWriter(&out);
    // Messages go to out while the fault tree goes to the buffer, so the two never mix in the
    // file.
    code = printer.PrintFaultTree(equations, document);
    // A clash of names is reported and leaves no file.
    if (!IsSuccess(code) && document.text.empty()) return code;
    // A failing code with some text in the buffer still gets here: the partial document is written
    // and the printer's code is returned below.
    int written = TREEGENOPSACreator::WriteFile(document.text, xmlFile.ToCString(), &out);
    // A write failure hides the printer's code; otherwise that code survives, so a 3 from the
    // printer is returned as 3 once the file is written.
    return written != 0 ? written : code;
  }
  TREEGENFaultTreeTXTPrinter printer;
  // Without a file there is no buffer: the equations follow the count line directly on out.
  if (textFile.IsEmpty()) return printer.PrintFaultTree(equations, out);
  code = printer.PrintFaultTree(equations, document);
  int written = TREEGENOPSACreator::WriteFile(document.text, textFile.ToCString(), &out);
  return written != 0 ? written : code;
}

int TREEGENBooleanExpressionCompiler::_compileWithoutPartitition(GTSModel& model,
                                                                 UTTextWriter& out,
                                                                 UTTextWriter* log,
                                                                 const UTString& xmlFile,
                                                                 const UTString& textFile) {
  std::clock_t start = std::clock();
  // The destructor of this local frees domains and equations on return, whether compiling
  // succeeded or not, so the output step has to run inside this function.
  Trees trees;
  TREEGENBOOLExpBuilder builder(log);
  int code = builder.CompileGTSIntoBooleanEquations(model, trees.domains, trees.equations);
  // Printed before the code is tested, so a failed compilation also reports its time; the output
  // step is not included.
  PrintRunningTime(out, start);
  if (IsSuccess(code)) code = _printOutput(out, trees.equations, model.GetName(), xmlFile, textFile);
  return code;
}

int TREEGENBooleanExpressionCompiler::_compileWithPartition(GTSModel& model, UTTextWriter& out,
                                                            UTTextWriter* log,
                                                            const UTString& xmlFile,
                                                            const UTString& textFile) {
  std::clock_t start = std::clock();
  TREEGENComposedModel* composed = nullptr;
  TREEGENPartitionBuilder partitioner;
  int code = partitioner.Partition(model, composed);
  // A success code without a composed model also ends here, since the steps below dereference it;
  // that code is returned as it is.
  if (!IsSuccess(code) || !composed) return code;
  TREEGENComposedModelPrinter printer;
  // Logged once before and once after optimizing, because Optimize works on the composed model in
  // place.
  if (log) printer.PrintComposedGTSModel(*composed, *log);
  out.Write(UTString("-> GTS partitioned.\n-> Number of parts: "));
  out.Write(UTString::ToString(composed->GetPartNumber()));
  out.Write(UTString(".\n"));
  TREEGENComposedModelOptimizer optimizer;
  code = optimizer.Optimize(*composed);
  if (IsSuccess(code)) {
    out.Write(UTString("-> GTS optimized.\n\n"));
    if (log) printer.PrintComposedGTSModel(*composed, *log);
    // Declared in this inner block so that the equations and domains are gone before the composed
    // model they were built from is deleted.
    Trees trees;
    TREEGENBOOLExpBuilder builder(log);
    code = builder.CompileComposedModelIntoBoolExpressions(*composed, trees.domains,
                                                           trees.equations);
    // The clock started before partitioning, so this time covers partitioning, optimizing and
    // compiling, and any logging in between.
    PrintRunningTime(out, start);
    if (IsSuccess(code)) {
      code = _printOutput(out, trees.equations, model.GetName(), xmlFile, textFile);
    }
  }
  // Reached when optimizing, compiling or printing fails as well. It frees the parts and the glue
  // but leaves the variables shared with the source model, which stays with the caller.
  delete composed;
  return code;
}
