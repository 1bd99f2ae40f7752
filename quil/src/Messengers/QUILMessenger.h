// QUILMessenger: a catalogue of numbered message patterns and the list of the messages raised
// from them, in the order raised, for the program to print at the end.
#pragma once

class QUILAVLTree;
class QUILCursor;
class QUILList;
class QUILMessage;
class QUILMessagePattern;
#if QUIL_ENGINE_BUILD
class QUILStream;
#endif

// Counted as "QUILMessenger". It owns its patterns and messages; the pointers it returns stay
// valid until the pattern or message is deleted.
class QUILMessenger {
public:
  // Empty catalogue, no message (engine build: and an output stream on standard error).
  QUILMessenger();
  // Deletes every message, then every pattern (and the output stream; standard error stays open).
  ~QUILMessenger();
  QUILMessenger(const QUILMessenger&) = delete;
  QUILMessenger& operator=(const QUILMessenger&) = delete;

  int GetNumberOfMessagePatterns();
  // The pattern of that code, or null.
  QUILMessagePattern* LookForMessagePattern(int code);
  // Registers a pattern, first deleting one of the same code: the last text registered stays.
  QUILMessagePattern* NewMessagePattern(int code, int numberOfArguments, const char* text);
  void DeleteMessagePattern(int code);
  // Patterns in increasing code order; the caller deletes the cursor.
  QUILCursor* NewCursorOnMessagePatterns();

  int GetNumberOfMessages();
  // Records a message with a copy of the text at the end of the list; the caller may then set
  // its location.
  QUILMessage* NewMessage(int code, const char* text);
  // Fills the pattern of the code with the present arguments and records the message. A code
  // without pattern records a message of that code with an empty text.
  QUILMessage* NewMessageFromPattern(int code, const char* a1 = nullptr, const char* a2 = nullptr,
                                     const char* a3 = nullptr, const char* a4 = nullptr,
                                     const char* a5 = nullptr);
  QUILMessage* NewMessageFromPattern(QUILMessagePattern* pattern, const char* a1 = nullptr,
                                     const char* a2 = nullptr, const char* a3 = nullptr,
                                     const char* a4 = nullptr, const char* a5 = nullptr);
  // The same with the first numberOfArguments texts of the array, which must be present.
  QUILMessage* NewMessageFromPattern(int code, int numberOfArguments, char** arguments);
  QUILMessage* NewMessageFromPattern(QUILMessagePattern* pattern, int numberOfArguments,
                                     char** arguments);
  // Messages in the order raised; the caller deletes the cursor.
  QUILCursor* NewCursorOnMessages();
  // Deletes every message; the catalogue stays.
  void ResetMessages();

#if QUIL_ENGINE_BUILD
  // Prints every message in the order raised on the output stream, then deletes them.
  void PrintMessages();
  // "Error", then " code: ", " file: ", " line: ", " column: " where known, a line feed, the
  // text, a line feed, "---", a line feed and an empty line; every line flushed.
  void PrintMessage(QUILMessage* message);
#endif

private:
  QUILAVLTree* _messagePatterns;
  QUILList* _messages;
#if QUIL_ENGINE_BUILD
  QUILStream* _outputStream;
#endif
};
