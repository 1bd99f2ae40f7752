// TREEGENDomainBuilder: compiles the glue's assertion of the Boolean-equation route: every
// combination of a component's input values gets a gate "Var_<n>" over the gates of those
// values, and each value the component then computes is the or-chain of its combinations.
#pragma once

class GTSInstruction;
class GTSInterpretationContext;
class UTAVLTree;

class TREEGENDomainBuilder {
public:
  TREEGENDomainBuilder();
  virtual ~TREEGENDomainBuilder();

  // inputDomains: the parts' TREEGENVariableDomain items; domains receives the assertion's:
  // new ones the caller frees, and the input domains of variables the assertion only reads,
  // which stay inputDomains'. varCounter numbers the "Var_" gates. The result of the last step.
  int CompileAssertionToBooleanEquations(GTSInstruction& assertion,
                                         GTSInterpretationContext& context,
                                         UTAVLTree& inputDomains, UTAVLTree& domains,
                                         UTAVLTree& equations, int& varCounter);
};
