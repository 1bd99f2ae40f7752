// GTSEvent: an event of a block; its delays live in its attributes.
#pragma once

#include "guardlint/src/Models/GTSElement.h"

namespace guardlint {

// Counted as "GTSEvent".
class GTSEvent : public GTSElement {
public:
  GTSEvent(const char* name, const char* path, GTSBlock* parent);
  ~GTSEvent() override;
};

}  // namespace guardlint
