// GTSAttribute: a named expression attached to a declaration ("init", "reset", "delay"...).
#pragma once

namespace guardlint {

class GTSExpression;

// Counted as "GTSAttribute"; owns its name and its expression.
class GTSAttribute {
public:
  GTSAttribute(const char* name, GTSExpression* value);
  ~GTSAttribute();
  GTSAttribute(const GTSAttribute&) = delete;
  GTSAttribute& operator=(const GTSAttribute&) = delete;

  char* GetName() const { return _name; }
  char* CopyName() const;
  GTSExpression* GetValue() const { return _value; }
  // Deletes the expression it replaces.
  void SetValue(GTSExpression* value);
  int CompareName(const char* name) const;
  int CompareNames(GTSAttribute* other) const;

  static void Delete(void* attribute);
  static int CompareName(void* attribute, void* name);
  static int CompareNames(void* attribute, void* other);

private:
  char* _name;
  GTSExpression* _value;
};

}  // namespace guardlint
