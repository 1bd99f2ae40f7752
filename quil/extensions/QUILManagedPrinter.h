// QUILManagedPrinter: writes managed matrices as tab-separated tables and single managed values
// in their text form, for the engine's result tables.
#pragma once

class QUILManagedMatrix;
class QUILManagedValue;
class QUILMessenger;
class QUILStream;

// Owns a messenger holding the pattern 3001 "Unable to open file '%1'". Counted as
// "QUILManagedPrinter".
class QUILManagedPrinter {
public:
  QUILManagedPrinter();
  ~QUILManagedPrinter();
  QUILManagedPrinter(const QUILManagedPrinter&) = delete;
  QUILManagedPrinter& operator=(const QUILManagedPrinter&) = delete;

  QUILMessenger* GetMessenger() const { return _messenger; }
  char GetSeparator() const { return _separator; }

  // Each row in use: its cells separated by the separator (a missing cell writes nothing),
  // then a line feed and a flush. Nothing for a matrix without rows.
  void PrintMatrix(QUILManagedMatrix* matrix, QUILStream* stream);
  // The value's text form through Put(const char*), so its backslash escapes are interpreted.
  void PrintValue(QUILManagedValue* value, QUILStream* stream);

private:
  QUILMessenger* _messenger;
  char _separator;
};
