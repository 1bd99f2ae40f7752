// GTSModelCloner: deep copies of GTS models.
#include "gtscore/GTSModelCloner.h"

#include <cstring>

#include "gtscore/GTSAttribute.h"
#include "gtscore/GTSDistributionCloner.h"
#include "gtscore/GTSDomain.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSExpressionCloner.h"
#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSInstructionManager.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "utility/UTAVLTree.h"
#include "utility/UTArray.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTVariant.h"

using GTSResultCode::IsSuccess;

namespace {

// Copies every item of a (possibly absent) source tree into the target, in order.
template <typename Element, typename Clone>
int CloneTree(UTAVLTree* source, UTAVLTree& target, Clone clone) {
  // An absent source tree counts as an empty one: the call succeeds and the target stays as it
  // was.
  if (!source) return 0;
  UTAVLTreeCursor cursor(*source);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    Element* element = static_cast<Element*>(cursor.GetItem());
    if (!element) return 1;
    Element* copy = nullptr;
    int result = clone(*element, copy);
    // Copies inserted before a failure stay in the target, so the caller must free them:
    // CloneVariable and CloneEvent free their attribute tree, and CloneModel deletes the partial
    // model.
    if (!IsSuccess(result)) return result;
    // Success without a copy is allowed: CloneAttribute gives that for "hidden", and the element
    // is simply left out.
    if (copy) target.InsertItem(copy);
  }
  return 0;
}

// Turns a missing expression into failure 1, so that parameters, observers, assignments and guards
// need no null test of their own before cloning.
int CloneExpression(GTSExpression* expression, GTSExpression*& copy) {
  if (!expression) return 1;
  GTSExpressionCloner cloner;
  return cloner.CloneExpression(*expression, copy);
}

}  // namespace

GTSModelCloner::GTSModelCloner(GTSModel* source) : m_Source(source), m_Events(nullptr) {}

GTSModelCloner::GTSModelCloner(GTSModel& source) : m_Source(&source), m_Events(nullptr) {}

GTSModelCloner::~GTSModelCloner() {}

// Creates all containers first and fills them in dependency order, each step running only if those
// before it succeeded. The event tree is a member rather than a local because CloneEvents fills it
// and CloneTransition later searches it.
int GTSModelCloner::CloneModel(GTSModel*& copy) {
  if (!m_Source) return 1;
  UTAVLTree* domains = new UTAVLTree(GTSDomain::CompareByName);
  UTAVLTree* variables = new UTAVLTree(GTSTypedElement::CompareByName);
  UTAVLTree* parameters = new UTAVLTree(GTSTypedElement::CompareByName);
  UTAVLTree* observers = new UTAVLTree(GTSTypedElement::CompareByName);
  m_Events = new UTAVLTree(GTSEvent::CompareByName);
  GTSInstructionManager* manager = new GTSInstructionManager();
  UTArray* transitions = new UTArray();
  if (!m_Events) return 2;

  int result = CloneDomains(*domains);
  if (IsSuccess(result)) result = CloneParameters(*parameters);
  if (IsSuccess(result)) result = CloneVariables(*variables);
  if (IsSuccess(result)) result = CloneEvents();
  if (IsSuccess(result)) result = CloneObservers(*observers);
  GTSInstruction* initialisation = nullptr;
  // Must come before the transitions: they all receive this copy as post-instruction, and the
  // named instructions made here are among those CloneTransition looks up by name.
  if (IsSuccess(result)) result = CloneInitialisation(*manager, initialisation);
  // The dereference relies on CloneInitialisation never reporting success with a null copy.
  if (IsSuccess(result)) result = CloneTransitions(*manager, *initialisation, *transitions);

  // Built before the result is tested, so that after a failure one delete disposes of all
  // containers. The initialisation may still be null at this point.
  GTSModel* built = new GTSModel(domains, variables, m_Events, parameters, observers, manager,
                                 initialisation, transitions);
  // The tree now belongs to the built model. Until the next CloneModel, CloneEvents and
  // CloneTransition return 1 when called on their own.
  m_Events = nullptr;
  if (!IsSuccess(result)) {
    // The partial copy goes as a whole: its model frees every part in the right order.
    delete built;
    return result;
  }
  built->SetName(m_Source->GetName());
  copy = built;
  return 0;
}

int GTSModelCloner::CloneDomains(UTAVLTree& copy) {
  return CloneTree<GTSDomain>(m_Source->GetDomains(), copy,
                              [&](GTSDomain& d, GTSDomain*& c) { return CloneDomain(d, c); });
}

int GTSModelCloner::CloneParameters(UTAVLTree& copy) {
  return CloneTree<GTSParameter>(
      m_Source->GetParameters(), copy,
      [&](GTSParameter& p, GTSParameter*& c) { return CloneParameter(p, c); });
}

int GTSModelCloner::CloneVariables(UTAVLTree& copy) {
  return CloneTree<GTSVariable>(
      m_Source->GetVariables(), copy,
      [&](GTSVariable& v, GTSVariable*& c) { return CloneVariable(v, c); });
}

int GTSModelCloner::CloneObservers(UTAVLTree& copy) {
  return CloneTree<GTSObserver>(
      m_Source->GetObservers(), copy,
      [&](GTSObserver& o, GTSObserver*& c) { return CloneObserver(o, c); });
}

int GTSModelCloner::CloneEvents() {
  // The tree exists only while CloneModel is running.
  if (!m_Events) return 1;
  return CloneTree<GTSEvent>(m_Source->GetEvents(), *m_Events,
                             [&](GTSEvent& e, GTSEvent*& c) { return CloneEvent(e, c); });
}

int GTSModelCloner::CloneAttributes(UTAVLTree& source, UTAVLTree& copy) {
  return CloneTree<GTSAttribute>(
      &source, copy, [&](GTSAttribute& a, GTSAttribute*& c) { return CloneAttribute(a, c); });
}

// Copies each symbol by value into a new variant. On a null item the symbols copied so far stay in
// the list, and CloneDomain frees them.
int GTSModelCloner::CloneSymbols(UTList& source, UTList& copy) {
  for (UTListCell* cell = source.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTVariant* symbol = static_cast<UTVariant*>(cell->GetItem());
    if (!symbol) return 1;
    copy.InsertItemLast(new UTVariant(*symbol));
  }
  return 0;
}

int GTSModelCloner::CloneDomain(GTSDomain& domain, GTSDomain*& copy) {
  // A missing symbol list is an error, whereas an empty one gives a domain with an empty list.
  if (!domain.GetSymbols()) return 1;
  UTList* symbols = new UTList();
  int result = CloneSymbols(*domain.GetSymbols(), *symbols);
  if (!IsSuccess(result)) {
    symbols->DeleteWithItems(UTVariant::Free);
    return result;
  }
  copy = new GTSDomain(domain.GetName(), symbols);
  return 0;
}

int GTSModelCloner::CloneParameter(GTSParameter& parameter, GTSParameter*& copy) {
  GTSExpression* expression = nullptr;
  // The expression is cloned before the parameter is created, so a failure leaves no half-built
  // parameter to free.
  int result = CloneExpression(parameter.GetExpression(), expression);
  if (!IsSuccess(result)) return result;
  copy = new GTSParameter(parameter.GetName(), parameter.GetType(), expression,
                          parameter.GetTypeName());
  return 0;
}

int GTSModelCloner::CloneObserver(GTSObserver& observer, GTSObserver*& copy) {
  GTSExpression* expression = nullptr;
  int result = CloneExpression(observer.GetExpression(), expression);
  if (!IsSuccess(result)) return result;
  // The observer keeps its source id, as variables and events do, so ids mean the same in both
  // models.
  copy = new GTSObserver(observer.GetName(), observer.GetType(), observer.GetTypeName(),
                         observer.GetId(), expression);
  return 0;
}

int GTSModelCloner::CloneVariable(GTSVariable& variable, GTSVariable*& copy) {
  // The attribute tree must exist, though it may be empty. If only a "hidden" attribute was in it,
  // the copy gets an empty tree.
  if (!variable.GetAttributes()) return 1;
  UTAVLTree* attributes = new UTAVLTree(GTSAttribute::CompareByName);
  int result = CloneAttributes(*variable.GetAttributes(), *attributes);
  if (!IsSuccess(result)) {
    attributes->DeleteWithItems(GTSAttribute::Free);
    return result;
  }
  copy = new GTSVariable(variable.GetName(), variable.GetType(), variable.GetId(), attributes,
                         variable.IsStateVariable(), variable.GetTypeName());
  return 0;
}

int GTSModelCloner::CloneEvent(GTSEvent& event, GTSEvent*& copy) {
  if (!event.GetAttributes()) return 1;
  UTAVLTree* attributes = new UTAVLTree(GTSAttribute::CompareByName);
  int result = CloneAttributes(*event.GetAttributes(), *attributes);
  // No event holds the tree yet, so it is freed here with the attributes already cloned.
  if (!IsSuccess(result)) {
    attributes->DeleteWithItems(GTSAttribute::Free);
    return result;
  }
  copy = new GTSEvent(event.GetName(), event.GetId(), attributes);
  return 0;
}

int GTSModelCloner::CloneAttribute(GTSAttribute& attribute, GTSAttribute*& copy) {
  // Tested before the distribution, so a hidden attribute without one does not fail the copy. Of
  // two attributes "hidden" and "rate", only "rate" reaches the new tree.
  if (std::strcmp(attribute.GetName().ToCString(), "hidden") == 0) return 0;
  if (!attribute.GetDistribution()) return 1;
  GTSDistributionCloner cloner;
  GTSDistribution* distribution = nullptr;
  int result = cloner.CloneDistribution(*attribute.GetDistribution(), distribution);
  if (!IsSuccess(result)) return result;
  copy = new GTSAttribute(attribute.GetName(), distribution);
  return 0;
}

int GTSModelCloner::CloneInitialisation(GTSInstructionManager& manager, GTSInstruction*& copy) {
  GTSInstruction* initialisation = m_Source->GetInitialisations();
  if (!initialisation) return 1;
  GTSInstruction* cloned = nullptr;
  int result = CloneInstruction(manager, *initialisation, cloned);
  if (!IsSuccess(result)) return result;
  // CloneInstruction reports success without a copy for a type it does not handle. Here that
  // becomes failure 1, because CloneModel dereferences the result.
  if (!cloned) return 1;
  copy = cloned;
  return 0;
}

int GTSModelCloner::CloneProcedureInstructions(GTSInstructionManager&) { return 0; }

// Copies one instruction into the manager, calling itself for the items of blocks and fix points.
// The name decides between the plain and the procedure form of each Create call, so a named source
// gives a named copy.
int GTSModelCloner::CloneInstruction(GTSInstructionManager& manager, GTSInstruction& instruction,
                                     GTSInstruction*& copy) {
  UTString const& name = instruction.GetName();
  bool named = !name.IsEmpty();
  GTSInstruction* made = nullptr;
  switch (instruction.GetType()) {
    case GTSInstruction::Assignment:
    case GTSInstruction::ConditionalAssignment: {
      GTSVariableReference* source = instruction.GetVariableReference();
      // The parts are checked before anything is allocated, so these early returns have nothing to
      // free.
      if (!source || !instruction.GetExpression()) return 1;
      bool conditional = instruction.IsConditionalAssignment();
      if (conditional && !instruction.GetCondition()) return 1;
      GTSVariableReference* variable = nullptr;
      // The reference itself is copied through its own Copy, while value and condition go through
      // CloneExpression.
      int result = source->Copy(variable);
      if (!IsSuccess(result)) return result;
      GTSExpression* value = nullptr;
      result = CloneExpression(instruction.GetExpression(), value);
      GTSExpression* condition = nullptr;
      if (IsSuccess(result) && conditional) {
        result = CloneExpression(instruction.GetCondition(), condition);
      }
      // No instruction holds the pieces yet. If the condition fails, variable and value both exist
      // and are freed; if the value fails, the condition was never tried.
      if (!IsSuccess(result)) {
        delete variable;
        delete value;
        return result;
      }
      if (conditional) {
        made = named ? manager.CreateProcedureConditionalAssignment(name, variable, condition,
                                                                    value)
                     : manager.CreateConditionalAssignment(variable, condition, value);
      } else {
        made = named ? manager.CreateProcedureAssignment(name, variable, value)
                     : manager.CreateAssignment(variable, value);
      }
      break;
    }
    case GTSInstruction::Skip:
      // The manager keeps a single skip, so every skip of the source maps to the same instruction,
      // which may then appear in several lists.
      made = named ? manager.CreateProcedureSkip(name) : manager.CreateSkip();
      break;
    case GTSInstruction::Block:
    case GTSInstruction::FixPoint: {
      UTList* instructions = new UTList();
      // A block or fix point without a list gets an empty list in the copy.
      if (UTList* source = instruction.GetInstructions()) {
        for (UTListCell* cell = source->GetNthCell(1); cell; cell = cell->GetNextCell()) {
          GTSInstruction* item = static_cast<GTSInstruction*>(cell->GetItem());
          GTSInstruction* itemCopy = nullptr;
          // A null item fails the whole block with 1 instead of being passed over.
          int result = item ? CloneInstruction(manager, *item, itemCopy) : 1;
          if (!IsSuccess(result)) {
            // The copies already made belong to the manager.
            delete instructions;
            return result;
          }
          // An item of an unhandled type has no copy and is dropped, so the new list can be
          // shorter than the source's.
          if (itemCopy) instructions->InsertItemLast(itemCopy);
        }
      }
      if (instruction.IsBlock()) {
        made = named ? manager.CreateProcedureBlock(name, instructions)
                     : manager.CreateBlock(instructions);
      } else {
        made = named ? manager.CreateProcedureFixPoint(name, instructions)
                     : manager.CreateFixPoint(instructions);
      }
      break;
    }
    default:
      // Leaves the output untouched and reports success; each caller decides what a null copy
      // means. A block drops the item, while CloneInitialisation and CloneTransition return 1.
      return 0;
  }
  if (!made) return 2;
  copy = made;
  return 0;
}

// Joins a cloned guard and action to the copied event of the same name. The new transition thus
// points into the copy's event tree and not the source's, which requires CloneEvents to have run.
int GTSModelCloner::CloneTransition(GTSInstructionManager& manager,
                                    GTSInstruction* postInstruction, GTSTransition& transition,
                                    GTSTransition*& copy) {
  if (!m_Events || !transition.GetEvent()) return 1;
  // Held in a local because the lookup takes the address of the name.
  UTString name = transition.GetEvent()->GetName();
  GTSEvent* event = static_cast<GTSEvent*>(m_Events->LookForItem(GTSEvent::CompareToName, &name));
  if (!event) return 1;
  if (!transition.GetGuard() || !transition.GetAction()) return 1;
  GTSExpression* guard = nullptr;
  int result = CloneExpression(transition.GetGuard(), guard);
  if (!IsSuccess(result)) return result;
  GTSInstruction* source = transition.GetAction();
  GTSInstruction* action = nullptr;
  // An unnamed action gets its own copy for each transition.
  if (source->GetName().IsEmpty()) {
    result = CloneInstruction(manager, *source, action);
  } else {
    // A named action is shared with the procedure of that name already copied.
    UTList* procedures = manager.GetNamedInstructions();
    // The first instruction with the name wins. The list holds what has been cloned so far, by the
    // initialisation or by blocks in earlier transitions; without a match the result is 1.
    for (UTListCell* cell = procedures->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      GTSInstruction* procedure = static_cast<GTSInstruction*>(cell->GetItem());
      if (procedure && procedure->GetName() == source->GetName()) {
        action = procedure;
        break;
      }
    }
    if (!action) result = 1;
  }
  // Until the transition is created the guard belongs to this function, so it is deleted here. Any
  // action already made stays with the manager.
  if (!IsSuccess(result) || !action) {
    delete guard;
    return IsSuccess(result) ? 1 : result;
  }
  copy = new GTSTransition(event, guard, action, postInstruction);
  return 0;
}

// Copies slot by slot, so positions are kept: with a last index of 2, slots 0, 1 and 2 are filled
// and their copies get the ids 0, 1 and 2. All of them share the one post-instruction.
int GTSModelCloner::CloneTransitions(GTSInstructionManager& manager,
                                     GTSInstruction& postInstruction, UTArray& copy) {
  UTArray* source = m_Source->GetTransitions();
  // A model without transitions is valid and gives an empty array.
  if (!source || source->IsEmpty()) return 0;
  int last = source->GetIndexOfLastItem();
  int result = 0;
  for (int i = 0; i <= last; ++i) {
    GTSTransition* transition = static_cast<GTSTransition*>(source->GetCell(i));
    // An empty slot is an error, as skipping it would leave a gap in the copy. Slots already
    // filled are freed with the partial model.
    if (!transition) return 1;
    GTSTransition* transitionCopy = nullptr;
    result = CloneTransition(manager, &postInstruction, *transition, transitionCopy);
    if (!IsSuccess(result)) return result;
    // A transition is identified by its slot everywhere, in the copy as in the source.
    transitionCopy->SetId(i);
    copy.SetCell(i, transitionCopy);
  }
  return result;
}
