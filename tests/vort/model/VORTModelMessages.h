// Helpers of the model-transformation tests: a messenger with the texts of the flattener's and
// the inflater's messages, and the messages it holds as lines "code text".
#pragma once

#include <string>

#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Messengers/QUILMessage.h"
#include "quil/src/Messengers/QUILMessenger.h"

inline void AddTransformationMessages(QUILMessenger* messenger) {
  messenger->NewMessagePattern(12001, 1, "%1 has no parent block.");
  messenger->NewMessagePattern(12002, 1, "%1 is already declared.");
  messenger->NewMessagePattern(12003, 1, "%1 is already declared with another type.");
  messenger->NewMessagePattern(12004, 1, "Type conflict in definition of %1.");
  messenger->NewMessagePattern(12005, 1, "Undeclared element %1.");
  messenger->NewMessagePattern(12006, 1, "Unable to complete declaration of %1.");
  messenger->NewMessagePattern(12007, 0, "A pure model was expected.");
}

inline std::string Messages(QUILMessenger* messenger) {
  std::string out;
  QUILCursor* cursor = messenger->NewCursorOnMessages();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    auto* m = static_cast<QUILMessage*>(cursor->GetItem());
    if (!out.empty()) out += "\n";
    out += std::to_string(m->GetCode()) + " " + (m->GetText() != nullptr ? m->GetText() : "");
  }
  delete cursor;
  return out;
}
