// TREEGENGlueComponents: the strongly connected components of a glue assertion in the order the
// routes compile them (every component after the components it reads), with their variables,
// the variables they read and their instruction; both routes walk the glue through it.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "gtscore/GTSInstructionManager.h"
#include "gtsengine/GTSAssertionOptimizer.h"

class GTSDependencyGraph;
class GTSInterpretationContext;
class GTSInstruction;
class GTSVariable;
class UTAdjacencyList;
class UTAdjacencyListVertex;
class UTVariant;

class TREEGENGlueComponents {
public:
  TREEGENGlueComponents();
  // Frees the graphs and the fixpoints made for components.
  virtual ~TREEGENGlueComponents();

  // Builds the dependency and component graphs of the assertion; the optimiser's result.
  int SetUp(GTSInstruction& assertion);
  // Newest component first, a component read by one not yet listed moved before it.
  std::vector<UTAdjacencyListVertex*> const& GetOrder() const { return _order; }
  std::vector<GTSVariable*> GetVariables(UTAdjacencyListVertex& component) const;
  // The variables the component reads outside itself, in edge order (repetitions possible).
  std::vector<GTSVariable*> GetReadVariables(UTAdjacencyListVertex& component) const;
  // Null (code 0) when the assertion assigns none of the component's variables.
  int GetInstruction(UTAdjacencyListVertex& component, GTSInstruction*& instruction);

  // Runs a component's instruction in the context as GTSStepper::ExecuteInstruction does, with a
  // defaults context kept from one call to the next: only the slots of the variables the
  // instruction assigns are set anew, so a call costs what the instruction reads and writes,
  // not the size of the model.
  int Execute(GTSInstruction& instruction, GTSInterpretationContext& context);

  // The value of a variable no instruction computes: its "init", else its "reset", evaluated as
  // a constant; false when there is none.
  static bool InitialValue(GTSVariable& variable, UTVariant& value);

private:
  TREEGENGlueComponents(TREEGENGlueComponents const&) = delete;
  TREEGENGlueComponents& operator=(TREEGENGlueComponents const&) = delete;

  GTSAssertionOptimizer _optimizer;
  GTSInstructionManager _manager;
  GTSDependencyGraph* _graph;
  UTAdjacencyList* _components;
  std::vector<UTAdjacencyListVertex*> _order;
  int _counter;
  std::unique_ptr<GTSInterpretationContext> _defaults;
  // The variables each instruction assigns (a tree by name, as the stepper takes them).
  std::unordered_map<GTSInstruction*, std::unique_ptr<class UTAVLTree>> _assigned;
};
