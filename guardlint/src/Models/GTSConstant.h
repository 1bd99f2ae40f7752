// GTSConstant: the typed constant (nil, Boolean, integer, real, symbol) carried by constant
// expressions and by declarations.
#pragma once

namespace guardlint {

class GTSSymbol;

// Counted as "GTSConstant". Never owns its symbol.
class GTSConstant {
public:
  enum Type { NIL = 0, BOOLEAN = 1, INTEGER = 2, REAL = 3, SYMBOL = 4 };

  GTSConstant();
  explicit GTSConstant(bool value);
  explicit GTSConstant(int value);
  explicit GTSConstant(double value);
  explicit GTSConstant(GTSSymbol* value);
  explicit GTSConstant(GTSConstant* other);
  ~GTSConstant();
  GTSConstant(const GTSConstant&) = delete;
  GTSConstant& operator=(const GTSConstant&) = delete;

  Type GetType() const { return _type; }
  // The value when the constant has that type, else the default.
  bool ToBool(bool defaultValue) const;
  int ToInt(int defaultValue) const;
  GTSSymbol* ToSymbol(GTSSymbol* defaultValue) const;
  // The real, or the integer converted, else the default.
  double ToDouble(double defaultValue) const;
  // A new text the caller frees with QUILRawString::Delete.
  char* ToString() const;

  void Set();
  void Set(bool value);
  void Set(int value);
  void Set(double value);
  void Set(GTSSymbol* value);
  void Set(GTSConstant* other);

  // Same type and equal value (reals by ==, symbols by identity).
  bool Is() const;
  bool Is(bool value) const;
  bool Is(int value) const;
  bool Is(double value) const;
  bool Is(GTSSymbol* value) const;
  bool Is(GTSConstant* other) const;

  // Set the value; true when it changed.
  bool Update();
  bool Update(bool value);
  bool Update(int value);
  bool Update(double value);
  bool Update(GTSSymbol* value);
  bool Update(GTSConstant* other);

  static void Delete(void* constant);

private:
  Type _type;
  union {
    bool _boolean;
    int _integer;
    double _real;
    GTSSymbol* _symbol;
  } _body;
};

}  // namespace guardlint
