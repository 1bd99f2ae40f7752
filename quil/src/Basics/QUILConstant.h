// QUILConstant: the library's tagged value (nil, bool, int, double, text, typed pointer) with
// typed arithmetic, logic, comparisons and mathematical functions; wrong operand types give nil.
#pragma once

#include <cstdio>

#include "quil/src/Basics/QUILEnv.h"

// Counted as "QUILConstant"; its text is a counted raw string owned by the constant. A POINTER
// constant calls its delete function on the address when it lets go of it (give
// QUILFunction::DoNothing when the object is owned elsewhere). Value operations put their result
// into this constant; an operand may be this constant itself. INT arithmetic is 32-bit and wraps
// around on overflow.
class QUILConstant {
public:
  enum Type { NIL = 0, BOOL = 1, INT = 2, DOUBLE = 3, STRING = 4, POINTER = 5 };

  QUILConstant();
  QUILConstant(bool value);
  QUILConstant(int value);
  QUILConstant(double value);
  // A copy of the text.
  QUILConstant(const char* text);
  QUILConstant(void* address, QUILDeleteFunction deleteFunction, int code);
  // As Set(other).
  QUILConstant(QUILConstant* other);
  ~QUILConstant();
  QUILConstant(const QUILConstant&) = delete;
  QUILConstant& operator=(const QUILConstant&) = delete;

  Type GetType() const;
  bool IsNil() const;
  bool IsBool() const;
  bool IsInt() const;
  bool IsDouble() const;
  bool IsString() const;
  bool IsPointer() const;
  // INT or DOUBLE.
  bool IsNum() const;
  bool IsPointerOfCode(int code) const;

  bool ToBool() const;
  // DOUBLE: the floor of the value, clamped to the int range (NaN gives 0).
  int ToInt() const;
  double ToDouble() const;
  // The text itself for STRING (not a copy), null otherwise.
  char* ToString() const;
  // BOOL, INT, DOUBLE: the location of the value; STRING the text; POINTER the address.
  void* ToPointer();
  void* ToPointerOfCode(int code) const;

  // Each lets go of the old value first.
  void Set();
  void Set(bool value);
  void Set(int value);
  void Set(double value);
  // A copy of the text (which may be this constant's own text).
  void Set(const char* text);
  void Set(void* address, QUILDeleteFunction deleteFunction, int code);
  // The other's type and value; a text is copied, a pointer taken over with its delete
  // function and code (both constants will call it). Setting from itself changes nothing.
  void Set(QUILConstant* other);

  // Negative, 0 or positive; values of another type order by type (NIL < BOOL < INT < DOUBLE <
  // STRING < POINTER).
  int Compare(bool value) const;
  int Compare(int value) const;
  int Compare(double value) const;
  int Compare(const char* text) const;
  int Compare(void* address) const;
  int Compare(QUILConstant* other) const;
  // -1, 0 or 1 on the ToDouble values.
  int CompareNumbers(QUILConstant* other) const;
  bool Is(bool value) const;
  bool Is(int value) const;
  bool Is(double value) const;
  bool Is(const char* text) const;
  bool Is(void* address) const;
  bool Is(QUILConstant* other) const;

  void Inc(int v);
  void Inc(double v);
  void Inc(QUILConstant* x);
  void Dec(int v);
  void Dec(double v);
  void Dec(QUILConstant* x);

  void And(QUILConstant* a, QUILConstant* b);
  void Or(QUILConstant* a, QUILConstant* b);
  void Imply(QUILConstant* a, QUILConstant* b);
  void SetAnd(QUILConstant* x);
  void SetAnd(bool value);
  void SetOr(QUILConstant* x);
  void SetOr(bool value);
  void Not(QUILConstant* a);

  void Neg(QUILConstant* a);
  void Add(QUILConstant* a, QUILConstant* b);
  void Sub(QUILConstant* a, QUILConstant* b);
  void Mul(QUILConstant* a, QUILConstant* b);
  void Div(QUILConstant* a, QUILConstant* b);
  void Mod(QUILConstant* a, QUILConstant* b);
  void SetAdd(QUILConstant* x);
  void SetAdd(int v);
  void SetAdd(double v);
  void SetSub(QUILConstant* x);
  void SetSub(int v);
  void SetSub(double v);
  void SetMul(QUILConstant* x);
  void SetMul(int v);
  void SetMul(double v);
  void SetDiv(QUILConstant* x);
  void SetDiv(int v);
  void SetDiv(double v);

  void Abs(QUILConstant* a);
  void Acos(QUILConstant* a);
  void Asin(QUILConstant* a);
  void Atan(QUILConstant* a);
  void Cos(QUILConstant* a);
  void Cosh(QUILConstant* a);
  void Exp(QUILConstant* a);
  void Sin(QUILConstant* a);
  void Sinh(QUILConstant* a);
  void Tan(QUILConstant* a);
  void Tanh(QUILConstant* a);
  void Atan2(QUILConstant* a, QUILConstant* b);
  void Pow(QUILConstant* a, QUILConstant* b);
  // A number that is 0 or negative gives NIL; NaN gives NaN.
  void Log(QUILConstant* a);
  void Log10(QUILConstant* a);
  // A negative number gives NIL; NaN gives NaN.
  void Sqrt(QUILConstant* a);
  // DOUBLE for every number.
  void Ceil(QUILConstant* a);
  void Floor(QUILConstant* a);

  // The smaller (larger) operand with its own type; on a tie b.
  void Inf(QUILConstant* a, QUILConstant* b);
  void Sup(QUILConstant* a, QUILConstant* b);
  void SetInf(QUILConstant* x);
  void SetInf(int v);
  void SetInf(double v);
  void SetSup(QUILConstant* x);
  void SetSup(int v);
  void SetSup(double v);

  // BOOL with BOOL, STRING with STRING, number with number; any other pair gives NIL.
  void Eq(QUILConstant* a, QUILConstant* b);
  void Df(QUILConstant* a, QUILConstant* b);
  void Lt(QUILConstant* a, QUILConstant* b);
  void Gt(QUILConstant* a, QUILConstant* b);
  void Leq(QUILConstant* a, QUILConstant* b);
  void Geq(QUILConstant* a, QUILConstant* b);

  // On a STRING: appends "true"/"false", "%d", "%g" or the text of x; otherwise NIL.
  void Append(QUILConstant* x);

  // The value without newline ("nil", "true", "%d", "%g", the text, "%p"), then a flush.
  void Dump(FILE* file) const;

  // Deletes a constant; null does nothing.
  static void Delete(void* constant);
  static int CompareValues(void* a, void* b);
  static int CompareNumbers(void* a, void* b);

private:
  void _DeleteValue();
  // Result setters used by the value operations: let go of the old value, then store.
  void _SetNumber(bool isInt, int i, double d);

  Type _type;
  union {
    bool _bool;
    int _int;
    double _double;
    char* _string;
    struct {
      int _code;
      void* _address;
      QUILDeleteFunction _DeleteFunction;
    } _pointer;
  } _value;
};
