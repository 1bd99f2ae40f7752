// UTMessage: a finished numbered message with the file, line and column it refers to.
#pragma once

class UTString;

class UTMessage {
public:
  // text must not be null; file null, line and column -1.
  UTMessage(int code, const char* text);
  ~UTMessage();
  UTMessage(const UTMessage&) = delete;
  UTMessage& operator=(const UTMessage&) = delete;
  static void Free(void* message);

  int GetCode() const { return m_Code; }
  void SetCode(int code) { m_Code = code; }
  const char* GetText() const { return m_Text; }
  void SetText(const char* text);
  void SetText(UTString* text);
  // Null when unknown.
  const char* GetFileName() const { return m_FileName; }
  // name must not be null.
  void SetFileName(const char* name);
  int GetLineNumber() const { return m_LineNumber; }
  void SetLineNumber(int line) { m_LineNumber = line; }
  int GetColumnNumber() const { return m_ColumnNumber; }
  void SetColumnNumber(int column) { m_ColumnNumber = column; }
  // Delivers the three; returns the column.
  int GetMetaData(char*& file, int& line, int& column) const;
  // file may be null.
  void SetMetaData(const char* file, int line, int column);

private:
  int m_Code;
  char* m_Text;
  char* m_FileName;
  int m_LineNumber;
  int m_ColumnNumber;
};
