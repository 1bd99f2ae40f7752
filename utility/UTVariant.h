// UTVariant: tagged value (nil, bool, int, double, string, symbol, pointer) with the in-place
// arithmetic, three-valued logic and comparisons on which GTS expression evaluation rests.
#pragma once

class UTList;
class UTString;

// Nil stands for a value not computed yet and is the result of every operator applied to
// operands outside its domain or to a zero divisor; no operation reports an error.
class UTVariant {
public:
  // 0 nil, 1 bool, 2 int, 3 double, 4 string, 5 symbol, 6 pointer.
  typedef unsigned int Type;

  UTVariant();
  UTVariant(bool value);
  UTVariant(int value);
  UTVariant(double value);
  // A string value holding its own heap copy (the text is shared copy-on-write).
  UTVariant(UTString const& value);
  // A symbol: a name with an attached int; equality and order look at the name only. Names
  // are kept once per process (never released), so that copying a symbol allocates nothing
  // and symbols of one name share its kept copy.
  UTVariant(UTString const& name, int value);
  // A pointer value; free (may be null) receives the pointer when the value is released.
  UTVariant(void* pointer, void (*free)(void*));
  UTVariant(UTVariant const& other);
  // A C text would silently become a bool; build a UTString first.
  UTVariant(char const*) = delete;
  ~UTVariant();
  UTVariant& operator=(UTVariant const& other);

  // Releases the value: deletes an owned string (its pointer becomes null; a symbol forgets its
  // name), calls a pointer's free callback; the type stays.
  void FreeValue();

  void Set();
  void Set(bool value);
  void Set(int value);
  void Set(double value);
  void Set(UTString const& value);
  void Set(char const*) = delete;
  void Set(void* pointer, void (*free)(void*));
  // A copy of the other: a string gets its own heap copy, a symbol shares the kept name. A
  // copied pointer value carries no free callback, so only the original releases the pointer.
  // A type code above 6 leaves this value unchanged.
  void Set(UTVariant const& other);

  Type GetType() const { return _type; }
  bool IsNil() const { return _type == 0; }
  bool IsBool() const { return _type == 1; }
  bool IsInt() const { return _type == 2; }
  bool IsDouble() const { return _type == 3; }
  bool IsString() const { return _type == 4; }
  bool IsSymbol() const { return _type == 5; }
  bool IsPointer() const { return _type == 6; }
  bool IsNumber() const { return _type == 2 || _type == 3; }

  // A double outside the int range saturates; NaN gives 0.
  int ToInteger() const;
  // Inline for a Boolean: flows read Booleans by the million.
  bool ToBoolean() const { return _type == 1 ? _value.b : ToBooleanOfOther(); }
  double ToReal() const;
  UTString ToString() const;
  // Address of the stored bool, int or double; the pointer of a pointer value; else null.
  void* ToPointer();

  // Against a plain value: 0 when equal; values of another kind give their type code minus the
  // kind's code.
  int Compare(bool value) const;
  int Compare(int value) const;
  int Compare(double value) const;
  int Compare(UTString const& value) const;
  int Compare(void* value) const;
  bool Equals(bool value) const;
  bool Equals(int value) const;
  bool Equals(double value) const;
  bool Equals(UTString const& value) const;
  bool Equals(void* value) const;

  // Decided by the kind of the argument; different kinds order nil < bool < numbers < string
  // < symbol < pointer.
  int Compare(UTVariant const& other) const;
  bool Equals(UTVariant const& other) const;
  bool operator==(UTVariant const& other) const;
  bool operator!=(UTVariant const& other) const;
  // -1, 0 or 1 by the order of the two ToReal() values; NaN on either side gives 0.
  int CompareNumbers(UTVariant const& other) const;
  // Two symbols with the same name and the same attached int; false for anything else.
  bool IsSameSymbol(UTVariant const& other) const;

  // A new string of ToString() of each non-null item (UTVariant pointers) in list order, the
  // separator after each of them that is not the list's last item.
  static UTString Join(UTList& list, UTString const& separator);

  // Operators: each writes its result into this value (the target), which may be an operand;
  // operands are read completely first.
  void SetAnd(UTVariant const& a, UTVariant const& b);
  void SetAnd(UTVariant const& b);
  void SetAnd(bool b);
  void SetOr(UTVariant const& a, UTVariant const& b);
  void SetOr(UTVariant const& b);
  void SetOr(bool b);
  void SetNot(UTVariant const& a);
  void SetImply(UTVariant const& a, UTVariant const& b);

  void SetNeg(UTVariant const& a);
  void SetAdd(UTVariant const& a, UTVariant const& b);
  void SetAdd(UTVariant const& b);
  void SetAdd(int b);
  void SetAdd(double b);
  void SetSub(UTVariant const& a, UTVariant const& b);
  void SetSub(UTVariant const& b);
  void SetSub(int b);
  void SetSub(double b);
  void SetMul(UTVariant const& a, UTVariant const& b);
  void SetMul(UTVariant const& b);
  void SetMul(int b);
  void SetMul(double b);
  // Ints wrap at 32 bits: the smallest int divided by -1 gives the smallest int, its remainder 0.
  void SetDiv(UTVariant const& a, UTVariant const& b);
  void SetDiv(UTVariant const& b);
  void SetDiv(int b);
  void SetDiv(double b);
  void SetMod(UTVariant const& a, UTVariant const& b);
  void SetIntDiv(UTVariant const& a, UTVariant const& b);
  void SetMin(UTVariant const& a, UTVariant const& b);
  void SetMax(UTVariant const& a, UTVariant const& b);
  void SetPow(UTVariant const& a, UTVariant const& b);

  void SetAbs(UTVariant const& a);
  void SetSqrt(UTVariant const& a);
  void SetCeil(UTVariant const& a);
  void SetFloor(UTVariant const& a);
  void SetExp(UTVariant const& a);
  void SetLog(UTVariant const& a);
  void SetLog10(UTVariant const& a);

  // A bool, or nil for operands of different kinds, nil operands, and any symbol ordering or
  // pointer operand.
  void SetEq(UTVariant const& a, UTVariant const& b);
  void SetNeq(UTVariant const& a, UTVariant const& b);
  void SetLt(UTVariant const& a, UTVariant const& b);
  void SetGt(UTVariant const& a, UTVariant const& b);
  void SetLeq(UTVariant const& a, UTVariant const& b);
  void SetGeq(UTVariant const& a, UTVariant const& b);

  // Free callback: releases the value and deletes the heap variant; null ignored.
  static void Free(void* variant);
  // Copy callback: a new heap variant set from the given one; null gives null.
  static void* Copy(void* variant);
  // Compare callbacks on UTVariant pointers; a null sorts first, two nulls give -1.
  static int Compare(void* a, void* b);
  static int CompareNumbers(void* a, void* b);

private:
  // A kept symbol name; plain when its text holds no NUL before its end, so that two plain
  // names at different addresses have different C texts.
  struct Name;
  static Name const* KeepName(UTString const& text);
  // The C texts of the names are equal (a forgotten name reads as empty).
  static bool SameText(Name const* a, Name const* b);

  enum Relation { EQ, NEQ, LT, GT, LEQ, GEQ };
  void SetComparison(UTVariant const& a, UTVariant const& b, Relation relation);
  bool ToBooleanOfOther() const;
  // The text of a string or symbol value; empty once released.
  char const* GetText() const;

  Type _type;
  union {
    bool b;
    int i;
    double d;
    UTString* s;
    Name const* name;
    void* p;
  } _value;
  union {
    int symbol;
    void (*free)(void*);
  } _extra;
};
