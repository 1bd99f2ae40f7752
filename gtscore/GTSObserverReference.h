// GTSObserverReference: an expression reading an observer; the observer belongs to the model.
#pragma once

#include "gtscore/GTSExpression.h"

class GTSObserver;

class GTSObserverReference : public GTSExpression {
public:
  explicit GTSObserverReference(GTSObserver& element);
  ~GTSObserverReference() override;

  GTSObserver* GetObserver() const { return m_Element; }

  using GTSExpression::Accept;
  // A new reference to the same element.
  int Copy(GTSExpression*& copy) override;
  int Accept(GTSExpressionVisitor& visitor) override;

  static void Free(void* reference);

private:
  GTSObserver* m_Element;
};
