// UTMessenger: registry of message patterns ordered by code and of built messages.
#include "ov3c/frontend/UTMessenger.h"

#include "ov3c/frontend/UTMessage.h"
#include "ov3c/frontend/UTMessagePattern.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCursor.h"
#include "utility/UTRawString.h"

// Keeps one registry that owns its patterns, in a tree sorted by code, and its messages, in a
// list. SetUp has to run before Get returns a registry, and TearDown ends the life of the patterns
// and messages still held. Building from a pattern runs from the lookup by code through
// BuildMessage to AddMessage, which stores the message and frees the temporary text.
UTMessenger* UTMessenger::m_Messenger = nullptr;

// The cast picks the static two-pointer overload of CompareCodes as the tree's ordering.
UTMessenger::UTMessenger()
    : m_Patterns(new UTAVLTree(static_cast<int (*)(void*, void*)>(
          &UTMessagePattern::CompareCodes))),
      m_Messages(new UTList()) {}

UTMessenger::~UTMessenger() {
  m_Messages->DeleteWithItems(UTMessage::Free);
  m_Patterns->DeleteWithItems(UTMessagePattern::Free);
}

void UTMessenger::SetUp() {
  if (!m_Messenger) m_Messenger = new UTMessenger();
}

void UTMessenger::TearDown() {
  delete m_Messenger;
  // Clearing the pointer lets a later SetUp create a new registry; otherwise Get would return the
  // deleted one.
  m_Messenger = nullptr;
}

int UTMessenger::GetNumberOfMessagePatterns() const { return m_Patterns->GetItemNumber(); }

UTMessagePattern* UTMessenger::LookForMessagePattern(int code) const {
  // The search key is the address of an int, not a pattern, so it needs another comparer than the
  // tree's own; both go by code, which keeps search and order consistent.
  return static_cast<UTMessagePattern*>(m_Patterns->LookForItem(
      static_cast<int (*)(void*, void*)>(&UTMessagePattern::CompareCode), &code));
}

UTMessagePattern* UTMessenger::NewMessagePattern(int code, int numberOfArguments,
                                                 const char* text) {
  // Removing first keeps one pattern per code. The old pattern's text is released before the new
  // text is copied, so text must not come from that pattern's GetText.
  DeleteMessagePattern(code);
  UTMessagePattern* pattern = new UTMessagePattern(code, numberOfArguments, text);
  m_Patterns->InsertItem(pattern);
  return pattern;
}

void UTMessenger::DeleteMessagePattern(int code) {
  UTMessagePattern* pattern = LookForMessagePattern(code);
  if (!pattern) return;
  // The pattern leaves the tree before it is deleted, so the tree is not left with a dangling
  // pointer.
  m_Patterns->RemoveItem(pattern);
  delete pattern;
}

UTAVLTreeCursor* UTMessenger::NewCursorOnMessagePatterns() { return m_Patterns->NewCursor(); }

int UTMessenger::GetNumberOfMessages() const { return m_Messages->GetItemNumber(); }

UTMessage* UTMessenger::NewMessage(int code, const char* text) {
  UTMessage* message = new UTMessage(code, text);
  m_Messages->InsertItemLast(message);
  return message;
}

// Takes ownership of text, which callers must not use afterwards.
UTMessage* UTMessenger::AddMessage(int code, char* text) {
  UTMessage* message = NewMessage(code, text);
  UTRawString::Free(text);
  return message;
}

UTMessage* UTMessenger::NewMessageFromPattern(int code, const char* a1, const char* a2,
                                              const char* a3, const char* a4, const char* a5) {
  return NewMessageFromPattern(LookForMessagePattern(code), a1, a2, a3, a4, a5);
}

UTMessage* UTMessenger::NewMessageFromPattern(UTMessagePattern* pattern, const char* a1,
                                              const char* a2, const char* a3, const char* a4,
                                              const char* a5) {
  // The overloads taking a code pass their lookup result on unchecked; an unknown code ends here,
  // with no message added.
  if (!pattern) return nullptr;
  return AddMessage(pattern->GetCode(), pattern->BuildMessage(a1, a2, a3, a4, a5));
}

UTMessage* UTMessenger::NewMessageFromPattern(int code, int argc, char** argv) {
  return NewMessageFromPattern(LookForMessagePattern(code), argc, argv);
}

UTMessage* UTMessenger::NewMessageFromPattern(UTMessagePattern* pattern, int argc, char** argv) {
  if (!pattern) return nullptr;
  return AddMessage(pattern->GetCode(), pattern->BuildMessage(argc, argv));
}

UTListCursor* UTMessenger::NewCursorOnMessages() { return m_Messages->NewCursor(); }

// Message pointers handed out earlier are invalid after this.
void UTMessenger::ResetMessages() { m_Messages->DeleteItems(UTMessage::Free); }
