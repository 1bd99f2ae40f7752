// GTSSymbol: a named symbol of guardlint's model, created once per name by the model and shared
// by every set, constant and expression that names it.
#pragma once

namespace guardlint {

class GTSType;

// Counted as "GTSSymbol"; owns a copy of its name.
class GTSSymbol {
public:
  explicit GTSSymbol(const char* name);
  ~GTSSymbol();
  GTSSymbol(const GTSSymbol&) = delete;
  GTSSymbol& operator=(const GTSSymbol&) = delete;

  char* GetName() const { return _name; }
  // A new copy of the name, released by the caller with QUILRawString::Delete.
  char* CopyName() const;
  int CompareName(const char* name) const;
  int CompareNames(GTSSymbol* other) const;
  // The model's type of the registered set holding only this symbol, once a checker has asked
  // the model for it; null before. Not owned: the model deletes types and symbols together.
  GTSType* GetSingletonType() const { return _singletonType; }
  void SetSingletonType(GTSType* type) { _singletonType = type; }

  static void Delete(void* symbol);
  // Symbol first; a null name sorts before every other.
  static int CompareName(void* symbol, void* name);
  static int CompareNames(void* symbol, void* other);

private:
  char* _name;
  GTSType* _singletonType;
};

}  // namespace guardlint
