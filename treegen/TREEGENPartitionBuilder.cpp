// TREEGENPartitionBuilder: parts and glue of a model.
#include "treegen/TREEGENPartitionBuilder.h"

#include <unordered_set>

#include "gtscore/GTSDomain.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSInstructionManager.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSTypedElement.h"
#include "gtscore/GTSVariable.h"
#include "gtsengine/GTSDependencyGraph.h"
#include "gtsengine/GTSDependencyGraphBuilder.h"
#include "treegen/TREEGENComposedModel.h"
#include "treegen/TREEGENPart.h"
#include "treegen/TREEGENTransitionGraphPartitionBuilder.h"
#include "utility/UTAdjacencyList.h"
#include "utility/UTArray.h"
#include "utility/UTAVLTree.h"
#include "utility/UTIdentifier.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"

namespace {

// The instructions assigning the variables of the tree, variables in name order, each
// instruction once: the skip when there is none, else a named fixpoint over them.
GTSInstruction* AssertionOf(UTAVLTree& variables, GTSDependencyGraph& dependencies,
                            GTSInstructionManager& manager, UTString const& name) {
  // Allocated on the heap because a non-empty list is handed to the fixpoint below; only the empty
  // case is deleted here.
  UTList* instructions = new UTList();
  std::unordered_set<GTSInstruction*> seen;
  UTAVLTreeCursor cursor(variables);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    UTList assigning;
    dependencies.GetInstructions(*static_cast<GTSVariable*>(cursor.GetItem()), assigning);
    for (UTListCell* cell = assigning.GetNthCell(1); cell; cell = cell->GetNextCell()) {
      GTSInstruction* instruction = static_cast<GTSInstruction*>(cell->GetItem());
      if (instruction && seen.insert(instruction).second) instructions->InsertItemLast(instruction);
    }
  }
  if (instructions->IsEmpty()) {
    delete instructions;
    return manager.CreateSkip();
  }
  return manager.CreateProcedureFixPoint(name, instructions);
}

UTString Numbered(char const* prefix, int number) {
  UTString name(prefix);
  name.Append(UTString::ToString(number));
  return name;
}

// Each item of the list is itself a tree of graph vertices, hence the tree's own free function as
// deleter.
void FreeComponents(UTList& components) { components.DeleteItems(UTAVLTree::Free); }

void FreeVariableSets(UTArray& sets) { sets.DeleteItems(UTAVLTree::Free); }

// Accepts null, as a failed build may leave no graph. The identifiers hang on the vertices, so
// they are freed while the graph still exists.
void FreeTransitionGraph(UTAdjacencyList* graph) {
  if (!graph) return;
  graph->DeleteVertexAttributes(UTIdentifier::Free);
  delete graph;
}

// Serves the failure path only: once a composed model has been built, the array and its parts have
// been handed to it.
void FreeParts(UTArray* parts) {
  int size = parts->GetSize();
  for (int i = 0; i < size; ++i) delete static_cast<TREEGENPart*>(parts->GetCell(i));
  delete parts;
}

}  // namespace

TREEGENPartitionBuilder::TREEGENPartitionBuilder()
    : _domains(nullptr), _parameters(nullptr), _observers(nullptr), _placedVariables(nullptr) {}

TREEGENPartitionBuilder::~TREEGENPartitionBuilder() = default;

// Works in three steps: the dependency graph tells which instructions assign a variable, the
// grouper gathers transitions into components, and each component then becomes a part. The
// variables that no part took go to the glue, so the glue can only be built after the last part.
int TREEGENPartitionBuilder::Partition(GTSModel& model, TREEGENComposedModel*& composed) {
  UTArray* variableArray = model.GetVariablesAsArray();
  UTArray* transitions = model.GetTransitions();
  GTSInstruction* assertion = model.GetInitialisations();
  GTSInstructionManager* manager = model.GetInstructions();
  // This return leaves composed untouched, so a caller has to set it to null beforehand to tell a
  // missing result from a new model.
  if (!transitions || !assertion) return 0;
  if (!manager) return 1;
  _domains = model.GetDomains();
  _parameters = model.GetParameters();
  _observers = model.GetObservers();

  GTSDependencyGraph* dependencies = nullptr;
  GTSDependencyGraphBuilder dependencyBuilder;
  int code = dependencyBuilder.BuildDependencyGraph(*assertion, dependencies);
  // A builder that reports success but yields no graph counts as failure 1.
  if (code != 0 || !dependencies) return code != 0 ? code : 1;

  UTAdjacencyList* transitionGraph = nullptr;
  // Indexed like the transitions: cell n holds the variables of transition n. The size is kept at
  // 1 or more even without transitions.
  UTArray variableSets(transitions->GetSize() > 0 ? transitions->GetSize() : 1);
  UTList components;
  TREEGENTransitionGraphPartitionBuilder grouper;
  code = grouper.BuildAndPartitionTransitionGraph(*transitions, *dependencies, transitionGraph,
                                                  variableSets, components);
  // The grouper may have filled some of its three outputs before failing, so all of them are
  // released here.
  if (code != 0) {
    FreeComponents(components);
    FreeVariableSets(variableSets);
    FreeTransitionGraph(transitionGraph);
    delete dependencies;
    return code;
  }

  // Gathers the variables of all the parts, to be subtracted from the model's variables for the
  // glue.
  _placedVariables = new UTAVLTree(GTSTypedElement::CompareByName);
  int partNumber = components.GetItemNumber();
  UTArray* parts = new UTArray(partNumber > 0 ? partNumber : 1);
  int i = 0;
  for (UTListCell* cell = components.GetNthCell(1); cell; cell = cell->GetNextCell(), ++i) {
    UTAVLTree* component = static_cast<UTAVLTree*>(cell->GetItem());
    UTAVLTree* variables = new UTAVLTree(GTSTypedElement::CompareByName);
    UTAVLTree* events = new UTAVLTree(GTSEvent::CompareByName);
    // One cell per vertex of the component; the loop below fills exactly one for each, so k ends
    // at the item number.
    UTArray* partTransitions = new UTArray(component->GetItemNumber());
    int k = 0;
    UTAVLTreeCursor vertices(*component);
    for (vertices.ResetOnFirstItem(); !vertices.IsAfterLastItem(); vertices.Increment()) {
      auto* vertex = static_cast<UTAdjacencyListVertex*>(vertices.GetItem());
      // The identifier on the vertex is the transition's index, which selects both the transition
      // and its variable set.
      int index = static_cast<UTIdentifier*>(vertex->GetAttribute())->GetId();
      GTSTransition* transition = static_cast<GTSTransition*>(transitions->GetCell(index));
      UTAVLTree* transitionVariables = static_cast<UTAVLTree*>(variableSets.GetCell(index));
      UTAVLTreeCursor names(*transitionVariables);
      for (names.ResetOnFirstItem(); !names.IsAfterLastItem(); names.Increment()) {
        // Transitions of one component share variables, so repeats are expected: {x, y} and {y, z}
        // give {x, y, z}.
        variables->InsertItemUnique(names.GetItem());
      }
      partTransitions->SetCell(k++, transition);
      if (transition->GetEvent()) events->InsertItemUnique(transition->GetEvent());
    }
    // Has to wait until the loop above has seen every transition, since the instructions are
    // looked up from the full variable set of the part.
    GTSInstruction* partAssertion = AssertionOf(*variables, *dependencies, *manager,
                                                Numbered("Assertion_", i));
    // All transitions of the part share this one instruction object, which replaces whatever
    // assertion they held.
    for (int t = 0; t < k; ++t) {
      static_cast<GTSTransition*>(partTransitions->GetCell(t))->SetAssertion(partAssertion);
    }
    // Recorded before the tree is handed over to the part.
    _placedVariables->InsertItems(*variables);
    TREEGENPart* part = nullptr;
    code = TREEGENPart::Create(_domains, variables, events,
                               new UTAVLTree(GTSTypedElement::CompareByName),
                               new UTAVLTree(GTSTypedElement::CompareByName), manager,
                               partAssertion, partTransitions, part);
    // A nonzero code skips the glue below and leads to FreeParts, so no partial composed model is
    // returned.
    if (code != 0) break;
    part->SetName(Numbered("Part_", i));
    parts->SetCell(i, part);
  }

  if (code == 0) {
    UTAVLTree* glueVariables = new UTAVLTree(GTSTypedElement::CompareByName);
    if (model.GetVariables()) {
      UTAVLTreeCursor all(*model.GetVariables());
      for (all.ResetOnFirstItem(); !all.IsAfterLastItem(); all.Increment()) {
        // Keeps what no part holds: with model variables a, b, x, y and parts holding x and y, the
        // glue gets a and b.
        if (!_placedVariables->LookForItem(GTSTypedElement::CompareByName, all.GetItem())) {
          glueVariables->InsertItem(all.GetItem());
        }
      }
    }
    GTSInstruction* glueAssertion =
        AssertionOf(*glueVariables, *dependencies, *manager, UTString("GlueAssertion"));
    // The glue has no transitions and no events; its domain tree is empty too, while the model's
    // own domains go to the composed model. It uses the same instruction manager as the parts.
    GTSModel* glue = new GTSModel(
        new UTAVLTree(GTSDomain::CompareByName), glueVariables,
        new UTAVLTree(GTSEvent::CompareByName), new UTAVLTree(GTSTypedElement::CompareByName),
        new UTAVLTree(GTSTypedElement::CompareByName), manager, glueAssertion, new UTArray(1));
    composed = new TREEGENComposedModel(model.GetName(), _domains, _parameters, _observers, parts,
                                        glue, manager, variableArray,
                                        model.GetVariableNumber());
  } else {
    FreeParts(parts);
  }

  // Reached on success and failure alike. The tree serves a single call, and the null keeps the
  // field from dangling until the next one.
  delete _placedVariables;
  _placedVariables = nullptr;
  FreeComponents(components);
  FreeVariableSets(variableSets);
  FreeTransitionGraph(transitionGraph);
  delete dependencies;
  return code;
}
