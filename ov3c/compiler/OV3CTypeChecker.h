// OV3CTypeChecker: walks a generated GTS model and types the init and reset values of its
// variables; gives type messages a context text. Held ready: no compiler step runs it.
#pragma once
#include "gtscore/GTSModel.h"

class GTSAttribute;
class GTSEvent;
class GTSExpression;
class GTSInstruction;
class GTSParameter;
class GTSTransition;
class GTSTypedElement;
class GTSVariable;
class UTMessage;
class UTString;

class OV3CTypeChecker {
public:
  // 0 none, 1 Boolean, 2 Integer, 3 Real, 4 Symbol.
  enum AtomicType { NONE = 0, BOOLEAN = 1, INTEGER = 2, REAL = 3, SYMBOL = 4 };
  // 0 declarations, 1 transitions, 2 global assertion, 3 none.
  enum Context { DECLARATIONS = 0, TRANSITIONS = 1, GLOBAL_ASSERTION = 2, NO_CONTEXT = 3 };
  // 0 block, 1 variable, 2 event, 3 parameter, 4 observer, 5 none.
  enum DeclarationKind {
    KIND_BLOCK = 0, KIND_VARIABLE = 1, KIND_EVENT = 2, KIND_PARAMETER = 3, KIND_OBSERVER = 4,
    KIND_NONE = 5
  };

  explicit OV3CTypeChecker(GTSModel* model);
  ~OV3CTypeChecker() {}

  int GetContext() const { return m_Context; }
  int GetDeclarationKind() const { return m_Kind; }

  // Every check returns 0 unless a walk meets a result other than 0, 3 and 5.
  int CheckModel();
  int CheckVariables();
  int CheckVariable(GTSVariable* variable);
  int CheckParameters();
  int CheckParameter(GTSParameter* parameter);
  int CheckEvents();
  int CheckEvent(GTSEvent* event);
  int CheckObservers();
  int CheckTransitions();
  int CheckTransition(GTSTransition* transition);
  int CheckAssertion();
  int CheckInstruction(GTSInstruction* instruction);
  // Types the expression with a new visitor; the visit's result is not kept.
  void SynthesizeTypeOfExpression(GTSExpression* expression);
  int MatchAttributeType(GTSAttribute* attribute, int attributeType, AtomicType atomicType);
  AtomicType GetElementType(GTSTypedElement* element);
  // Puts the block, context and element lines before the message's text.
  void SetMessageContext(UTMessage& message, const UTString& elementName);

  static void InitializeMessagePatterns();
  static bool IsTypeErrorCode(int code);
  static bool IsTypeWarningCode(int code);

private:
  GTSModel* m_Model;
  int m_Context;
  int m_Kind;
};
