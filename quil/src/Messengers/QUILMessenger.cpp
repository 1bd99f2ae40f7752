// QUILMessenger: pattern catalogue ordered by code and the messages raised from it, in order.
#include "quil/src/Messengers/QUILMessenger.h"

#include <cstdio>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "quil/src/Messengers/QUILMessage.h"
#include "quil/src/Messengers/QUILMessagePattern.h"
#if QUIL_ENGINE_BUILD
#include "quil/src/Basics/QUILFileStream.h"
#endif

// The pointers start as null so that the handler can delete both containers wherever the failure
// occurred: deleting null does nothing. The stream is made last, so no later allocation can fail
// and leave it behind. The trace call comes after the block because a constructor that throws is
// never followed by its destructor, which makes the matching TraceDelete call.
QUILMessenger::QUILMessenger()
    : _messagePatterns(nullptr),
      _messages(nullptr)
#if QUIL_ENGINE_BUILD
      ,
      _outputStream(nullptr)
#endif
{
  // A failed allocation (an exception in the engine build) frees what was made before it.
  try {
    _messagePatterns = new QUILAVLTree(QUILMessagePattern::CompareCodes);
    _messages = new QUILList();
#if QUIL_ENGINE_BUILD
    _outputStream = new QUILFileStream(false, stderr);
#endif
  } catch (...) {
    delete _messages;
    delete _messagePatterns;
    throw;
  }
  QUILMemoryManager::TraceNew(this, "QUILMessenger");
}

QUILMessenger::~QUILMessenger() {
  QUILMemoryManager::TraceDelete(this, "QUILMessenger");
  // Messages hold their own copies of their texts, so none of them refers to a pattern.
  _messages->DeleteWithItems(QUILMessage::Delete);
  _messagePatterns->DeleteWithItems(QUILMessagePattern::Delete);
#if QUIL_ENGINE_BUILD
  delete _outputStream;
#endif
}

int QUILMessenger::GetNumberOfMessagePatterns() { return _messagePatterns->GetNumberOfItems(); }

QUILMessagePattern* QUILMessenger::LookForMessagePattern(int code) {
  // The lookup callback subtracts in the same direction as the ordering callback, pattern code
  // minus sought code: pattern 12 against code 10 gives 2 in both. Changing the sign of one alone
  // would send searches down the wrong branch.
  return static_cast<QUILMessagePattern*>(
      _messagePatterns->LookForItem(QUILMessagePattern::CompareCode, &code));
}

QUILMessagePattern* QUILMessenger::NewMessagePattern(int code, int numberOfArguments,
                                                     const char* text) {
  // Removing the former pattern first keeps codes unique in the tree. Pointers to that pattern
  // become invalid here, and text must not point into it, since the copy is made afterwards.
  DeleteMessagePattern(code);
  QUILMessagePattern* pattern = new QUILMessagePattern(code, numberOfArguments, text);
  try {
    // Until the insertion succeeds the tree does not own the pattern, so a failure has to free it
    // here.
    _messagePatterns->InsertItem(pattern);
  } catch (...) {
    QUILMessagePattern::Delete(pattern);
    throw;
  }
  return pattern;
}

void QUILMessenger::DeleteMessagePattern(int code) {
  QUILMessagePattern* pattern = LookForMessagePattern(code);
  if (!pattern) return;
  // The pattern leaves the tree before it is freed; otherwise the next lookup could compare
  // against freed memory.
  _messagePatterns->RemoveItem(pattern);
  QUILMessagePattern::Delete(pattern);
}

QUILCursor* QUILMessenger::NewCursorOnMessagePatterns() { return _messagePatterns->NewCursor(); }

int QUILMessenger::GetNumberOfMessages() { return _messages->GetNumberOfItems(); }

QUILMessage* QUILMessenger::NewMessage(int code, const char* text) {
  QUILMessage* message = new QUILMessage(code, text);
  try {
    // The list owns the message only once it is inserted. The pointer returned is valid until
    // ResetMessages, PrintMessages or the destructor deletes the message.
    _messages->InsertItemLast(message);
  } catch (...) {
    QUILMessage::Delete(message);
    throw;
  }
  return message;
}

QUILMessage* QUILMessenger::NewMessageFromPattern(int code, const char* a1, const char* a2,
                                                  const char* a3, const char* a4,
                                                  const char* a5) {
  QUILMessagePattern* pattern = LookForMessagePattern(code);
  if (!pattern) return NewMessage(code, "");
  return NewMessageFromPattern(pattern, a1, a2, a3, a4, a5);
}

QUILMessage* QUILMessenger::NewMessageFromPattern(QUILMessagePattern* pattern, const char* a1,
                                                  const char* a2, const char* a3, const char* a4,
                                                  const char* a5) {
  // The built text belongs to this method, and NewMessage stores a copy, so it is released on
  // success and on failure alike. With the text "%1 in %2", two declared arguments, "x" for a1 and
  // null for a2, the message reads "x in %2".
  char* text = pattern->BuildMessage(a1, a2, a3, a4, a5);
  QUILMessage* message = nullptr;
  try {
    message = NewMessage(pattern->GetCode(), text);
  } catch (...) {
    QUILRawString::Delete(text);
    throw;
  }
  QUILRawString::Delete(text);
  return message;
}

QUILMessage* QUILMessenger::NewMessageFromPattern(int code, int numberOfArguments,
                                                  char** arguments) {
  QUILMessagePattern* pattern = LookForMessagePattern(code);
  if (!pattern) return NewMessage(code, "");
  return NewMessageFromPattern(pattern, numberOfArguments, arguments);
}

QUILMessage* QUILMessenger::NewMessageFromPattern(QUILMessagePattern* pattern,
                                                  int numberOfArguments, char** arguments) {
  // The smaller of the two argument counts decides how many texts are used: three texts given to a
  // pattern declared with two fill only "%1" and "%2".
  char* text = pattern->BuildMessage(numberOfArguments, arguments);
  QUILMessage* message = NewMessage(pattern->GetCode(), text);
  QUILRawString::Delete(text);
  return message;
}

QUILCursor* QUILMessenger::NewCursorOnMessages() { return _messages->NewCursor(); }

void QUILMessenger::ResetMessages() { _messages->DeleteItems(QUILMessage::Delete); }

#if QUIL_ENGINE_BUILD
void QUILMessenger::PrintMessages() {
  QUILCursor* cursor = _messages->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
    PrintMessage(static_cast<QUILMessage*>(cursor->GetItem()));
  // The cursor goes before the messages it walked over are deleted. As the list is emptied
  // afterwards, a second call prints only messages raised since.
  delete cursor;
  ResetMessages();
}

void QUILMessenger::PrintMessage(QUILMessage* message) {
  QUILStream* output = _outputStream;
  output->Put("Error");
  if (message->GetCode() != -1) {
    output->Put(" code: ");
    output->Put(message->GetCode());
  }
  if (message->GetFileName()) {
    output->Put(" file: ");
    output->Put(static_cast<const char*>(message->GetFileName()));
  }
  if (message->GetLineNumber() != -1) {
    output->Put(" line: ");
    output->Put(message->GetLineNumber());
  }
  if (message->GetColumnNumber() != -1) {
    output->Put(" column: ");
    output->Put(message->GetColumnNumber());
  }
  output->Putln();
  output->Put(static_cast<const char*>(message->GetText()));
  output->Putln();
  output->Put("---");
  output->Putln();
  output->Putln();
}
#endif
