// UTMessagePattern: a numbered message text with positional placeholders "%1", "%2", ...
#pragma once

class UTMessagePattern {
public:
  // text must not be null; it is copied.
  UTMessagePattern(int code, int numberOfArguments, const char* text);
  ~UTMessagePattern();
  UTMessagePattern(const UTMessagePattern&) = delete;
  UTMessagePattern& operator=(const UTMessagePattern&) = delete;
  static void Free(void* pattern);

  int GetCode() const { return m_Code; }
  int GetNumberOfArguments() const { return m_NumberOfArguments; }
  const char* GetText() const { return m_Text; }

  // Code minus the key.
  int CompareCode(int key) const { return m_Code - key; }
  // The pattern's code minus the int the key points to. No null accepted.
  static int CompareCode(void* pattern, void* key);
  int CompareCodes(UTMessagePattern* other) const { return m_Code - other->m_Code; }
  static int CompareCodes(void* a, void* b);

  // The finished text: each placeholder up to the number of arguments replaced by its non-null
  // argument, in order 1 to 5. The caller releases it with UTRawString::Free.
  char* BuildMessage(const char* a1, const char* a2 = nullptr, const char* a3 = nullptr,
                     const char* a4 = nullptr, const char* a5 = nullptr) const;
  // The same with argv[i-1] for placeholder i, up to argc and the number of arguments.
  char* BuildMessage(int argc, char** argv) const;
  // Replaces every "%number" in text by argument; the old text is released.
  static void BuildArgument(char*& text, int number, const char* argument);

private:
  int m_Code;
  int m_NumberOfArguments;
  char* m_Text;
};
