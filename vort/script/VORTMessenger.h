// VORTMessenger: the engine's numbered message catalogue and the printer of recorded messages on
// standard error.
#pragma once

class QUILFileStream;
class QUILMessage;
class QUILMessenger;
class VORTInterpreter;

// Holds the QUIL messenger of the catalogue without owning it, and owns its stream on standard
// error. Counted as "VORTMessenger".
class VORTMessenger {
public:
  explicit VORTMessenger(VORTInterpreter* interpreter);
  ~VORTMessenger();
  VORTMessenger(const VORTMessenger&) = delete;
  VORTMessenger& operator=(const VORTMessenger&) = delete;

  VORTInterpreter* GetInterpreter() const { return _interpreter; }
  QUILMessenger* GetMessenger() const { return _messenger; }
  QUILFileStream* GetOutputStream() const { return _outputStream; }

  // Keeps the messenger and registers the catalogue's patterns in it.
  void InitializeMessages(QUILMessenger* messenger);
  // "ERROR", the known parts of " code: ", " file: ", " line: ", " column: ", the text on its
  // own line, "---" and an empty line; every line flushed.
  void PrintMessage(QUILMessage* message);
  // The layout of PrintMessage headed "WARNING", for a text that is not recorded.
  void PrintWarning(int code, const char* text);

  // Number of patterns of the catalogue.
  static int GetNumberOfPatterns();

private:
  VORTInterpreter* _interpreter;
  QUILMessenger* _messenger;
  QUILFileStream* _outputStream;
};
