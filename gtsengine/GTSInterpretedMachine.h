// GTSInterpretedMachine: the untimed machine: every transition whose guard holds can fire.
#pragma once

#include "gtsengine/GTSAbstractInterpretedMachine.h"

class GTSInterpretedMachine : public GTSAbstractInterpretedMachine {
public:
  // The machine is set only on success and is not initialised; the caller owns it.
  static int Create(GTSAbstractModel* model, GTSInterpretedMachine*& machine, bool keepHistory);
  static int Create(GTSAbstractModel* model, GTSAbstractInterpretedMachine*& machine,
                    bool keepHistory);

  GTSInterpretedMachine(GTSAbstractModel* model, GTSInterpretationContext* current,
                        GTSInterpretationContext* observers, GTSInterpretationContext* defaults,
                        UTArray* variableTable, UTArray* observerTable, bool keepHistory);
  ~GTSInterpretedMachine() override;

  int Initialize() override;
  int GetFireableTransitions(UTList& timed, UTList& immediate) override;
  int GetEnabledTransitions(UTList& enabled) override;
  // 3 for an index without transition or a guard that does not hold.
  int FireTransition(int index) override;
  // 3 without history.
  int Backtrack() override;
  int SetValueOfVariable(int index, UTVariant const& value) override;
};
