// MONTEStringsManipulations: single-character rewrites of model names (the length never
// changes); each returns a new string owned by the caller and leaves the input unchanged.
#pragma once

class UTString;

class MONTEStringsManipulations {
public:
  // '.' and ':' become '_'.
  static UTString* changeCaracteresToUTString(UTString const& text);
  // '.' and '-' become '_'.
  static UTString* changeStringToCPP(UTString const& text);
  // ASCII letters a to z become capitals; every other byte is kept.
  static UTString* changeStringToUpper(UTString const& text);
  static void changeCharToUpper(char* c);
};
