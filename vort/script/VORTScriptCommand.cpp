// VORTScriptCommand: statements of the parsed script with their arguments, options and
// sub-statements.
#include "vort/script/VORTScriptCommand.h"

#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/script/VORTScriptCommandOption.h"
#include "vort/script/VORTScriptExpression.h"

// Holds one statement of a script as a tree node that owns its arguments, options and
// sub-statements. Arguments and sub-statements keep the order in which they were appended, while
// options sit in a tree ordered by name. A container that was never needed stays null, and the
// getters treat that as empty. Objects handed to the append methods and SetOption are deleted with
// the command.
VORTScriptCommand::VORTScriptCommand(int kind)
    : _kind(kind), _name(nullptr), _arguments(nullptr), _options(nullptr), _children(nullptr),
      _fileName(nullptr), _line(0) {
  QUILMemoryManager::TraceNew(this, "VORTScriptCommand");
  // The lists and the tree are made with their first item, and the file name with the
  // location: most statements need few of them.
}

VORTScriptCommand::~VORTScriptCommand() {
  QUILMemoryManager::TraceDelete(this, "VORTScriptCommand");
  delete _fileName;
  // Each child's destructor does the same, so deleting the top statement frees everything below
  // it.
  if (_children != nullptr) _children->DeleteWithItems(VORTScriptCommand::Delete);
  if (_options != nullptr) _options->DeleteWithItems(VORTScriptCommandOption::Delete);
  if (_arguments != nullptr) _arguments->DeleteWithItems(VORTScriptExpression::Delete);
  if (_name != nullptr) QUILRawString::Delete(_name);
}

void VORTScriptCommand::SetName(const char* name) {
  // Copied before the old name is freed, so the new name may point into the old one, and a raise
  // leaves the old name in place.
  char* copy = QUILRawString::New(name);
  if (_name != nullptr) QUILRawString::Delete(_name);
  _name = copy;
}

int VORTScriptCommand::GetNumberOfArguments() const {
  return _arguments != nullptr ? _arguments->GetNumberOfItems() : 0;
}

VORTScriptExpression* VORTScriptCommand::GetArgument(int i) const {
  // Arguments are numbered from 1; 0 and negative numbers give null.
  if (i < 1 || _arguments == nullptr) return nullptr;
  return static_cast<VORTScriptExpression*>(_arguments->GetNthItem(i));
}

void VORTScriptCommand::AppendArgument(VORTScriptExpression* argument) {
  if (_arguments == nullptr) _arguments = new QUILList();
  _arguments->InsertItemLast(argument);
}

VORTScriptCommandOption* VORTScriptCommand::GetOption(const char* name) const {
  if (_options == nullptr) return nullptr;
  // The lookup takes an untyped non-const pointer, hence the cast.
  return static_cast<VORTScriptCommandOption*>(
      _options->LookForItem(VORTScriptCommandOption::CompareWithName, const_cast<char*>(name)));
}

// A name is held once: setting it again replaces the value in the existing option.
void VORTScriptCommand::SetOption(const char* name, VORTScriptExpression* value) {
  VORTScriptCommandOption* option = GetOption(name);
  if (option != nullptr) {
    option->SetValue(value);
    return;
  }
  // The value is owned as soon as the option exists; until then a failed allocation frees it.
  try {
    option = new VORTScriptCommandOption(name, value);
  } catch (...) {
    VORTScriptExpression::Delete(value);
    throw;
  }
  try {
    if (_options == nullptr) _options = new QUILAVLTree(VORTScriptCommandOption::CompareNames);
    _options->InsertItem(option);
  } catch (...) {
    // Frees the value too, which the option owns by now; deleting it separately would free it
    // twice.
    VORTScriptCommandOption::Delete(option);
    throw;
  }
}

int VORTScriptCommand::GetNumberOfChildren() const {
  return _children != nullptr ? _children->GetNumberOfItems() : 0;
}

VORTScriptCommand* VORTScriptCommand::GetChild(int i) const {
  if (i < 1 || _children == nullptr) return nullptr;
  return static_cast<VORTScriptCommand*>(_children->GetNthItem(i));
}

void VORTScriptCommand::AppendChild(VORTScriptCommand* child) {
  if (_children == nullptr) _children = new QUILList();
  _children->InsertItemLast(child);
}

void VORTScriptCommand::SetLocation(QUILString* fileName, int line) {
  // A null file name leaves the earlier one in place, while the line is always replaced.
  if (fileName != nullptr) {
    if (_fileName == nullptr) {
      _fileName = new QUILString(fileName);
    } else {
      _fileName->Set(fileName);
    }
  }
  _line = line;
}

// Takes an untyped pointer so that it can be passed to DeleteWithItems for the sub-statements.
void VORTScriptCommand::Delete(void* command) { delete static_cast<VORTScriptCommand*>(command); }
