// TREEGENVariableKOVA: the values one GTS variable takes in the compiled model, each with the
// sum of products (a decision-diagram handle) under which the variable holds it.
#pragma once

class GTSVariable;
class KOVAHandle;
class UTAVLTree;
class UTVariant;

class TREEGENVariableKOVA {
public:
  // The variable stays the model's.
  explicit TREEGENVariableKOVA(GTSVariable& variable);
  // Frees the value copies and the pairs; the handles are the factory's.
  virtual ~TREEGENVariableKOVA();

  GTSVariable* GetVariable() const { return _variable; }
  // UTVariant copies ordered by UTVariant::Compare.
  UTAVLTree* GetValues() const { return _values; }

  // Adds a copy of the value, without sum, unless an equal value is there.
  void SetValue(UTVariant const& value);
  // 0; the handle is set when the value has one, left unchanged otherwise.
  int GetSumOfProducts(UTVariant const& value, KOVAHandle*& handle) const;
  // Replaces the value's handle, adding the value when it is absent.
  void SetSumOfProducts(UTVariant const& value, KOVAHandle& handle);

  // By variable name; a null entry sorts after any other.
  static int CompareByVariable(void* a, void* b);
  // An entry against a bare GTSVariable, by name.
  static int CompareToVariable(void* entry, void* variable);
  static void Free(void* entry);

private:
  TREEGENVariableKOVA(TREEGENVariableKOVA const&) = delete;
  TREEGENVariableKOVA& operator=(TREEGENVariableKOVA const&) = delete;

  UTVariant* FindValue(UTVariant const& value) const;

  GTSVariable* _variable;
  UTAVLTree* _values;
  UTAVLTree* _sums;
};
