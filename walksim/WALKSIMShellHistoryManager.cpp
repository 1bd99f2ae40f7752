// WALKSIMShellHistoryManager: bounded step list of the shell.
#include "walksim/WALKSIMShellHistoryManager.h"

#include "utility/UTIdentifier.h"
#include "utility/UTString.h"

// Keeps the shell's steps in order of arrival, each element owning its identifier and text.
// StepForward appends at the end and StepBack frees from the end, while a full list loses its
// oldest step at the front.
WALKSIMShellHistoryElement::WALKSIMShellHistoryElement(UTIdentifier* identifier, UTString* text)
    : m_Identifier(identifier), m_Text(text) {}

WALKSIMShellHistoryElement::~WALKSIMShellHistoryElement() {
  delete m_Identifier;
  delete m_Text;
}

void WALKSIMShellHistoryElement::Free(void* element) {
  delete static_cast<WALKSIMShellHistoryElement*>(element);
}

WALKSIMShellHistoryManager::WALKSIMShellHistoryManager() {}

WALKSIMShellHistoryManager::~WALKSIMShellHistoryManager() {
  m_Steps.DeleteItems(WALKSIMShellHistoryElement::Free);
}

int WALKSIMShellHistoryManager::StepForward(UTIdentifier* identifier, UTString* text) {
  // Room is made before the insertion, so the count goes from 500 to 499 and back, never above the
  // capacity.
  if (IsFull()) WALKSIMShellHistoryElement::Free(m_Steps.RemoveFirstItem());
  m_Steps.InsertItemLast(new WALKSIMShellHistoryElement(identifier, text));
  return 0;
}

int WALKSIMShellHistoryManager::StepBack() {
  if (m_Steps.IsEmpty()) return 3;
  WALKSIMShellHistoryElement::Free(m_Steps.RemoveLastItem());
  return 0;
}

void WALKSIMShellHistoryManager::Reset() { m_Steps.DeleteItems(WALKSIMShellHistoryElement::Free); }
