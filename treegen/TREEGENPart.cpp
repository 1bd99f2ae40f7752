// TREEGENPart: a group of transitions with their variables and events, numbered part-locally.
#include "treegen/TREEGENPart.h"

#include "gtscore/GTSEvent.h"
#include "gtscore/GTSVariable.h"
#include "utility/UTArray.h"
#include "utility/UTAVLTree.h"
#include "utility/UTIdentifier.h"

// Builds a part of a model in which events and variables are numbered from 0, and keeps tables to
// go back and forth between the numberings. Create renumbers the shared elements themselves and
// saves each variable's former identifier, which GetVariableID later reads. Because another part
// may renumber the same elements, RestoreIdentifiers must run before a part is explored again.
int TREEGENPart::Create(UTAVLTree* domains, UTAVLTree* variables, UTAVLTree* events,
                        UTAVLTree* parameters, UTAVLTree* observers,
                        GTSInstructionManager* instructions, GTSInstruction* assertion,
                        UTArray* transitions, TREEGENPart*& part) {
  if (!variables || !events) return 1;
  // The table gets at least one cell even for an empty tree; readers of the tables therefore test
  // each cell for null.
  UTArray* eventTable = new UTArray(events->GetItemNumber() > 0 ? events->GetItemNumber() : 1);
  int k = 0;
  UTAVLTreeCursor eventCursor(*events);
  for (eventCursor.ResetOnFirstItem(); !eventCursor.IsAfterLastItem(); eventCursor.Increment()) {
    GTSEvent* event = static_cast<GTSEvent*>(eventCursor.GetItem());
    event->SetId(k);
    eventTable->SetCell(k++, event);
  }
  UTArray* identifiers =
      new UTArray(variables->GetItemNumber() > 0 ? variables->GetItemNumber() : 1);
  k = 0;
  UTAVLTreeCursor variableCursor(*variables);
  for (variableCursor.ResetOnFirstItem(); !variableCursor.IsAfterLastItem();
       variableCursor.Increment()) {
    GTSVariable* variable = static_cast<GTSVariable*>(variableCursor.GetItem());
    // The former identifier is saved before the next line overwrites it. A variable with
    // identifier 17 met third leaves 17 in cell 2 and becomes 2.
    identifiers->SetCell(k, new UTIdentifier(variable->GetId()));
    variable->SetId(k++);
  }
  // The base model builds its variable array from the identifiers just given.
  part = new TREEGENPart(domains, variables, events, parameters, observers, instructions,
                         assertion, transitions, eventTable, identifiers);
  return 0;
}

TREEGENPart::TREEGENPart(UTAVLTree* domains, UTAVLTree* variables, UTAVLTree* events,
                         UTAVLTree* parameters, UTAVLTree* observers,
                         GTSInstructionManager* instructions, GTSInstruction* assertion,
                         UTArray* transitions, UTArray* eventTable, UTArray* identifiers)
    : GTSAbstractModel(domains, variables, events, parameters, observers, instructions, assertion,
                       transitions),
      _events(eventTable),
      _identifiers(identifiers) {}

// Deletes the containers the part took over, but not the domains, the manager or the assertion,
// which are shared. The saved identifiers were allocated in Create for this part alone, so they go
// with their array.
TREEGENPart::~TREEGENPart() {
  delete m_Variables;
  delete m_Events;
  delete m_Parameters;
  delete m_Observers;
  delete m_Transitions;
  delete m_VariableArray;
  delete _events;
  _identifiers->DeleteWithItems(UTIdentifier::Free);
}

// Maps a part-local number back to the number the variable had when Create ran, whatever
// identifier it holds now.
int TREEGENPart::GetVariableID(int k) {
  UTIdentifier* identifier = static_cast<UTIdentifier*>(_identifiers->GetCell(k));
  return identifier ? identifier->GetId() : 0;
}

// The cell position is the part-local identifier in both arrays, so writing the index back is
// enough. The elements are shared, so this overwrites the numbers another part gave them: call it
// for one part at a time, right before use.
void TREEGENPart::RestoreIdentifiers() {
  int size = _events->GetSize();
  for (int k = 0; k < size; ++k) {
    GTSEvent* event = static_cast<GTSEvent*>(_events->GetCell(k));
    if (event) event->SetId(k);
  }
  size = m_VariableArray ? m_VariableArray->GetSize() : 0;
  for (int k = 0; k < size; ++k) {
    GTSVariable* variable = static_cast<GTSVariable*>(m_VariableArray->GetCell(k));
    if (variable) variable->SetId(k);
  }
}
