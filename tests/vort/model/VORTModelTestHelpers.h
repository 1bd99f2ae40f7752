// Helpers of the model tests: small models built through the factories.
#pragma once

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTContainer.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTStochasticExpression.h"
#include "vort/model/VORTVariable.h"

#include <string>

inline VORTPath* P(const char* text) { return new VORTPath(text, false); }

// A gate reference of unstated event kind to the named declaration.
inline VORTGate* Ref(VORTContainer* owner, const char* path) {
  return VORTGate::NewReference(owner, VORT_EVENT, P(path));
}

// The names of the declarations of a list, joined by blanks.
inline std::string Names(QUILList* list) {
  std::string out;
  QUILCursor* cursor = list->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    if (!out.empty()) out += " ";
    const char* name = static_cast<VORTDeclaration*>(cursor->GetItem())->GetName();
    out += name != nullptr ? name : "(null)";
  }
  delete cursor;
  return out;
}

// The text of a path (the caller's result, which this deletes), "(null)" for the empty path.
inline std::string TextOf(VORTPath* path) {
  std::string out = path->GetText() != nullptr ? path->GetText() : "(null)";
  delete path;
  return out;
}
