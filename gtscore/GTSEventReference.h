// GTSEventReference: an expression reading an event; the event belongs to the model.
#pragma once

#include "gtscore/GTSExpression.h"

class GTSEvent;

class GTSEventReference : public GTSExpression {
public:
  explicit GTSEventReference(GTSEvent& element);
  ~GTSEventReference() override;

  GTSEvent* GetEvent() const { return m_Element; }

  using GTSExpression::Accept;
  // A new reference to the same element.
  int Copy(GTSExpression*& copy) override;
  int Accept(GTSExpressionVisitor& visitor) override;

  static void Free(void* reference);

private:
  GTSEvent* m_Element;
};
