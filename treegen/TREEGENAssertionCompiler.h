// TREEGENAssertionCompiler: compiles the glue's assertion into sums of products over the values
// of the variables it reads: each strongly connected component of the assertion is tabulated
// over the combinations of its inputs' values.
#pragma once

class GTSInstruction;
class GTSInterpretationContext;
class KOVAFactory;
class UTAVLTree;

class TREEGENAssertionCompiler {
public:
  TREEGENAssertionCompiler();
  virtual ~TREEGENAssertionCompiler();

  // inputResults holds the parts' entries (TREEGENVariableKOVA); the entries of the assertion's
  // variables go to results: new ones the caller frees, and the input entries of variables the
  // assertion only reads, which stay inputResults'. The context is indexed by model-wide
  // variable identifiers. The result of the last step; a failed component ends the walk.
  int CompileAssertionIntoKOVA(GTSInstruction& assertion, GTSInterpretationContext& context,
                               UTAVLTree& inputResults, UTAVLTree& results, KOVAFactory& factory);

  // A lone assignment stops branching on the inputs once its value no longer depends on them;
  // tests turn that off to compare with every combination run (the sums are the same nodes).
  void SetFullProduct(bool fullProduct) { _fullProduct = fullProduct; }

private:
  bool _fullProduct;
};
