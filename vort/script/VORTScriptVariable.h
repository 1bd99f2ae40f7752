// VORTScriptVariable: one named value of a script environment (a script variable or an option).
#pragma once

class QUILManagedValue;
class VORTScriptEnvironment;

// Owns its name (a copy) and one reference to its value (nil at creation). Counted as
// "VORTScriptVariable".
class VORTScriptVariable {
public:
  // Inserts the new variable into the environment's tree.
  VORTScriptVariable(VORTScriptEnvironment* environment, const char* name);
  ~VORTScriptVariable();
  VORTScriptVariable(const VORTScriptVariable&) = delete;
  VORTScriptVariable& operator=(const VORTScriptVariable&) = delete;

  VORTScriptEnvironment* GetEnvironment() const { return _environment; }
  const char* GetName() const { return _name; }
  QUILManagedValue* GetValue() const { return _value; }

  // Frees the variable; null does nothing. It does not take it out of its environment's tree.
  static void Delete(void* variable);
  // Tree order by name (byte order, a null name first), and the lookup by a name.
  static int CompareNames(void* a, void* b);
  static int CompareWithName(void* variable, void* name);

private:
  VORTScriptEnvironment* _environment;
  char* _name;
  QUILManagedValue* _value;
};
