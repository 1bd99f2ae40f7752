// GTSModelCloner: deep copy of a GTS model with its own containers, elements, expressions and
// instruction manager, so that the copy can be changed and written while the source stays
// untouched. Attributes named "hidden" are left out. References in the copy still point to the
// source's elements (names identify elements across the two), so the copy is valid only while
// the source exists.
#pragma once

class GTSAttribute;
class GTSDomain;
class GTSEvent;
class GTSInstruction;
class GTSInstructionManager;
class GTSModel;
class GTSObserver;
class GTSParameter;
class GTSTransition;
class GTSVariable;
class UTArray;
class UTAVLTree;
class UTList;

class GTSModelCloner {
public:
  // Remembers the source (not owned); the copy belongs to the caller.
  explicit GTSModelCloner(GTSModel* source);
  explicit GTSModelCloner(GTSModel& source);
  ~GTSModelCloner();

  // 0 and the copy in out; 1 without source, without initialisation instruction or when an
  // element cannot be copied (nothing is handed out then); 2 when the manager gives nothing.
  // The copy's assertion and initialisation instruction are the copied initialisation; every
  // transition gets it as post-instruction and keeps its slot as id.
  int CloneModel(GTSModel*& copy);

  // Element copies; out is set only on success (and not for a "hidden" attribute).
  int CloneDomain(GTSDomain& domain, GTSDomain*& copy);
  int CloneParameter(GTSParameter& parameter, GTSParameter*& copy);
  int CloneVariable(GTSVariable& variable, GTSVariable*& copy);
  int CloneEvent(GTSEvent& event, GTSEvent*& copy);
  int CloneObserver(GTSObserver& observer, GTSObserver*& copy);
  int CloneAttribute(GTSAttribute& attribute, GTSAttribute*& copy);
  int CloneTransition(GTSInstructionManager& manager, GTSInstruction* postInstruction,
                      GTSTransition& transition, GTSTransition*& copy);
  int CloneInstruction(GTSInstructionManager& manager, GTSInstruction& instruction,
                       GTSInstruction*& copy);

  // Tree copies from the source's trees, in tree order; the first failure stops.
  int CloneDomains(UTAVLTree& copy);
  int CloneParameters(UTAVLTree& copy);
  int CloneVariables(UTAVLTree& copy);
  int CloneObservers(UTAVLTree& copy);
  // Into the cloner's own event tree, where transitions find their events.
  int CloneEvents();
  int CloneAttributes(UTAVLTree& source, UTAVLTree& copy);
  int CloneSymbols(UTList& source, UTList& copy);
  int CloneTransitions(GTSInstructionManager& manager, GTSInstruction& postInstruction,
                       UTArray& copy);
  // 1 when the source has no initialisation instruction.
  int CloneInitialisation(GTSInstructionManager& manager, GTSInstruction*& copy);
  // Procedures are copied where they are used; nothing to do here.
  int CloneProcedureInstructions(GTSInstructionManager& manager);

private:
  GTSModelCloner(GTSModelCloner const&) = delete;
  GTSModelCloner& operator=(GTSModelCloner const&) = delete;

  GTSModel* m_Source;
  UTAVLTree* m_Events;
};
