// TREEGENVariableDomain: the values one GTS variable takes in the Boolean-equation route, each
// with the gate variable whose equation says when the variable holds it (a value may have none).
#pragma once

class GTSVariable;
class TREEGENBooleanVariable;
class UTAVLTree;
class UTVariant;

class TREEGENVariableDomain {
public:
  // The variable stays the model's.
  explicit TREEGENVariableDomain(GTSVariable& variable);
  // Frees the value copies and the pairs; the gates belong to their equations.
  virtual ~TREEGENVariableDomain();

  GTSVariable* GetVariable() const { return _variable; }
  // UTVariant copies ordered by UTVariant::Compare.
  UTAVLTree* GetValues() const { return _values; }

  // Adds a copy of the value, without gate, unless an equal value is there.
  void SetValue(UTVariant const& value);
  // 0; the gate is set when the value has one, left unchanged otherwise.
  int GetEventEquation(UTVariant const& value, TREEGENBooleanVariable*& gate) const;
  // Sets the value's gate, adding the value when it is absent.
  void SetEventEquation(UTVariant const& value, TREEGENBooleanVariable& gate);

  // By variable name; a null entry sorts after any other.
  static int CompareByVariable(void* a, void* b);
  static int CompareToVariable(void* domain, void* variable);
  static void Free(void* domain);

private:
  TREEGENVariableDomain(TREEGENVariableDomain const&) = delete;
  TREEGENVariableDomain& operator=(TREEGENVariableDomain const&) = delete;

  UTVariant* FindValue(UTVariant const& value) const;

  GTSVariable* _variable;
  UTAVLTree* _values;
  UTAVLTree* _gates;
};
