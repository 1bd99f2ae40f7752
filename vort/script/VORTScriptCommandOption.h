// VORTScriptCommandOption: one "name = value" written in a script command.
#pragma once

class VORTScriptExpression;

// Owns its name (a copy) and its value expression. Counted as "VORTScriptCommandOption".
class VORTScriptCommandOption {
public:
  VORTScriptCommandOption(const char* name, VORTScriptExpression* value);
  ~VORTScriptCommandOption();
  VORTScriptCommandOption(const VORTScriptCommandOption&) = delete;
  VORTScriptCommandOption& operator=(const VORTScriptCommandOption&) = delete;

  const char* GetName() const { return _name; }
  VORTScriptExpression* GetValue() const { return _value; }
  // Deletes the former value expression.
  void SetValue(VORTScriptExpression* value);

  // Frees the value, then the name; null does nothing.
  static void Delete(void* option);
  // Tree order by name (byte order), and the lookup of a stored option by a name.
  static int CompareNames(void* a, void* b);
  static int CompareWithName(void* option, void* name);

private:
  char* _name;
  VORTScriptExpression* _value;
};
