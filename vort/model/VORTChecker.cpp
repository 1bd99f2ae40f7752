// VORTChecker: definition checks over the model's top-level declarations, loop detection by an
// iterative depth-first search over definition references, and the flatness test of the
// pre-processed model.
#include "vort/model/VORTChecker.h"

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTContainer.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTParameter.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTPort.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTInterpreter.h"

namespace {

const char* const kMark = "__LOOP_DETECTION__";

int GetMark(VORTDeclaration* declaration) {
  return declaration->GetAttributes()->GetAttributeValueAsInt(kMark, 0);
}

void SetMark(VORTDeclaration* declaration, int mark) {
  declaration->GetAttributes()->SetAttribute(kMark, mark);
}

bool HasDefinition(VORTDeclaration* declaration) {
  return static_cast<VORTPort*>(declaration)->GetDefinition() != nullptr;
}

bool HasProbability(VORTDeclaration* declaration) {
  return static_cast<VORTVariable*>(declaration)->GetProbabilityExpression() != nullptr;
}

// The code to report for a declaration in each check, or 0.
int GateProblem(VORTDeclaration* d) {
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
  if (term->GetKind() == 0) return true;
  if (term->GetKind() != 9) return false;
  VORTTerm* first = static_cast<VORTTerm*>(term->GetChildren()->GetFirstItem());
  return first != nullptr && first->GetKind() == 0;
}

bool IsFlat(VORTTerm* term) {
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

// One declaration under visit and the terms of its definition still to walk.
struct Frame {
  VORTDeclaration* declaration;
  QUILList* terms;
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
  _model = model;
  QUILList* declarations = model->GetDeclarations();
  QUILCursor* cursor = declarations->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
    SetMark(static_cast<VORTDeclaration*>(cursor->GetItem()), 0);
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
    DetectLoopsFrom(errors, static_cast<VORTDeclaration*>(cursor->GetItem()));
  // Setting a pointer attribute to null removes it.
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
    static_cast<VORTDeclaration*>(cursor->GetItem())
        ->GetAttributes()
        ->SetAttribute(kMark, static_cast<void*>(nullptr), nullptr);
  delete cursor;
  _model = nullptr;
}

void VORTChecker::DetectLoopsFrom(unsigned* errors, VORTDeclaration* start) {
  if (GetMark(start) != 0) return;
  // Only parameters and gates are walked: containers hold no definition term, and the values
  // of events take no part in loops.
  auto walked = [](VORTDeclaration* d) { return d->GetKind() == 201 || d->GetKind() == 303; };
  if (!walked(start) || _model == nullptr) {
    SetMark(start, 2);
    return;
  }
  QUILList frames;
  auto push = [&frames](VORTDeclaration* d) {
    SetMark(d, 1);
    Frame* frame = new Frame{d, new QUILList()};
    VORTTerm* definition = static_cast<VORTPort*>(d)->GetDefinition();
    if (definition != nullptr) frame->terms->Push(definition);
    frames.Push(frame);
  };
  push(start);
  while (!frames.IsEmpty()) {
    Frame* frame = static_cast<Frame*>(frames.GetTop());
    if (frame->terms->IsEmpty()) {
      SetMark(frame->declaration, 2);
      frames.Pop();
      delete frame->terms;
      delete frame;
      continue;
    }
    VORTTerm* term = static_cast<VORTTerm*>(frame->terms->Pop());
    if (term->GetKind() != 0) {
      // Children go on the stack last first, so that they are walked in order.
      QUILList reversed;
      QUILCursor* cursor = term->GetChildren()->NewCursor();
      for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
        reversed.Push(cursor->GetItem());
      delete cursor;
      while (!reversed.IsEmpty()) frame->terms->Push(reversed.Pop());
      continue;
    }
    const bool parameters = frame->declaration->GetKind() == 201;
    VORTPath* path = term->GetReferredPortPath();
    if (path == nullptr) continue;
    bool mismatch = false;
    VORTDeclaration* found = _model->LookForDeclaration(
        path, parameters ? VORTDeclaration::IsParameter : VORTDeclaration::IsVariable, &mismatch);
    if (found == nullptr || mismatch) continue;
    const int mark = GetMark(found);
    if (mark == 1) {
      _interpreter->RaiseUnlocatedError(errors, parameters ? 10110 : 10111, found->GetName());
    } else if (mark == 0) {
      if (walked(found)) push(found);
      else SetMark(found, 2);
    }
  }
}

void VORTChecker::CheckPreprocessedGate(unsigned* errors, VORTVariable* variable) {
  VORTTerm* definition = variable->GetDefinition();
  if (variable->GetKind() == 303 && definition != nullptr && definition->GetKind() == 1) {
    const bool value = static_cast<VORTGate*>(definition)->GetValue();
    _interpreter->RaiseUnlocatedError(errors, value ? 11023 : 11022, variable->GetName());
    return;
  }
  QUILList ports;
  variable->CollectPorts(VORTPort::IsNotGate, &ports);
  QUILCursor* cursor = ports.NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    VORTPort* port = static_cast<VORTPort*>(cursor->GetItem());
    VORTTerm* formula = port->GetDefinition();
    if (port->GetKind() != 303 || formula == nullptr || formula->GetKind() == 0) continue;
    if (!IsFlat(formula)) _interpreter->RaiseUnlocatedError(errors, 11021, port->GetName());
  }
  delete cursor;
}
