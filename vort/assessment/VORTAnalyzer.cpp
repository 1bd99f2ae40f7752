// VORTAnalyzer: numbers of parents below a top.
#include "vort/assessment/VORTAnalyzer.h"

#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTTerm.h"
#include "vort/model/VORTVariable.h"

namespace {

// Ranks the variables below a top by how often formulas refer to them. The counts live in this
// attribute on the variables themselves: ComputeNumbersOfParents resets them, raises them while
// walking the formulas, and then builds a tree whose comparison reads them back through Count.
const char* const kNumberOfParents = "__NUMBER_OF_PARENTS__";

int Count(void* v) {
  return static_cast<VORTVariable*>(v)->GetAttributes()->GetAttributeValueAsInt(kNumberOfParents, 0);
}

}  // namespace

VORTAnalyzer::VORTAnalyzer(VORTInterpreter* interpreter) : _interpreter(interpreter) {
  QUILMemoryManager::TraceNew(this, "VORTAnalyzer");
}

VORTAnalyzer::~VORTAnalyzer() { QUILMemoryManager::TraceDelete(this, "VORTAnalyzer"); }

// Positive when the added variable has more parents: stored 2 and added 5 give 3. The counts must
// not change while a tree ordered by them is in use.
int VORTAnalyzer::CompareByNumberOfParents(void* stored, void* added) { return Count(added) - Count(stored); }

void VORTAnalyzer::ComputeNumbersOfParents(VORTVariable* top, QUILAVLTree** tree) {
  *tree = nullptr;
  QUILList list;
  top->CollectPorts(VORTPort::IsNotVariable, &list);
  VORTForEachItem(&list, [](void* item) {
    static_cast<VORTVariable*>(item)->GetAttributes()->SetAttribute(kNumberOfParents, static_cast<const char*>(nullptr));
  });
  // Counting needs its own pass after the reset, because a formula may refer to variables anywhere
  // in the list. Each occurrence counts, so a formula naming x twice adds 2 to x.
  VORTForEachItem(&list, [](void* item) {
    VORTTerm* formula = static_cast<VORTVariable*>(item)->GetDefinition();
    if (formula == nullptr) return;
    std::vector<VORTTerm*> stack{formula};
    while (!stack.empty()) {
      VORTTerm* t = stack.back();
      stack.pop_back();
      if (t->IsReference()) {
        VORTPort* port = t->GetReferredPort();
        if (port != nullptr && !VORTPort::IsNotVariable(port, nullptr))
          port->GetAttributes()->SetAttribute(kNumberOfParents, Count(port) + 1);
        // The walk stops at a reference and does not enter the referred variable's own formula.
        continue;
      }
      if (t->GetChildren() != nullptr)
        VORTForEachItem(t->GetChildren(), [&stack](void* c) { stack.push_back(static_cast<VORTTerm*>(c)); });
    }
  });
  // Built only now, since the insertion order depends on the final counts.
  QUILAVLTree* result = new QUILAVLTree(CompareByNumberOfParents);
  try {
    VORTForEachItem(&list, [result](void* item) { result->InsertItem(item); });
  } catch (...) {
    delete result;
    throw;
  }
  *tree = result;
}
