// QUILManagedValue: the engine's dynamically typed, reference-counted value (scalars, texts and
// shared aggregates) with the typed operations of script and stochastic expressions.
#pragma once

#include "quil/extensions/QUILManagedObject.h"

class QUILManagedArray;
class QUILManagedList;
class QUILManagedMap;
class QUILManagedMatrix;
class QUILManagedRange;
class QUILManagedTuple;
class QUILString;

// Every operation that computes a value writes its result into this value, releasing what it
// held before; operands of unsuitable types make the result nil instead of failing. An operand
// may be this value itself. A number is an INT or a DOUBLE. Counted as "QUILManagedValue".
class QUILManagedValue : public QUILManagedObject {
public:
  enum Type {
    NIL = 0,
    BOOL = 1,
    INT = 2,
    DOUBLE = 3,
    RAW_STRING = 4,
    STRING = 5,
    TUPLE = 6,
    LIST = 7,
    MAP = 8,
    ARRAY = 9,
    MATRIX = 10,
    RANGE = 11
  };

  // Count 1, the given type and a zero value (0, 0.0, false or null).
  explicit QUILManagedValue(int type);
  ~QUILManagedValue() override;

  int GetType() const { return _type; }
  bool IsNil() const { return _type == NIL; }
  bool IsNumber() const { return _type == INT || _type == DOUBLE; }
  bool GetBool() const { return _type == BOOL && _value.b; }
  int GetInt() const { return _type == INT ? _value.i : 0; }
  double GetDouble() const { return _type == DOUBLE ? _value.d : 0.0; }
  // The numeric value of an INT or a DOUBLE as a double, 0 otherwise.
  double ToDouble() const;
  // The held text or string (null for another type); owned by the value.
  const char* GetRawString() const;
  QUILString* GetString() const;
  // The held aggregate (null for another type); the value keeps its reference.
  QUILManagedTuple* GetTuple() const;
  QUILManagedList* GetList() const;
  QUILManagedMap* GetMap() const;
  QUILManagedArray* GetArray() const;
  QUILManagedMatrix* GetMatrix() const;
  QUILManagedRange* GetRange() const;

  // Releases the held content and makes the value nil. A RAW_STRING with a null text raises
  // QUILException code 1.
  void Set();
  // A copy of another value: scalars by value, texts copied (a STRING shares the other's body),
  // aggregates shared with one more reference. Setting a value from itself changes nothing;
  // a null other makes it nil.
  void Set(QUILManagedValue* other);
  // A STRING holding a new QUILString of the text (nil for a null text).
  void Set(const char* text);
  void Set(bool value);
  void Set(int value);
  void Set(double value);
  // A RAW_STRING holding a copy of the text (nil for a null text).
  void SetRawString(const char* text);
  // The value holds the aggregate and takes one reference on it (nil for null).
  void Set(QUILManagedTuple* tuple);
  void Set(QUILManagedList* list);
  void Set(QUILManagedMap* map);
  void Set(QUILManagedArray* array);
  void Set(QUILManagedMatrix* matrix);
  void Set(QUILManagedRange* range);

  // BOOL of the comparison of two numbers (as doubles), two RAW_STRINGs (a null text first) or
  // two STRINGs (strcmp order); nil for any other pair.
  void Lt(QUILManagedValue* a, QUILManagedValue* b);
  void Gt(QUILManagedValue* a, QUILManagedValue* b);
  void Leq(QUILManagedValue* a, QUILManagedValue* b);
  void Geq(QUILManagedValue* a, QUILManagedValue* b);
  void Neg(QUILManagedValue* a);
  // INT for two INTs, DOUBLE when one is a DOUBLE. Integer arithmetic wraps around.
  void Sub(QUILManagedValue* a, QUILManagedValue* b);
  // Always DOUBLE; nil when b is 0.
  void Div(QUILManagedValue* a, QUILManagedValue* b);
  // INT remainder (sign of a) for two INTs, nil for an INT divisor 0; DOUBLE fmod otherwise.
  void Mod(QUILManagedValue* a, QUILManagedValue* b);
  void Pow(QUILManagedValue* a, QUILManagedValue* b);
  void Abs(QUILManagedValue* a);
  void Exp(QUILManagedValue* a);
  // DOUBLE for a number above 0; nil for 0, a negative number or a non-number.
  void Log(QUILManagedValue* a);
  void Log10(QUILManagedValue* a);
  // DOUBLE for a number >= 0; nil for a negative number or a non-number.
  void Sqrt(QUILManagedValue* a);
  // DOUBLE for every number; nil for a non-number.
  void Ceil(QUILManagedValue* a);
  void Floor(QUILManagedValue* a);

  // Accumulators that fold an operation over operands; a non-suitable pair gives nil.
  void SetAnd(QUILManagedValue* other);
  void SetOr(QUILManagedValue* other);
  void SetAdd(QUILManagedValue* other);
  void SetMul(QUILManagedValue* other);
  // other replaces this (with its own type) when strictly less (SetInf) or greater (SetSup).
  void SetInf(QUILManagedValue* other);
  void SetSup(QUILManagedValue* other);
  // The same folds under their other names.
  void SetMin(QUILManagedValue* other) { SetInf(other); }
  void SetMax(QUILManagedValue* other) { SetSup(other); }
  // DOUBLE this / n; nil when this is not a number or n is 0.
  void SetDiv(int n);

  // Negative, 0 or positive, this first: numbers numerically, other different types by their
  // type codes, texts in strcmp order, aggregates element by element.
  int Compare(QUILManagedValue* other);
  // The compare callback form of Compare on two present values.
  static int Compare(void* a, void* b);

  // Appends the text form ("nil", "true", "%d", "%g", texts as they are, aggregates bracketed).
  void AppendToString(QUILString* string);

  // A new STRING value (count 1, owned by the caller) holding a copy of the string.
  static QUILManagedValue* NewString(QUILString* string);

private:
  void _SetNumber(bool isInt, int i, double d);
  void _SetBool(bool value);
  void _SetAggregate(int type, QUILManagedObject* aggregate);
  QUILManagedObject* _GetAggregate(int type) const;
  // The text of a STRING value, null when it holds no string.
  const char* _GetText() const;
  // -1, 0, 1 or 2 (no order) for the two operands of Lt, Gt, Leq and Geq.
  static int _CompareForOrder(QUILManagedValue* a, QUILManagedValue* b);

  int _type;
  union {
    bool b;
    int i;
    double d;
    void* p;
  } _value;
};
