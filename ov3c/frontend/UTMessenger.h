// UTMessenger: process-wide registry of numbered message patterns (at most one per code) and
// of the messages built from them, in creation order.
#pragma once

class UTAVLTree;
class UTAVLTreeCursor;
class UTList;
class UTListCursor;
class UTMessage;
class UTMessagePattern;

class UTMessenger {
public:
  // Creates the singleton (no pattern, no message) when absent.
  static void SetUp();
  static UTMessenger* Get() { return m_Messenger; }
  // Deletes every message and pattern, then the registry.
  static void TearDown();

  int GetNumberOfMessagePatterns() const;
  // Null when no pattern has the code.
  UTMessagePattern* LookForMessagePattern(int code) const;
  // Replaces a pattern of the same code.
  UTMessagePattern* NewMessagePattern(int code, int numberOfArguments, const char* text);
  void DeleteMessagePattern(int code);
  // In code order; the caller deletes the cursor.
  UTAVLTreeCursor* NewCursorOnMessagePatterns();

  int GetNumberOfMessages() const;
  UTMessage* NewMessage(int code, const char* text);
  // Null when no pattern carries the code.
  UTMessage* NewMessageFromPattern(int code, const char* a1, const char* a2 = nullptr,
                                   const char* a3 = nullptr, const char* a4 = nullptr,
                                   const char* a5 = nullptr);
  UTMessage* NewMessageFromPattern(UTMessagePattern* pattern, const char* a1,
                                   const char* a2 = nullptr, const char* a3 = nullptr,
                                   const char* a4 = nullptr, const char* a5 = nullptr);
  UTMessage* NewMessageFromPattern(int code, int argc, char** argv);
  UTMessage* NewMessageFromPattern(UTMessagePattern* pattern, int argc, char** argv);
  // In creation order; the caller deletes the cursor.
  UTListCursor* NewCursorOnMessages();
  // Deletes every message; the patterns remain.
  void ResetMessages();

private:
  UTMessenger();
  ~UTMessenger();
  UTMessenger(const UTMessenger&) = delete;
  UTMessenger& operator=(const UTMessenger&) = delete;
  UTMessage* AddMessage(int code, char* text);

  static UTMessenger* m_Messenger;
  UTAVLTree* m_Patterns;
  UTList* m_Messages;
};
