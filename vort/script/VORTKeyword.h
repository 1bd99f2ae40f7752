// VORTKeyword: one keyword of the script language or of the text model format: its code and
// its text, registered in a lexer's keyword tables.
#pragma once

// Counted as "VORTKeyword". The text is an owned copy.
class VORTKeyword {
public:
  VORTKeyword(int code, const char* text);
  ~VORTKeyword();
  VORTKeyword(const VORTKeyword&) = delete;
  VORTKeyword& operator=(const VORTKeyword&) = delete;

  int GetCode() const { return _code; }
  const char* GetText() const { return _text; }

  // Frees the keyword and its text; null does nothing.
  static void Delete(void* keyword);
  // Tree orders: by code, and by text in byte order.
  static int CompareCodes(void* a, void* b);
  static int CompareTexts(void* a, void* b);
  // Lookup callbacks: the stored keyword against a code (passed by address) or a text.
  static int CompareWithCode(void* keyword, void* code);
  static int CompareWithText(void* keyword, void* text);

private:
  int _code;
  char* _text;
};
