// QUILMessagePattern: a numbered message text with placeholders "%1" to "%9" that a messenger
// fills with the arguments of each message it raises.
#pragma once

// Constructed and destroyed by QUILMessenger; counted as "QUILMessagePattern".
class QUILMessagePattern {
public:
  // Copies the text, which must be present.
  QUILMessagePattern(int code, int numberOfArguments, const char* text);
  ~QUILMessagePattern();
  QUILMessagePattern(const QUILMessagePattern&) = delete;
  QUILMessagePattern& operator=(const QUILMessagePattern&) = delete;

  int GetCode() const { return _code; }
  char* GetText() const { return _text; }

  // This code minus code.
  int CompareCode(int code) const { return _code - code; }
  // This code minus the other's.
  int CompareCodes(QUILMessagePattern* other) const { return _code - other->_code; }

  // A new raw string (the caller releases it): the text with "%i" replaced, everywhere, by
  // argument i for every present argument i up to the number of arguments; an absent argument
  // leaves its placeholder. Arguments are inserted as they stand; placeholders are filled in the
  // order 1, 2, ..., so a "%2" inside the first argument is filled by the second.
  char* BuildMessage(const char* a1 = nullptr, const char* a2 = nullptr, const char* a3 = nullptr,
                     const char* a4 = nullptr, const char* a5 = nullptr);
  // The same with the first numberOfArguments texts of the array, which must be present.
  char* BuildMessage(int numberOfArguments, char** arguments);

  // Deletes a pattern given as an item; null does nothing.
  static void Delete(void* pattern);
  // Pattern first, code passed by address: the lookup callback of the pattern tree.
  static int CompareCode(void* pattern, void* code);
  // The ordering callback of the pattern tree.
  static int CompareCodes(void* pattern, void* other);

private:
  // Replaces every "%i" of message by argument; the former text is released.
  void _BuildArgument(char*& message, int i, const char* argument);

  int _code;
  int _numberOfArguments;
  char* _text;
};
