// VORTInterpreter: the reset and set commands (models, handles, options, diagram indexes, sizes of
// the BDD package, the random seed) and the print words that write settings back as "set" lines.
#include "vort/script/VORTInterpreter.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "quil/extensions/QUILManagedList.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTModelParser.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTScriptCommand.h"
#include "vort/script/VORTScriptPrinter.h"
#include "vort/script/VORTScriptVariable.h"

namespace {

// Arguments are counted with the sub-command word; a wrong count is reported without location
// and the sub-command does nothing.
bool HasArguments(VORTInterpreter* interpreter, unsigned* errors, VORTScriptCommand* command,
                  int expected) {
  const int given = command->GetNumberOfArguments();
  if (given == expected) return true;
  char expectedText[16];
  char givenText[16];
  std::snprintf(expectedText, sizeof expectedText, "%d", expected);
  std::snprintf(givenText, sizeof givenText, "%d", given);
  interpreter->RaiseUnlocatedError(errors, 11202, expectedText, givenText);
  return false;
}

bool IsWord(const char* word, const char* expected) { return std::strcmp(word, expected) == 0; }

// A mission time is one number or a list of numbers (the empty list included).
bool IsMissionTime(QUILManagedValue* value) {
  if (value->IsNumber()) return true;
  if (value->GetType() != QUILManagedValue::LIST) return false;
  QUILManagedList* list = value->GetList();
  if (list == nullptr) return true;
  bool numbers = true;
  QUILCursor* cursor = list->GetList()->NewCursor();
  for (cursor->ResetOnFirstItem(); numbers && !cursor->IsAfterLastItem(); cursor->Increment())
    numbers = static_cast<QUILManagedValue*>(cursor->GetItem())->IsNumber();
  delete cursor;
  return numbers;
}

}  // namespace

// reset ::= "reset" ("model" | "source-model" | "target-model" | "source-handle" variable name)
void VORTInterpreter::ExecuteReset(unsigned* errors, VORTScriptCommand* command) {
  if (*errors != 0) return;
  const char* word = GetWordArgument(errors, command, 1);
  if (word == nullptr) return;
  if (IsWord(word, "model") || IsWord(word, "source-model")) {
    ResetModel(errors, command);
  } else if (IsWord(word, "target-model")) {
    if (!HasArguments(this, errors, command, 1)) return;
    SetTargetModel(nullptr);
  } else if (IsWord(word, "source-handle")) {
    if (!HasArguments(this, errors, command, 3)) return;
    VORTVariable* variable = GetTargetVariable(errors, command);
    if (variable == nullptr) return;
    const char* name = GetWordArgument(errors, command, 3);
    if (name == nullptr) return;
    VORTHandle* handle = variable->FindHandle(name);
    if (handle == nullptr) {
      RaiseError(errors, 11067, command, name, nullptr);
      return;
    }
    variable->GetHandles()->RemoveItem(handle);
    VORTHandle::Delete(handle);
  } else {
    RaiseError(errors, 11210, command, "1", word);
  }
}

void VORTInterpreter::ResetModel(unsigned* errors, VORTScriptCommand* command) {
  if (!HasArguments(this, errors, command, 1)) return;
  // The new source model is made first, so that running out of memory leaves the old one.
  VORTModel* fresh = new VORTModel(false);
  _modelParser->ResetState();
  // The handles of the models hold references on diagram nodes: the models go before the
  // packages are emptied.
  SetTargetModel(nullptr);
  SetSourceModel(fresh);
  _bddManager->Reset();
}

// set ::= "set" word { argument }
void VORTInterpreter::ExecuteSet(unsigned* errors, VORTScriptCommand* command) {
  if (*errors != 0) return;
  const char* word = GetWordArgument(errors, command, 1);
  if (word == nullptr) return;
  if (IsWord(word, "option")) {
    SetOption(errors, command);
  } else if (IsWord(word, "BDD-index")) {
    SetBDDIndex(errors, command);
  } else if (IsWord(word, "BDD-cache-size")) {
    SetBDDCacheSize(errors, command);
  } else if (IsWord(word, "BDD-table-size") || IsWord(word, "BDD-page-size") ||
             IsWord(word, "BDD-hashtable-size")) {
    if (!HasArguments(this, errors, command, 2)) return;
    // A page of no slot would never give a node, so pages hold one slot at least; a table size
    // of 0 and a hash-table maximum of 0 are accepted (the first node then runs out of memory,
    // the hash tables stop growing).
    const bool page = IsWord(word, "BDD-page-size");
    int n = GetIntegerArgument(errors, command, 2, page ? 1 : 0, INT_MAX);
    if (*errors != 0) return;
    if (page) _bddManager->SetPageSize(n);
    else if (IsWord(word, "BDD-table-size")) _bddManager->SetTableSize(n);
    else _bddManager->SetHashTableMaximumSize(n);
  } else {
    RaiseError(errors, 11210, command, "1", word);
  }
}

void VORTInterpreter::SetOption(unsigned* errors, VORTScriptCommand* command) {
  if (!HasArguments(this, errors, command, 3)) return;
  VORTScriptVariable* variable = GetOptionVariable(errors, command);
  if (variable == nullptr) return;
  QUILManagedValue* value = EvaluateArgument(errors, command, 3);
  if (*errors != 0 || value == nullptr) return;
  QUILManagedValue* current = variable->GetValue();
  if (std::strcmp(variable->GetName(), "mission-time") == 0) {
    if (!IsMissionTime(value)) {
      RaiseError(errors, 11308, command, variable->GetName(), nullptr);
      return;
    }
    current->Set(value);
    return;
  }
  // An integer given to a real becomes the equal real; otherwise the types must agree, so an
  // identifier never replaces a string nor a real an integer.
  if (current->GetType() == QUILManagedValue::DOUBLE && value->GetType() == QUILManagedValue::INT) {
    current->Set(static_cast<double>(value->GetInt()));
    return;
  }
  if (current->GetType() != value->GetType()) {
    RaiseError(errors, 11308, command, variable->GetName(), nullptr);
    return;
  }
  current->Set(value);
}

void VORTInterpreter::SetBDDIndex(unsigned* errors, VORTScriptCommand* command) {
  if (!HasArguments(this, errors, command, 3)) return;
  VORTVariable* variable = GetTargetVariable(errors, command);
  if (variable == nullptr) return;
  VORTBDDEntryTable* table = _bddManager->GetEntryTable();
  int index = GetIntegerArgument(errors, command, 3, 1, table->GetCapacity() - 1);
  if (*errors != 0) return;
  // A variable that held the slot loses its index; the slot the variable leaves no longer names
  // it, so that a later owner of that slot does not take this variable's new index away.
  VORTBDDEntry* held = table->LookForEntry(index);
  if (held != nullptr && held->GetVariable() != nullptr && held->GetVariable() != variable)
    held->GetVariable()->SetBDDIndex(0);
  VORTBDDEntry* left = table->LookForEntry(variable->GetBDDIndex());
  if (left != nullptr && left != held && left->GetVariable() == variable) left->SetVariable(nullptr);
  VORTBDDEntry* entry = table->GetEntry(index);
  variable->SetBDDIndex(index);
  entry->SetVariable(variable);
  entry->SetState(VORTBDDEntry::FREE);
  entry->SetProbability(0.0);
  entry->SetFailureIntensity(0.0);
  entry->SetWeight(1.0);
}

void VORTInterpreter::SetBDDCacheSize(unsigned* errors, VORTScriptCommand* command) {
  if (!HasArguments(this, errors, command, 2)) return;
  // The cache slot of an operation is its key modulo the size: no record would leave no slot.
  int n = GetIntegerArgument(errors, command, 2, 1, INT_MAX);
  if (*errors != 0) return;
  _bddManager->SetCacheSize(n);
}

void VORTInterpreter::PrintOption(unsigned* errors, VORTScriptCommand* command) {
  if (!HasArguments(this, errors, command, 2)) return;
  VORTScriptVariable* variable = GetOptionVariable(errors, command);
  if (variable == nullptr) return;
  QUILFileStream* out = nullptr;
  OpenOutputStream(errors, command, out);
  if (out == nullptr) return;
  _scriptPrinter->PrintOption(errors, variable, out);
  _CloseOutputStream(out);
}

void VORTInterpreter::PrintOptions(unsigned* errors, VORTScriptCommand* command) {
  if (!HasArguments(this, errors, command, 1)) return;
  QUILFileStream* out = nullptr;
  OpenOutputStream(errors, command, out);
  if (out == nullptr) return;
  _scriptPrinter->PrintOptions(errors, _environment, out);
  _CloseOutputStream(out);
}

void VORTInterpreter::_CloseOutputStream(QUILFileStream* out) {
  out->Flush();
  out->Close();
  delete out;
}
