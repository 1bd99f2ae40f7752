// Tests of the shell's bounded history of steps.
#include "walksim/WALKSIMShellHistoryManager.h"

#include <gtest/gtest.h>

#include "utility/UTIdentifier.h"
#include "utility/UTString.h"

// Drives the bounded history directly: 501 steps go in, one falls out, and stepping back must
// succeed exactly 500 times before it answers 3 for an empty history.
TEST(WALKSIMShellHistoryManager, KeepsTheLastFiveHundredStepsOldestFirst) {
  WALKSIMShellHistoryManager history;
  EXPECT_EQ(3, history.StepBack());
  for (int i = 0; i < 501; ++i) {
    EXPECT_EQ(i >= 500, history.IsFull());
    EXPECT_EQ(0, history.StepForward(new UTIdentifier(i), nullptr));
  }
  EXPECT_EQ(500, history.GetStepNumber());
  auto* oldest = static_cast<WALKSIMShellHistoryElement*>(history.GetHistory().GetFirstItem());
  // Identifiers 0 to 500 went in, so the step dropped was 0 and the oldest left is 1.
  EXPECT_EQ(1, oldest->GetIdentifier()->GetId());
  for (int i = 0; i < 500; ++i) EXPECT_EQ(0, history.StepBack());
  EXPECT_EQ(3, history.StepBack());

  history.StepForward(new UTIdentifier(-1), new UTString("level HIGH"));
  auto* step = static_cast<WALKSIMShellHistoryElement*>(history.GetHistory().GetLastItem());
  EXPECT_STREQ("level HIGH", step->GetText()->ToCString());
  history.Reset();
  EXPECT_EQ(0, history.GetStepNumber());
}
