// VORTScriptEnvironment: the variables and options of a script run, looked up by name here and
// then in the enclosing environments.
#pragma once

class QUILAVLTree;
class VORTScriptVariable;

// Owns its variables and its enclosing environment. Counted as "VORTScriptEnvironment".
class VORTScriptEnvironment {
public:
  explicit VORTScriptEnvironment(VORTScriptEnvironment* enclosing);
  // Deletes the enclosing environment first, then every variable.
  ~VORTScriptEnvironment();
  VORTScriptEnvironment(const VORTScriptEnvironment&) = delete;
  VORTScriptEnvironment& operator=(const VORTScriptEnvironment&) = delete;

  VORTScriptEnvironment* GetEnclosingEnvironment() const { return _enclosing; }
  QUILAVLTree* GetVariables() const { return _variables; }

  // The first variable of that name walking outward from this environment, or null.
  VORTScriptVariable* LookForVariable(const char* name);
  // The variable of that name found by LookForVariable, or a new one in this environment.
  VORTScriptVariable* LookForOrNewVariable(const char* name);
  // Deletes every variable of this environment.
  void DeleteVariables();

private:
  VORTScriptEnvironment* _enclosing;
  QUILAVLTree* _variables;
};
