// KOVAConstant: a typed constant of the decision-diagram package (nil, Boolean, integer, real,
// symbol). A factory holds at most one constant per value, so identity is a pointer test.
#pragma once

class KOVAConstant {
public:
  enum Type { NIL = 0, BOOLEAN = 1, INTEGER = 2, REAL = 3, SYMBOL = 4 };

  KOVAConstant();
  explicit KOVAConstant(bool value);
  explicit KOVAConstant(int value);
  explicit KOVAConstant(double value);
  // The text is copied; null counts as the empty text.
  explicit KOVAConstant(const char* symbol);
  ~KOVAConstant();
  KOVAConstant(KOVAConstant const&) = delete;
  KOVAConstant& operator=(KOVAConstant const&) = delete;

  int GetType() const { return _type; }
  bool GetBool() const { return _type == BOOLEAN && _value.b; }
  int GetInt() const { return _type == INTEGER ? _value.i : 0; }
  double GetReal() const;
  const char* GetSymbol() const { return _type == SYMBOL ? _value.s : nullptr; }

  // The order nil, false, true, numbers by value (an integer equals a real of equal value),
  // symbols in strcmp order: negative, zero or positive.
  int Compare(const KOVAConstant* other) const;
  static int Compare(void* a, void* b);

  // A new C string the caller frees with UTRawString::Free: "nil", "true"/"false", "%d", the
  // real as UTRawString::ToString(double) writes it, or a copy of the symbol.
  char* ToString() const;

  // Change the type and value in place (a symbol text is freed first, a new one copied).
  void Set();
  void Set(bool value);
  void Set(int value);
  void Set(double value);
  void Set(const char* symbol);

  static void Delete(void* constant);

private:
  void _FreeSymbol();

  int _type;
  union {
    bool b;
    int i;
    double d;
    char* s;
  } _value;
};
