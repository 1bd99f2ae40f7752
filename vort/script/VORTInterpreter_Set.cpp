// VORTInterpreter: the reset and set commands (models, handles, options, diagram indexes, sizes of
// the BDD package, the random seed) and the print words that write settings back as "set" lines.
#include "vort/script/VORTInterpreter.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "quil/extensions/QUILManagedList.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/extensions/QUILMersenneTwisterRandomizer.h"
#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDTBuilder.h"
#include "vort/assessment/VORTBDTEntry.h"
#include "vort/assessment/VORTBDTEntryTable.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTCalculator.h"
#include "vort/assessment/VORTOrderingManager.h"
#include "vort/assessment/VORTRewriter.h"
#include "vort/assessment/VORTSystemBuilder.h"
#include "vort/assessment/VORTWalkObserver.h"
#include "vort/model/VORTFlattener.h"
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
    _DeleteTargetModel();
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
  _bdtBuilder->Reset();
  _systemBuilder->ClearTop();
  _flattener->DeleteActions();
  _rewriter->SetPrefix("G");
  _rewriter->SetCounter(0);
  _modelParser->ResetState();
  // The handles of the models hold references on diagram nodes: the models go before the
  // packages are emptied.
  SetTargetModel(nullptr);
  SetSourceModel(fresh);
  _bddManager->Reset();
  _bdtManager->Reset();
}

void VORTInterpreter::_DeleteTargetModel() {
  if (_targetModel == nullptr) return;
  if (_targetModel != _sourceModel) {
    // The entries of both packages name variables of the target model (and BDT entries the
    // system variables of its handles); they would name freed objects once it is gone, which a
    // later index or listing would read. The system builder's top is one of its variables too,
    // and the walk statistics name a system of its handles.
    _systemBuilder->ClearTop();
    _bdtBuilder->SetHandle(nullptr);
    _bdtBuilder->GetWalkObserver()->SetSystem(nullptr);
    VORTBDDEntryTable* bddEntries = _bddManager->GetEntryTable();
    for (int i = bddEntries->GetLowestIndex(); i > 0 && i <= bddEntries->GetHighestIndex(); i++) {
      VORTBDDEntry* entry = bddEntries->LookForEntry(i);
      if (entry != nullptr) entry->SetVariable(nullptr);
    }
    VORTBDTEntryTable* bdtEntries = _bdtManager->GetEntryTable();
    for (int i = bdtEntries->GetLowestIndex(); i > 0 && i <= bdtEntries->GetHighestIndex(); i++) {
      VORTBDTEntry* entry = bdtEntries->LookForEntry(i);
      if (entry == nullptr) continue;
      entry->SetVariable(nullptr);
      entry->SetSystemVariable(nullptr);
      entry->SetModuleRoot(nullptr);
    }
  }
  SetTargetModel(nullptr);
}

// set ::= "set" word { argument }
void VORTInterpreter::ExecuteSet(unsigned* errors, VORTScriptCommand* command) {
  if (*errors != 0) return;
  const char* word = GetWordArgument(errors, command, 1);
  if (word == nullptr) return;
  if (IsWord(word, "option")) {
    SetOption(errors, command);
  } else if (IsWord(word, "BDT-index")) {
    SetBDTIndex(errors, command);
  } else if (IsWord(word, "BDD-index")) {
    SetBDDIndex(errors, command);
  } else if (IsWord(word, "BDT-indices") || IsWord(word, "BDD-indices")) {
    if (!HasArguments(this, errors, command, 2)) return;
    VORTVariable* variable = GetTargetVariable(errors, command);
    if (variable == nullptr) return;
    int heuristic = GetOrderingHeuristic(errors, command);
    if (*errors != 0) return;
    _orderingManager->SetManagers(_bdtManager, _bddManager);
    _orderingManager->OrderVariables(variable,
                                     IsWord(word, "BDT-indices") ? VORTOrderingManager::BDT_TARGET
                                                                 : VORTOrderingManager::BDD_TARGET,
                                     heuristic);
  } else if (IsWord(word, "randomizer-seed")) {
    if (!HasArguments(this, errors, command, 2)) return;
    int n = GetIntegerArgument(errors, command, 2, 0, INT_MAX);
    if (*errors != 0) return;
    // Recorded for the print command, and the generator restarts from it, so that a script that
    // sets the seed draws the same deviates at every run.
    QUILMersenneTwisterRandomizer* randomizer = _calculator->GetRandomizer();
    randomizer->SetSeed(n);
    randomizer->Reseed(static_cast<unsigned>(n));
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

void VORTInterpreter::SetBDTIndex(unsigned* errors, VORTScriptCommand* command) {
  _SetIndex(errors, command, VORTOrderingManager::BDT_TARGET);
}

void VORTInterpreter::SetBDDIndex(unsigned* errors, VORTScriptCommand* command) {
  _SetIndex(errors, command, VORTOrderingManager::BDD_TARGET);
}

void VORTInterpreter::_SetIndex(unsigned* errors, VORTScriptCommand* command, int target) {
  if (!HasArguments(this, errors, command, 3)) return;
  VORTVariable* variable = GetTargetVariable(errors, command);
  if (variable == nullptr) return;
  const bool bdt = target == VORTOrderingManager::BDT_TARGET;
  const int capacity = bdt ? _bdtManager->GetEntryTable()->GetCapacity()
                           : _bddManager->GetEntryTable()->GetCapacity();
  int index = GetIntegerArgument(errors, command, 3, 1, capacity - 1);
  if (*errors != 0) return;
  // The slot the variable leaves no longer names it: a later owner of that slot would otherwise
  // take the variable's new index away.
  if (bdt) {
    VORTBDTEntry* left = _bdtManager->GetEntryTable()->LookForEntry(variable->GetBDTIndex());
    if (left != nullptr && variable->GetBDTIndex() != index && left->GetVariable() == variable)
      left->SetVariable(nullptr);
  } else {
    VORTBDDEntry* left = _bddManager->GetEntryTable()->LookForEntry(variable->GetBDDIndex());
    if (left != nullptr && variable->GetBDDIndex() != index && left->GetVariable() == variable)
      left->SetVariable(nullptr);
  }
  // The ordering manager gives the index: a variable that held the slot loses it, and the entry
  // is reset to the variable, free.
  _orderingManager->SetManagers(_bdtManager, _bddManager);
  _orderingManager->AssignIndex(variable, target, index);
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
  QUILOutputFile* out = nullptr;
  OpenOutputStream(errors, command, out);
  if (out == nullptr) return;
  try {
    _scriptPrinter->PrintOption(errors, variable, out->GetStream());
  } catch (...) {
    delete out;
    throw;
  }
  CloseOutputStream(errors, command, out);
}

void VORTInterpreter::PrintOptions(unsigned* errors, VORTScriptCommand* command) {
  if (!HasArguments(this, errors, command, 1)) return;
  QUILOutputFile* out = nullptr;
  OpenOutputStream(errors, command, out);
  if (out == nullptr) return;
  try {
    _scriptPrinter->PrintOptions(errors, _environment, out->GetStream());
  } catch (...) {
    delete out;
    throw;
  }
  CloseOutputStream(errors, command, out);
}

void VORTInterpreter::PrintRandomizerSeed(unsigned* errors, VORTScriptCommand* command) {
  if (!HasArguments(this, errors, command, 1)) return;
  QUILOutputFile* out = nullptr;
  OpenOutputStream(errors, command, out);
  if (out == nullptr) return;
  char line[64];
  std::snprintf(line, sizeof line, "set randomizer-seed %d;\n",
                _calculator->GetRandomizer()->GetSeed());
  try {
    out->GetStream()->Put(line);
  } catch (...) {
    delete out;
    throw;
  }
  CloseOutputStream(errors, command, out);
}
