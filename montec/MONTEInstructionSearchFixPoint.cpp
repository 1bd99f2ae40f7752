// MONTEInstructionSearchFixPoint: depth-first search for a fixpoint; nested blocks go on an
// explicit stack, since a generated assertion may nest deeply.
#include "montec/MONTEInstructionSearchFixPoint.h"

#include <vector>

#include "gtscore/GTSInstruction.h"
#include "montec/MONTEItems.h"

int MONTEInstructionSearchFixPoint::searchFixPoint(GTSInstruction& instruction) {
  if (instruction.GetType() == GTSInstruction::FixPoint)
    return 0;
  if (instruction.GetType() == GTSInstruction::Block)
    return searchInComposition(instruction);
  return 3;
}

// The answer of a block without fixpoint is that of its last item: 3 for an assignment, a
// conditional assignment or a skip, 1 for a missing item, a nested block's own answer; 3 when
// empty. Each frame remembers its items and the answer of its last item so far.
int MONTEInstructionSearchFixPoint::searchInComposition(GTSInstruction& instruction) {
  if (!instruction.GetInstructions())
    return 1;
  struct Frame {
    std::vector<void*> items;
    size_t next;
    int last;
  };
  std::vector<Frame> stack;
  stack.push_back(Frame{MONTEItems(instruction.GetInstructions()), 0, 3});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next == frame.items.size()) {
      int answer = frame.last;
      stack.pop_back();
      if (stack.empty())
        return answer;
      stack.back().last = answer;
      continue;
    }
    GTSInstruction* item = static_cast<GTSInstruction*>(frame.items[frame.next++]);
    if (!item) {
      frame.last = 1;
    } else if (item->GetType() == GTSInstruction::FixPoint) {
      return 0;
    } else if (item->GetType() == GTSInstruction::Block) {
      if (!item->GetInstructions())
        frame.last = 1;
      else
        stack.push_back(Frame{MONTEItems(item->GetInstructions()), 0, 3});
    } else {
      frame.last = 3;
    }
  }
  return 3;
}
