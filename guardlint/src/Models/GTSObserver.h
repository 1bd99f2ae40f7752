// GTSObserver: a observer of a block: a type and an optional defining expression.
#pragma once

#include "guardlint/src/Models/GTSElement.h"

namespace guardlint {

class GTSExpression;
class GTSType;

// Counted as "GTSObserver". The type belongs to the model; the definition is owned.
class GTSObserver : public GTSElement {
public:
  GTSObserver(const char* name, const char* path, GTSBlock* parent);
  ~GTSObserver() override;

  GTSType* GetType() const { return _type; }
  void SetType(GTSType* type) { _type = type; }
  GTSExpression* GetDefinition() const { return _definition; }
  // Deletes the definition it replaces.
  void SetDefinition(GTSExpression* definition);

private:
  GTSType* _type;
  GTSExpression* _definition;
};

}  // namespace guardlint
