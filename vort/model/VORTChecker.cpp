// VORTChecker: definition checks over the model's top-level declarations, loop detection by an
// iterative depth-first search over definition references, and the flatness test of the
// pre-processed model.
#include "vort/model/VORTChecker.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTContainer.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTParameter.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTPort.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTInterpreter.h"

namespace {

// The three colours of the loop search live in the declarations' visit marks, which are 0
// between operations: an attribute per declaration cost a lookup by name at every reference.
constexpr int kNotVisited = 0;
// Held while the declaration has a frame on the search stack; a reference that meets this mark has
// come back to a definition still being walked.
constexpr int kVisiting = 1;
// The definition has been walked to its end, or is of a kind that is not walked. Later references
// pass over it, so a definition shared by many gates is walked once.
constexpr int kDone = 2;

// The cast is unchecked, so callers must test the kind first; the order of the operands of && in
// the tests below matters for that reason.
bool HasDefinition(VORTDeclaration* declaration) {
  return static_cast<VORTPort*>(declaration)->GetDefinition() != nullptr;
}

bool HasProbability(VORTDeclaration* declaration) {
  return static_cast<VORTVariable*>(declaration)->GetProbabilityExpression() != nullptr;
}

// The code to report for a declaration in each check, or 0.
int GateProblem(VORTDeclaration* d) {
  // Kind 301 is taken up by the gate, basic-event and house-event tests alike. In CheckModel, one
  // such declaration with neither a definition nor a probability expression is therefore reported
  // three times, as 10035, 10036 and 10037.
  const int k = d->GetKind();
  return (k == 301 || k == 303) && !HasDefinition(d) ? 10035 : 0;
}

int BasicEventProblem(VORTDeclaration* d) {
  const int k = d->GetKind();
  return (k == 301 || k == 302) && !HasProbability(d) ? 10036 : 0;
}

int HouseEventProblem(VORTDeclaration* d) {
  const int k = d->GetKind();
  return (k == 301 || k == 304) && !HasDefinition(d) ? 10037 : 0;
}

int ParameterProblem(VORTDeclaration* d) {
  return d->GetKind() == 201 && !HasDefinition(d) ? 10038 : 0;
}

int EventProblem(VORTDeclaration* d) {
  // Gives at most one code per declaration, unlike the three separate tests: kind 301 is a problem
  // in itself here, whatever it holds, and yields 10034 alone.
  switch (d->GetKind()) {
    case 301: return 10034;
    case 302: return HasProbability(d) ? 0 : 10036;
    case 303: return HasDefinition(d) ? 0 : 10035;
    case 304: return HasDefinition(d) ? 0 : 10037;
    default: return 0;
  }
}

// A formula term is a literal: a reference, or a not whose first child is a reference.
bool IsLiteral(VORTTerm* term) {
  // A not over another not, or one without a child, is no literal.
  if (term->GetKind() == 0) return true;
  if (term->GetKind() != 9) return false;
  VORTTerm* first = static_cast<VORTTerm*>(term->GetChildren()->GetFirstItem());
  return first != nullptr && first->GetKind() == 0;
}

bool IsFlat(VORTTerm* term) {
  // Kinds 2, 3 and 6 are flat when each child is a literal: a reference beside a negated reference
  // passes, a nested kind 3 fails. A bare reference falls to the default and is not flat, so
  // CheckPreprocessedGate skips it before calling.
  switch (term->GetKind()) {
    case 2:
    case 3:
    case 6: {
      bool flat = true;
      QUILCursor* cursor = term->GetChildren()->NewCursor();
      for (cursor->ResetOnFirstItem(); flat && !cursor->IsAfterLastItem(); cursor->Increment())
        flat = IsLiteral(static_cast<VORTTerm*>(cursor->GetItem()));
      delete cursor;
      return flat;
    }
    case 9:
      return IsLiteral(term);
    default:
      return false;
  }
}

// One declaration under visit and the terms of its definition still to walk: the terms of
// every frame share one stack, a frame's own starting at its base.
struct Frame {
  VORTDeclaration* declaration;
  // Height of the shared term stack before the frame's own definition was pushed; the frame is
  // finished when the stack is back at this height.
  size_t base;
};

}  // namespace

VORTChecker::VORTChecker(VORTInterpreter* interpreter) : _interpreter(interpreter), _model(nullptr) {
  QUILMemoryManager::TraceNew(this, "VORTChecker");
}

VORTChecker::~VORTChecker() { QUILMemoryManager::TraceDelete(this, "VORTChecker"); }

void VORTChecker::_CheckDeclarations(unsigned* errors, VORTModel* model,
                                     int (*test)(VORTDeclaration*)) {
  QUILCursor* cursor = model->GetDeclarations()->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    VORTDeclaration* declaration = static_cast<VORTDeclaration*>(cursor->GetItem());
    const int code = test(declaration);
    if (code != 0) _interpreter->RaiseUnlocatedError(errors, code, declaration->GetName());
  }
  delete cursor;
}

void VORTChecker::CheckGates(unsigned* errors, VORTModel* model) {
  _CheckDeclarations(errors, model, GateProblem);
}

void VORTChecker::CheckBasicEvents(unsigned* errors, VORTModel* model) {
  _CheckDeclarations(errors, model, BasicEventProblem);
}

void VORTChecker::CheckHouseEvents(unsigned* errors, VORTModel* model) {
  _CheckDeclarations(errors, model, HouseEventProblem);
}

void VORTChecker::CheckParameters(unsigned* errors, VORTModel* model) {
  _CheckDeclarations(errors, model, ParameterProblem);
}

void VORTChecker::CheckEvents(unsigned* errors, VORTModel* model) {
  _CheckDeclarations(errors, model, EventProblem);
}

void VORTChecker::CheckModel(unsigned* errors, VORTModel* model) {
  CheckGates(errors, model);
  CheckBasicEvents(errors, model);
  CheckHouseEvents(errors, model);
  CheckParameters(errors, model);
  // DetectLoopsFrom looks references up in _model and only marks its start as done while that is
  // null, so this must be set before the search and is reset by _ClearMarks.
  _model = model;
  try {
    // The search trusts the marks: a leftover 2 would hide a loop and a leftover 1 would report a
    // false one.
    VORTForEachItem(model->GetDeclarations(), [this](void* item) {
      _SetMark(static_cast<VORTDeclaration*>(item), kNotVisited);
    });
    // Each declaration is tried as a start, since a loop need not be reachable from the first.
    // Those already reached from an earlier start return at once.
    VORTForEachItem(model->GetDeclarations(), [this, errors](void* item) {
      DetectLoopsFrom(errors, static_cast<VORTDeclaration*>(item));
    });
  } catch (...) {
    _ClearMarks();
    throw;
  }
  _ClearMarks();
}

void VORTChecker::_SetMark(VORTDeclaration* declaration, int mark) {
  // Only the step from 0 is recorded, so a declaration going from 0 to 1 to 2 is listed once.
  // Recording comes before marking, so that a failed push_back leaves no mark that _ClearMarks
  // does not know of.
  if (declaration->GetMark() == kNotVisited && mark != kNotVisited) _marked.push_back(declaration);
  declaration->SetMarkValue(mark);
}

void VORTChecker::_ClearMarks() {
  for (VORTDeclaration* d : _marked) d->SetMarkValue(kNotVisited);
  _marked.clear();
  _model = nullptr;
}

void VORTChecker::DetectLoopsFrom(unsigned* errors, VORTDeclaration* start) {
  if (start->GetMark() != kNotVisited) return;
  // Only parameters and gates are walked: containers hold no definition term, and the values
  // of events take no part in loops.
  auto walked = [](VORTDeclaration* d) { return d->GetKind() == 201 || d->GetKind() == 303; };
  if (!walked(start) || _model == nullptr) {
    _SetMark(start, kDone);
    return;
  }
  std::vector<Frame> frames;
  std::vector<VORTTerm*> terms;
  auto push = [&](VORTDeclaration* d) {
    _SetMark(d, kVisiting);
    frames.push_back({d, terms.size()});
    VORTTerm* definition = static_cast<VORTPort*>(d)->GetDefinition();
    if (definition != nullptr) terms.push_back(definition);
  };
  // With gate A referring to B and B to A: A gets mark 1, its reference is popped and B gets mark
  // 1 with a frame of its own; B's reference then finds A at mark 1 and 10111 is reported for A.
  // Both frames then end with mark 2.
  push(start);
  while (!frames.empty()) {
    Frame frame = frames.back();
    // A missing definition pushes no term, so such a frame ends on its first turn.
    if (terms.size() == frame.base) {
      _SetMark(frame.declaration, kDone);
      frames.pop_back();
      continue;
    }
    VORTTerm* term = terms.back();
    terms.pop_back();
    if (term->GetKind() != 0) {
      // Children go on the stack last first, so that they are walked in order.
      size_t first = terms.size();
      VORTForEachItem(term->GetChildren(), [&terms](void* child) { terms.push_back(static_cast<VORTTerm*>(child)); });
      std::reverse(terms.begin() + static_cast<std::ptrdiff_t>(first), terms.end());
      continue;
    }
    // The declaration on top decides what its references may name: parameters for a parameter,
    // variables for a gate.
    const bool parameters = frame.declaration->GetKind() == 201;
    VORTPath* path = term->GetReferredPortPath();
    if (path == nullptr) continue;
    bool mismatch = false;
    VORTDeclaration* found = _model->LookForDeclaration(
        path, parameters ? VORTDeclaration::IsParameter : VORTDeclaration::IsVariable, &mismatch);
    // A reference that finds nothing, or something of the wrong kind, cannot close a loop and is
    // passed over without a report.
    if (found == nullptr || mismatch) continue;
    const int mark = found->GetMark();
    if (mark == kVisiting) {
      _interpreter->RaiseUnlocatedError(errors, parameters ? 10110 : 10111, found->GetName());
    } else if (mark == kNotVisited) {
      // An event that is not a gate is marked done without a frame, since nothing below it is
      // followed.
      if (walked(found)) push(found);
      else _SetMark(found, kDone);
    }
  }
}

void VORTChecker::CheckPreprocessedGate(unsigned* errors, VORTVariable* variable) {
  CheckPreprocessedGate(errors, variable, nullptr);
}

void VORTChecker::CheckPreprocessedGate(unsigned* errors, VORTVariable* variable,
                                        const std::vector<VORTPort*>* gates) {
  VORTTerm* definition = variable->GetDefinition();
  // A constant definition settles the result: 11023 for true, 11022 for false, and the gates below
  // are not examined.
  if (variable->GetKind() == 303 && definition != nullptr && definition->GetKind() == 1) {
    const bool value = static_cast<VORTGate*>(definition)->GetValue();
    _interpreter->RaiseUnlocatedError(errors, value ? 11023 : 11022, variable->GetName());
    return;
  }
  std::vector<VORTPort*> collected;
  if (gates == nullptr) {
    QUILList ports;
    variable->CollectPorts(VORTPort::IsNotGate, &ports);
    VORTForEachItem(&ports, [&collected](void* port) { collected.push_back(static_cast<VORTPort*>(port)); });
    // The vector lives until the end of the method, so the pointer stays valid through the loop.
    gates = &collected;
  }
  for (VORTPort* port : *gates) {
    VORTTerm* formula = port->GetDefinition();
    // The collected ports may include other kinds, and a gate defined as a plain reference is
    // accepted as it is.
    if (port->GetKind() != 303 || formula == nullptr || formula->GetKind() == 0) continue;
    if (!IsFlat(formula)) _interpreter->RaiseUnlocatedError(errors, 11021, port->GetName());
  }
}
