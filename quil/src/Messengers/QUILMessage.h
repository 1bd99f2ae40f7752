// QUILMessage: one raised message of a messenger: code, final text and, when known, the file,
// line and column where the problem lies.
#pragma once

class QUILString;

// Constructed and destroyed by QUILMessenger; counted as "QUILMessage". Line and column are -1
// when not set; the file name is null when not set.
class QUILMessage {
public:
  // Copies the text, which must be present.
  QUILMessage(int code, const char* text);
  ~QUILMessage();
  QUILMessage(const QUILMessage&) = delete;
  QUILMessage& operator=(const QUILMessage&) = delete;

  int GetCode() const { return _code; }
  void SetCode(int code) { _code = code; }
  char* GetText() const { return _text; }
  // Replaces the text by a copy of a present text.
  void SetText(const char* text);
  void SetText(QUILString* text);
  char* GetFileName() const { return _fileName; }
  // Replaces the file name by a copy of a present text.
  void SetFileName(const char* fileName);
  int GetLineNumber() const { return _lineNumber; }
  void SetLineNumber(int lineNumber) { _lineNumber = lineNumber; }
  int GetColumnNumber() const { return _columnNumber; }
  void SetColumnNumber(int columnNumber) { _columnNumber = columnNumber; }

  // The three location fields; the file name is not a copy.
  void GetMetaData(char*& fileName, int& lineNumber, int& columnNumber) const;
  // The file name becomes a copy of fileName, or none for null.
  void SetMetaData(const char* fileName, int lineNumber, int columnNumber);

  // Deletes a message given as an item; null does nothing.
  static void Delete(void* message);

private:
  int _code;
  char* _text;
  char* _fileName;
  int _lineNumber;
  int _columnNumber;
};
