// VORTModelPrinter: result listings of the assessment: decision-diagram nodes, minimal-cutset rows
// of ZBDDs and BDTs, index lines, modules, model statistics, equation systems and handles.
#include "vort/model/VORTModelPrinter.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Containers/QUILList.h"
#include "quil/src/XML/QUILXMLAttribute.h"
#include "quil/src/XML/QUILXMLDocument.h"
#include "quil/src/XML/QUILXMLNode.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDHandle.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDDPage.h"
#include "vort/assessment/VORTBDDUniqueTable.h"
#include "vort/assessment/VORTBDTEntry.h"
#include "vort/assessment/VORTBDTEntryTable.h"
#include "vort/assessment/VORTBDTHandle.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTCalculator.h"
#include "vort/assessment/VORTMinimalCutset.h"
#include "vort/assessment/VORTModuleRecord.h"
#include "vort/assessment/VORTOrderingManager.h"
#include "vort/assessment/VORTSystem.h"
#include "vort/assessment/VORTSystemEquation.h"
#include "vort/assessment/VORTSystemVariable.h"
#include "vort/assessment/VORTWalkObserver.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTTerm.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTInterpreter.h"

namespace {

// Empty text stands for a null declaration, path or text alike; callers print it as it comes, and
// PrintProducts relies on a non-null result to tell names already looked up from new ones.
const char* NameOf(VORTDeclaration* d) {
  if (d == nullptr || d->GetPath() == nullptr || d->GetPath()->GetText() == nullptr) return "";
  return d->GetPath()->GetText();
}

// A system variable's name; its index when it has none.
void PutSystemName(VORTSystemVariable* v, QUILFileStream* stream) {
  if (v->GetName() != nullptr) {
    VORTModelPrinter::PutVerbatim(v->GetName(), stream);
  } else {
    stream->Put(v->GetIndex());
  }
}

void EndLine(QUILFileStream* stream) {
  stream->Put('\n');
  stream->Flush();
}

// "set BDD-index name n;" and its BDT twin; nothing for an index of 0.
void PutIndex(const char* command, VORTVariable* variable, int index, QUILFileStream* stream) {
  if (index == 0) return;
  VORTModelPrinter::PutVerbatim(command, stream);
  VORTModelPrinter::PutVerbatim(NameOf(variable), stream);
  stream->Put(' ');
  stream->Put(index);
  stream->Put(';');
  EndLine(stream);
}

// A cutset's failure intensity: each variable's intensity times the probabilities of the others
// (a variable without an entry counts 0).
double CutsetFailureIntensity(VORTMinimalCutset* cutset, VORTBDTEntryTable* entries) {
  auto entryOf = [entries](int index) { return entries != nullptr ? entries->LookForEntry(index) : nullptr; };
  // Two variables with intensities 0.1 and 0.2 and probabilities 0.5 and 0.4 give 0.1 * 0.4 + 0.2
  // * 0.5 = 0.14. An empty cutset gives 0.
  double sum = 0.0;
  for (int i = 0; i < cutset->GetCount(); ++i) {
    VORTBDTEntry* entry = entryOf(cutset->GetItem(i));
    double term = entry != nullptr ? entry->GetFailureIntensity() : 0.0;
    for (int j = 0; j < cutset->GetCount() && term != 0.0; ++j) {
      if (j == i) continue;
      VORTBDTEntry* other = entryOf(cutset->GetItem(j));
      term *= other != nullptr ? other->GetProbability() : 0.0;
    }
    sum += term;
  }
  return sum;
}

std::vector<VORTVariable*> Collect(VORTVariable* top) {
  QUILList list;
  top->CollectPorts(VORTPort::IsNotVariable, &list);
  std::vector<VORTVariable*> out;
  out.reserve(static_cast<size_t>(list.GetNumberOfItems()));
  VORTForEachItem(&list, [&out](void* item) { out.push_back(static_cast<VORTVariable*>(item)); });
  return out;
}

int ListLength(VORTVariable* v, const char* name) {
  QUILList* list = static_cast<QUILList*>(v->GetAttributes()->GetAttributeValue(name));
  return list != nullptr ? list->GetNumberOfItems() : 0;
}

// The leaves of a system that stand for modules with a system handle of the system's name, in
// name order, with those systems.
std::vector<std::pair<VORTVariable*, VORTSystem*>> ModuleSystems(VORTSystem* system) {
  // The variables are copied before sorting, so that the system's own order stays as it is. The
  // stable sort keeps equal names in that order, so the listing comes out the same every time.
  std::vector<VORTSystemVariable*> leaves;
  for (int i = 0; i < system->GetNumberOfVariables(); ++i) leaves.push_back(system->GetVariable(i));
  std::stable_sort(leaves.begin(), leaves.end(), [](VORTSystemVariable* a, VORTSystemVariable* b) {
    return VORTSystemVariable::CompareByName(a, b) < 0;
  });
  std::vector<std::pair<VORTVariable*, VORTSystem*>> out;
  for (VORTSystemVariable* v : leaves) {
    VORTVariable* model = v->GetVariable();
    // A module leaf has no equation in this system but its model variable has a definition; a
    // plain basic event fails on the second test. The handle is then looked for under this
    // system's name, so an unnamed system yields no modules.
    if (v->GetEquation() != nullptr || model == nullptr || model->GetDefinition() == nullptr) continue;
    if (!VORTModuleRecord::IsModule(model) || system->GetName() == nullptr) continue;
    VORTHandle* handle = model->FindHandle(system->GetName());
    if (handle == nullptr || handle->GetType() != VORTHandle::SYSTEM || handle->GetSystem() == nullptr) continue;
    out.emplace_back(model, handle->GetSystem());
  }
  return out;
}

// Listing numbers of nodes found by a binary search over the pages sorted by address: the
// store's own lookup walks the page list for every node, which a listing of millions of nodes
// cannot afford.
class NodeNumbers {
public:
  // Takes a snapshot of the page list, so an instance is good only for as long as the store keeps
  // the same pages. std::less is used because the built-in comparison gives no reliable order for
  // pointers into different arrays.
  explicit NodeNumbers(VORTBDDManager* manager) : _manager(manager) {
    for (VORTBDDPage* page = manager->GetUniqueTable()->GetFirstPage(); page != nullptr;
         page = page->GetNextPage())
      _pages.push_back(page);
    std::sort(_pages.begin(), _pages.end(),
              [](VORTBDDPage* a, VORTBDDPage* b) { return std::less<const VORTBDDNode*>()(a->GetNodes(), b->GetNodes()); });
  }
  int Of(const VORTBDDNode* node) const {
    if (_manager->IsTerminal(node)) return _manager->GetNodeNumber(node);
    // upper_bound finds the first page that starts after the node, so the page before it is the
    // one candidate. With pages starting at 1000, 5000 and 9000, a node at 6000 leads to 9000 and
    // steps back to 5000; if that page starts at number 101 and the node is its fifth, the result
    // is 105.
    auto after = std::upper_bound(_pages.begin(), _pages.end(), node, [](const VORTBDDNode* n, VORTBDDPage* page) {
      return std::less<const VORTBDDNode*>()(n, page->GetNodes());
    });
    if (after == _pages.begin() || !(*(after - 1))->Holds(node)) return -1;
    VORTBDDPage* page = *(after - 1);
    return page->GetFirstNumber() + static_cast<int>(node - page->GetNodes());
  }

private:
  VORTBDDManager* _manager;
  std::vector<VORTBDDPage*> _pages;
};

// Cutset rows of a plain file stream, gathered in memory and written a chunk at a time: a listing
// of millions of rows cannot afford a flush and a formatting call per cell. The bytes are those
// of the stream's own writers: integers as "%d", reals as "%g" with the stream's digits. Reals
// repeat across rows (the same few probabilities multiply in every product), so each double's
// text is kept in a small table keyed by its bits.
class RowWriter {
public:
  // Streams whose every character must pass through Put (an echo, a subclass) keep the slow road.
  static bool Takes(QUILFileStream* stream) {
    return stream->GetFile() != nullptr && !stream->IsInputStream() && stream->GetTraceStream() == nullptr &&
           typeid(*stream) == typeid(QUILFileStream);
  }

  explicit RowWriter(QUILFileStream* stream) : _file(stream->GetFile()), _reals(kReals) {
    const int digits = stream->GetSignificantDigitNumber();
    // The format is built once here: 6 digits give %.6g, and a negative count leaves the precision
    // to plain %g. Sixteen characters are enough even for the largest int.
    if (digits < 0)
      std::snprintf(_format, sizeof _format, "%%g");
    else
      std::snprintf(_format, sizeof _format, "%%.%dg", digits);
  }
  // Rows still in memory reach the file here, so a writer has to be gone, or drained, before
  // anything else is written to the same stream.
  ~RowWriter() { Drain(); }
  RowWriter(const RowWriter&) = delete;
  RowWriter& operator=(const RowWriter&) = delete;

  void Char(char c) {
    *Room(1) = c;
    ++_used;
  }
  void Text(const char* text, size_t length) {
    std::memcpy(Room(length), text, length);
    _used += length;
  }
  void Int(long long value) {
    // A long long takes at most 20 characters with its sign, so to_chars cannot run out of space;
    // it writes no terminator, and the pointer it returns gives the length.
    char* at = Room(24);
    _used += static_cast<size_t>(std::to_chars(at, at + 24, value).ptr - at);
  }
  void Real(double value) {
    uint64_t bits;
    // The bit pattern is compared rather than the value: 0.0 and -0.0 are equal as doubles but
    // print differently, and a NaN would not match itself.
    std::memcpy(&bits, &value, sizeof bits);
    // Multiplying spreads the bits and the shift keeps the top 12, a slot from 0 to 4095. Two
    // doubles that share a slot replace each other, which costs a new formatting but does not give
    // a wrong text, since the bits are checked first.
    Cached& c = _reals[(bits * 0x9e3779b97f4a7c15ull) >> (64 - kRealBits)];
    if (c.length != 0 && c.bits == bits) {
      Text(c.text, c.length);
      return;
    }
    char text[sizeof c.text];
    const int n = std::snprintf(text, sizeof text, _format, value);
    if (n < 0) return;
    // snprintf returns the length without the terminator, so a text of up to 38 characters fits
    // the 39-byte buffer and can be kept; a longer one is cut and falls through to the wide
    // buffer.
    if (n < static_cast<int>(sizeof text)) {
      c.bits = bits;
      c.length = static_cast<unsigned char>(n);
      std::memcpy(c.text, text, static_cast<size_t>(n));
      Text(text, static_cast<size_t>(n));
      return;
    }
    // Many digits asked for: formatted in full every time.
    std::vector<char> wide(static_cast<size_t>(n) + 1);
    std::snprintf(wide.data(), wide.size(), _format, value);
    Text(wide.data(), static_cast<size_t>(n));
  }
  void EndRow() { Char('\n'); }
  // Hands the rows gathered so far to the file; its write errors are checked when it is committed.
  void Drain() {
    if (_used == 0) return;
    std::fwrite(_text.data(), 1, _used, _file);
    _used = 0;
  }

private:
  static const size_t kChunk = 1 << 16;
  static const int kRealBits = 12;
  static const size_t kReals = size_t{1} << kRealBits;
  struct Cached {
    uint64_t bits = 0;
    unsigned char length = 0;  // 0: empty (a formatted real is never empty)
    char text[39];
  };

  // Space for n more characters: the rows so far go to the file when the chunk is full.
  char* Room(size_t n) {
    // With 65530 characters used and 10 more asked for, the sum passes 65536, so the buffer is
    // written out and the text starts again at 0. Draining comes before the resize, so no pending
    // text is there to be moved, and the returned pointer holds until the next call.
    if (_used + n > _text.size()) {
      Drain();
      if (n > _text.size()) _text.resize(n);
    }
    return _text.data() + _used;
  }

  FILE* _file;
  char _format[16];
  std::vector<char> _text = std::vector<char>(kChunk);
  size_t _used = 0;
  std::vector<Cached> _reals;
};

// Writes a system and, after it, each module's system under its comment line; nested modules
// are kept on an explicit stack, so that chains of modules leave the call stack flat.
template <class WriteEquations>
void WriteWithModules(VORTSystem* system, QUILFileStream* stream, const char* open,
                      const char* close, WriteEquations write) {
  struct Frame {
    std::vector<std::pair<VORTVariable*, VORTSystem*>> modules;
    size_t next;
  };
  std::vector<Frame> stack;
  // The outer system is written first, without a comment line. From then on the top frame is the
  // system being worked through: its next module is written at once and pushed, so a module's own
  // modules come before its siblings.
  write(system);
  stack.push_back({ModuleSystems(system), 0});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next == frame.modules.size()) {
      stack.pop_back();
      continue;
    }
    // The pair is copied and next is advanced while frame is still valid: the push_back below can
    // move the vector's frames, after which the reference must not be used.
    std::pair<VORTVariable*, VORTSystem*> module = frame.modules[frame.next++];
    VORTModelPrinter::PutVerbatim(open, stream);
    VORTModelPrinter::PutVerbatim(NameOf(module.first), stream);
    VORTModelPrinter::PutVerbatim(close, stream);
    EndLine(stream);
    write(module.second);
    stack.push_back({ModuleSystems(module.second), 0});
  }
}

}  // namespace

// The flags stay set for later listings and are read both by the heading of PrintMinimalCutsets
// and by the row methods. All of these follow the order rank, order, probability, contribution,
// failure intensity; a new column has to go into each of them at the same place.
void VORTModelPrinter::SetMinimalCutsetColumns(bool rank, bool order, bool probability,
                                               bool contribution, bool failureIntensity) {
  _printRank = rank;
  _printOrder = order;
  _printProbability = probability;
  _printContribution = contribution;
  _printFailureIntensity = failureIntensity;
}

// Decision diagrams and cutset rows.

void VORTModelPrinter::PrintBDD(VORTBDDManager* manager, VORTBDDNode* node, QUILFileStream* stream) {
  // The else-child waits on the stack while the then-child is printed: the same pre-order as a
  // recursive walk, and a node met again through another parent is already marked.
  std::vector<VORTBDDNode*> stack;
  // Nothing is printed for a null, terminal or already marked start node. Printed nodes keep their
  // mark of 1, so the marks have to be cleared before the same diagram can be listed again.
  if (node == nullptr || manager->IsTerminal(node) || node->GetMark() != 0) return;
  const NodeNumbers numbers(manager);
  stack.push_back(node);
  while (!stack.empty()) {
    VORTBDDNode* n = stack.back();
    stack.pop_back();
    // A node can be pushed by two parents before it is popped, so the mark is tested again here
    // and not just at the start.
    if (manager->IsTerminal(n) || n->GetMark() != 0) continue;
    VORTBDDEntry* entry = manager->GetEntryTable()->LookForEntry(n->GetIndex());
    stream->Put(numbers.Of(n));
    stream->Put('\t');
    PutVerbatim(NameOf(entry != nullptr ? entry->GetVariable() : nullptr), stream);
    stream->Put('@');
    stream->Put(n->GetIndex());
    stream->Put('\t');
    stream->Put(numbers.Of(n->GetThen()));
    stream->Put('\t');
    stream->Put(numbers.Of(n->GetElse()));
    EndLine(stream);
    n->SetMark(1);
    stack.push_back(n->GetElse());
    stack.push_back(n->GetThen());
  }
}

void VORTModelPrinter::PrintProducts(VORTBDDNode* node, VORTMinimalCutset* cutset,
                                     QUILFileStream* stream) {
  // Each path from the node to the one terminal is a product: taking a then-branch adds the node's
  // index, taking an else-branch adds nothing, and paths that end in zero print nothing. The
  // cutset works as the path's stack; whatever it held on entry is a prefix of all rows and is
  // there again at the end.
  if (node == nullptr || _bddManager == nullptr) return;
  // Each pending else-branch remembers the cutset's length at its node; the then-branches are
  // followed in the loop, so the stack holds at most one frame per variable of a path.
  VORTBDDNode* zero = _bddManager->GetZero();
  VORTBDDNode* one = _bddManager->GetOne();
  const int base = cutset->GetCount();
  std::vector<std::pair<VORTBDDNode*, int>> stack{{node, base}};
  // Streams that RowWriter does not take go through PrintProduct row by row; both roads must give
  // the same bytes, so a change to one belongs in the other too.
  if (!RowWriter::Takes(stream)) {
    while (!stack.empty()) {
      VORTBDDNode* n = stack.back().first;
      // Cuts the path back to where it stood at the node whose else-branch this is, dropping the
      // indices added further down.
      cutset->SetCount(stack.back().second);
      stack.pop_back();
      while (n != zero) {
        if (n == one) {
          PrintProduct(cutset, stream);
          break;
        }
        stack.push_back({n->GetElse(), cutset->GetCount()});
        cutset->Append(n->GetIndex());
        n = n->GetThen();
      }
    }
    cutset->SetCount(base);
    return;
  }
  // The rows of PrintProduct, with what a row shares with its path's prefix kept per depth: the
  // product of the entry probabilities (multiplied in the same order, so the same double) and the
  // text of the names. Names and probabilities are looked up once per index.
  RowWriter out(stream);
  VORTBDDEntryTable* entries = _bddManager->GetEntryTable();
  std::vector<double> probabilities;
  std::vector<const char*> names;
  std::vector<size_t> lengths;
  // The tables are addressed by index and grow to the largest index met. A null name marks an
  // index not yet looked up; NameOf gives empty text rather than null, so an unnamed variable is
  // looked up once as well.
  auto learn = [&](int index) {
    const size_t i = static_cast<size_t>(index);
    if (i >= names.size()) {
      probabilities.resize(i + 1);
      names.resize(i + 1, nullptr);
      lengths.resize(i + 1);
    }
    if (names[i] == nullptr) {
      VORTBDDEntry* entry = entries->LookForEntry(index);
      names[i] = NameOf(entry != nullptr ? entry->GetVariable() : nullptr);
      lengths[i] = std::strlen(names[i]);
      probabilities[i] = _bddManager->GetEntryProbability(index);
    }
    return i;
  };
  std::vector<char> path(256);
  std::vector<double> prefix{1.0};
  std::vector<size_t> ends{0};
  // Keeps, for a path of length d, prefix[d] as the product of its probabilities and ends[d] as
  // the length of its text. For A with 0.1 and BC with 0.2, prefix runs 1, 0.1, 0.02 and ends runs
  // 0, 2, 5, one tab being counted before each name.
  auto extend = [&](int index) {
    const size_t i = learn(index);
    const size_t d = static_cast<size_t>(cutset->GetCount());
    if (prefix.size() <= d + 1) {
      prefix.resize(d + 2);
      ends.resize(d + 2);
    }
    prefix[d + 1] = prefix[d] * probabilities[i];
    if (path.size() < ends[d] + 1 + lengths[i]) path.resize(2 * (ends[d] + 1 + lengths[i]));
    path[ends[d]] = '\t';
    std::memcpy(path.data() + ends[d] + 1, names[i], lengths[i]);
    ends[d + 1] = ends[d] + 1 + lengths[i];
    cutset->Append(index);
  };
  const int items = base;
  // Replays the indices passed in through extend, so that prefix, ends and path cover them too;
  // Append puts each one back where it was read.
  cutset->SetCount(0);
  for (int k = 0; k < items; ++k) extend(cutset->GetItem(k));
  // The contribution is worked out from the probability, so either column needs the product.
  const bool probability = _printProbability || _printContribution;
  while (!stack.empty()) {
    VORTBDDNode* n = stack.back().first;
    // Shortening the count is enough to go back: the entries of prefix and ends up to this depth
    // are still those of the shared path, and the deeper ones are overwritten by the next extend.
    cutset->SetCount(stack.back().second);
    stack.pop_back();
    while (n != zero) {
      if (n == one) {
        const size_t d = static_cast<size_t>(cutset->GetCount());
        bool first = true;
        auto separate = [&first, &out]() {
          if (!first) out.Char('\t');
          first = false;
        };
        ++_rowCounter;
        if (_printRank) {
          separate();
          out.Int(_rowCounter);
        }
        if (_printOrder) {
          separate();
          out.Int(cutset->GetCount());
        }
        const double p = probability ? prefix[d] : 0.0;
        if (_printProbability) {
          separate();
          out.Real(p);
        }
        if (_printContribution) {
          separate();
          // A total of 0 gives a contribution of 0 instead of a division by zero. With a total of
          // 0.02, a product of 0.005 shows 0.25.
          out.Real(_totalProbability != 0.0 ? p / _totalProbability : 0.0);
        }
        if (_printFailureIntensity) {
          separate();
          out.Real(_bddManager->ComputeProductFailureIntensity(cutset));
        }
        // The path's text starts with a tab, which the very first cell of a row goes without.
        const size_t skip = first && ends[d] > 0 ? 1 : 0;
        out.Text(path.data() + skip, ends[d] - skip);
        out.EndRow();
        break;
      }
      stack.push_back({n->GetElse(), cutset->GetCount()});
      extend(n->GetIndex());
      n = n->GetThen();
    }
  }
  cutset->SetCount(base);
}

// Writes one row for a cutset: the chosen columns, then the names in the cutset's order, parted by
// tabs. Without a BDD manager the probability columns are 0 and the names empty, but the cells
// stay.
void VORTModelPrinter::PrintProduct(VORTMinimalCutset* cutset, QUILFileStream* stream) {
  bool first = true;
  auto separate = [&first, stream]() {
    if (!first) stream->Put('\t');
    first = false;
  };
  ++_rowCounter;
  if (_printRank) {
    separate();
    stream->Put(_rowCounter);
  }
  if (_printOrder) {
    separate();
    stream->Put(cutset->GetCount());
  }
  double p = 0.0;
  if ((_printProbability || _printContribution) && _bddManager != nullptr)
    p = _bddManager->ComputeProductProbability(cutset);
  if (_printProbability) {
    separate();
    stream->Put(p);
  }
  if (_printContribution) {
    separate();
    stream->Put(_totalProbability != 0.0 ? p / _totalProbability : 0.0);
  }
  if (_printFailureIntensity) {
    separate();
    stream->Put(_bddManager != nullptr ? _bddManager->ComputeProductFailureIntensity(cutset) : 0.0);
  }
  VORTBDDEntryTable* entries = _bddManager != nullptr ? _bddManager->GetEntryTable() : nullptr;
  for (int i = 0; i < cutset->GetCount(); ++i) {
    separate();
    VORTBDDEntry* entry = entries != nullptr ? entries->LookForEntry(cutset->GetItem(i)) : nullptr;
    PutVerbatim(NameOf(entry != nullptr ? entry->GetVariable() : nullptr), stream);
  }
  EndLine(stream);
}

void VORTModelPrinter::PrintBDTCutsets(VORTBDTNode* node, VORTMinimalCutset* cutset,
                                       QUILFileStream* stream) {
  // In-order over the product tree: the more probable (then) side, the leaf, the other side.
  std::vector<VORTBDTNode*> stack;
  VORTBDTNode* n = node;
  std::unique_ptr<RowWriter> out(RowWriter::Takes(stream) ? new RowWriter(stream) : nullptr);
  VORTBDTEntryTable* entries = _bdtManager != nullptr ? _bdtManager->GetEntryTable() : nullptr;
  auto entryOf = [entries](int index) { return entries != nullptr ? entries->LookForEntry(index) : nullptr; };
  // The row of PrintBDTCutset, gathered by the writer.
  auto row = [&](VORTBDTNode* leaf) {
    cutset->SetCount(0);
    cutset->SetProbability(1.0);
    // Climbs from the leaf to the root and takes a parent's index when the child hangs on its then
    // side; an else step adds nothing. A leaf that is itself the root gives an empty cutset.
    for (VORTBDTNode* child = leaf; child->GetParent() != nullptr; child = child->GetParent()) {
      VORTBDTNode* parent = child->GetParent();
      if (parent->GetThen() == child) cutset->Append(parent->GetIndex());
    }
    // The climb gathers the indices from the bottom up, so they are sorted to give a fixed order
    // of names.
    if (cutset->GetCount() > 1) cutset->Sort();
    bool first = true;
    auto separate = [&first, &out]() {
      if (!first) out->Char('\t');
      first = false;
    };
    ++_rowCounter;
    if (_printRank) {
      separate();
      out->Int(_rowCounter);
    }
    if (_printOrder) {
      separate();
      out->Int(cutset->GetCount());
    }
    if (_printProbability) {
      separate();
      out->Real(static_cast<double>(leaf->probability));
    }
    if (_printContribution) {
      separate();
      out->Real(_totalProbability != 0.0 ? leaf->probability / _totalProbability : 0.0);
    }
    if (_printFailureIntensity) {
      separate();
      out->Real(CutsetFailureIntensity(cutset, entries));
    }
    for (int i = 0; i < cutset->GetCount(); ++i) {
      separate();
      VORTBDTEntry* entry = entryOf(cutset->GetItem(i));
      const char* name = NameOf(entry != nullptr ? entry->GetVariable() : nullptr);
      out->Text(name, std::strlen(name));
    }
    out->EndRow();
  };
  // Goes down the then side pushing nodes, prints the one on top, then does the same under its
  // else side; the stack takes the place of recursion, so a lopsided tree does not strain the call
  // stack. A null root prints nothing.
  while (n != nullptr || !stack.empty()) {
    while (n != nullptr) {
      stack.push_back(n);
      n = n->GetThen();
    }
    n = stack.back();
    stack.pop_back();
    if (out != nullptr)
      row(n);
    else
      PrintBDTCutset(n, cutset, stream);
    n = n->GetElse();
  }
}

// The cutset is a work area: its former content is lost, and on return it holds this leaf's
// indices with a probability reset to 1. The probability printed is the one stored on the leaf,
// not a product worked out here.
void VORTModelPrinter::PrintBDTCutset(VORTBDTNode* leaf, VORTMinimalCutset* cutset,
                                      QUILFileStream* stream) {
  cutset->SetCount(0);
  cutset->SetProbability(1.0);
  for (VORTBDTNode* child = leaf; child->GetParent() != nullptr; child = child->GetParent()) {
    VORTBDTNode* parent = child->GetParent();
    if (parent->GetThen() == child) cutset->Append(parent->GetIndex());
  }
  if (cutset->GetCount() > 1) cutset->Sort();
  VORTBDTEntryTable* entries = _bdtManager != nullptr ? _bdtManager->GetEntryTable() : nullptr;
  auto entryOf = [entries](int index) { return entries != nullptr ? entries->LookForEntry(index) : nullptr; };
  bool first = true;
  auto separate = [&first, stream]() {
    if (!first) stream->Put('\t');
    first = false;
  };
  ++_rowCounter;
  if (_printRank) {
    separate();
    stream->Put(_rowCounter);
  }
  if (_printOrder) {
    separate();
    stream->Put(cutset->GetCount());
  }
  if (_printProbability) {
    separate();
    stream->Put(leaf->probability);
  }
  if (_printContribution) {
    separate();
    stream->Put(_totalProbability != 0.0 ? leaf->probability / _totalProbability : 0.0);
  }
  if (_printFailureIntensity) {
    separate();
    stream->Put(CutsetFailureIntensity(cutset, entries));
  }
  for (int i = 0; i < cutset->GetCount(); ++i) {
    separate();
    VORTBDTEntry* entry = entryOf(cutset->GetItem(i));
    PutVerbatim(NameOf(entry != nullptr ? entry->GetVariable() : nullptr), stream);
  }
  EndLine(stream);
}

void VORTModelPrinter::PrintBDDIndex(VORTVariable* variable, QUILFileStream* stream) {
  PutIndex("set BDD-index ", variable, variable->GetBDDIndex(), stream);
}

void VORTModelPrinter::PrintBDTIndex(VORTVariable* variable, QUILFileStream* stream) {
  PutIndex("set BDT-index ", variable, variable->GetBDTIndex(), stream);
}

// Modules and model statistics.

void VORTModelPrinter::PrintModules(VORTVariable* top, QUILFileStream* stream) {
  // basicEvents and gates count every collected variable, the top included, before any test on its
  // record, so these two totals do not depend on which rows were printed.
  int basicEvents = 0;
  int gates = 0;
  int modules = 0;
  for (VORTVariable* v : Collect(top)) {
    if (v->GetDefinition() != nullptr) ++gates;
    else ++basicEvents;
    VORTModuleRecord* record = VORTModuleRecord::Of(v);
    if (record == nullptr) continue;
    if (VORTModuleRecord::IsModule(v)) {
      if (v->GetDefinition() == nullptr || v == top) continue;
      PutVerbatim("module\t", stream);
      PutVerbatim(NameOf(v), stream);
      stream->Put('\t');
      for (int date : {record->first, record->exit, record->last, record->minimum, record->maximum}) {
        stream->Put(date);
        stream->Put('\t');
      }
      // The span of dates covered, both ends included: first 3 and exit 7 give 5.
      stream->Put(record->exit - record->first + 1);
      EndLine(stream);
      ++modules;
      continue;
    }
    VORTTerm* definition = v->GetDefinition();
    // Kinds 2 and 3 are conjunction and disjunction, the same numbers as in BuildOpenPSAFormula;
    // other connectives are not searched for shared children.
    if (definition == nullptr || (definition->GetKind() != 2 && definition->GetKind() != 3)) continue;
    QUILList referred;
    definition->CollectReferredVariables(&referred);
    std::vector<VORTVariable*> children;
    // Only the collected variables were marked: clearing them one by one keeps this linear.
    VORTForEachItem(&referred, [&children](void* item) {
      VORTVariable* w = static_cast<VORTVariable*>(item);
      w->SetMarkValue(0);
      children.push_back(w);
    });
    std::vector<VORTVariable*> shared;
    for (VORTVariable* w : children) {
      VORTModuleRecord* r = VORTModuleRecord::Of(w);
      // A child counts when its dates lie within the parent's own: with first 10 and exit 20, a
      // child of minimum 11, maximum 20 and last 18 counts, while a minimum of 10 or a maximum of
      // 21 rules it out.
      if (r != nullptr && r->minimum > record->first && r->maximum <= record->exit &&
          r->last <= record->exit)
        shared.push_back(w);
    }
    // A row needs at least two such children. It gives their number and the number of all
    // children, then their names on a second line that starts with two dashes.
    if (shared.size() <= 1) continue;
    PutVerbatim("parent\t", stream);
    PutVerbatim(NameOf(v), stream);
    stream->Put('\t');
    stream->Put(static_cast<int>(shared.size()));
    stream->Put('\t');
    stream->Put(static_cast<int>(children.size()));
    EndLine(stream);
    PutVerbatim("--", stream);
    for (VORTVariable* w : shared) {
      stream->Put('\t');
      PutVerbatim(NameOf(w), stream);
    }
    EndLine(stream);
  }
  for (std::pair<const char*, int> total : {std::make_pair("basic-events\t", basicEvents),
                                            std::make_pair("gates\t", gates),
                                            std::make_pair("modules\t", modules)}) {
    PutVerbatim(total.first, stream);
    stream->Put(total.second);
    EndLine(stream);
  }
}

void VORTModelPrinter::PrintModelStatistics(VORTVariable* top, QUILFileStream* stream) {
  // Fills the _PARENT and _CHILDREN lists that ListLength reads below, so it has to run before the
  // counting.
  _interpreter->GetOrderingManager()->BuildParentsAndChildren(top);
  int states = 0;
  int flows = 0;
  int sources = 0;
  long parents = 0;
  long children = 0;
  int counts[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<VORTVariable*> variables = Collect(top);
  for (VORTVariable* v : variables) {
    const int kind = v->GetKind();
    if (kind == 302) ++states;
    else if (kind == 303) ++flows;
    else ++sources;
    parents += ListLength(v, "_PARENT");
    if (kind == 303) children += ListLength(v, "_CHILDREN");
    if (kind != 302 && v->GetDefinition() != nullptr) VORTCalculator::CountTermKinds(v->GetDefinition(), counts);
  }
  for (VORTVariable* v : variables) {
    v->GetAttributes()->SetAttribute("_PARENT", static_cast<const char*>(nullptr));
    v->GetAttributes()->SetAttribute("_CHILDREN", static_cast<const char*>(nullptr));
  }
  const int depth = VORTCalculator::ComputeDepth(top);
  top->RemoveAttributeFromPorts("__DEPTH__");
  // A zero denominator (no variable, or a top that is no gate) gives 0, never a NaN.
  const double meanParents = variables.empty() ? 0.0 : static_cast<double>(parents) / variables.size();
  // The cast makes this a real division: 5 children over 2 flows give 2.5 rather than 2.
  const double meanChildren = flows == 0 ? 0.0 : static_cast<double>(children) / flows;
  auto integer = [stream](const char* label, int value) {
    PutVerbatim(label, stream);
    stream->Put(value);
    EndLine(stream);
  };
  auto real = [stream](const char* label, double value) {
    PutVerbatim(label, stream);
    stream->Put(value);
    EndLine(stream);
  };
  integer("#states\t", states);
  integer("#flows\t", flows);
  integer("#sources\t", sources);
  real("mean #parents\t", meanParents);
  real("mean #children\t", meanChildren);
  integer("depth\t", depth);
  // In the order of the term kinds 0 to 9, as BuildOpenPSAFormula numbers them: entry 2 is and, 6
  // is atleast, 9 is not. The array counts must be filled by the same numbers, so a new kind needs
  // a slot in both.
  static const char* const kLabels[] = {"#variable-references\t", "#constants\t", "#and\t", "#or\t",
                                        "#nand\t", "#nor\t", "#atleast\t", "#atmost\t",
                                        "#cardinality\t", "#not\t"};
  for (int k = 0; k < 10; ++k) integer(kLabels[k], counts[k]);
}

// Equation systems.

void VORTModelPrinter::PrintSystem(VORTSystem* system, QUILFileStream* stream) {
  // Each equation becomes one line; G with threshold 2 over A, the negation of B, and C reads flow
  // G = atleast 2 (A, not B, C); and an equation that defines no variable is skipped.
  WriteWithModules(system, stream, "/* Module ", " */", [stream](VORTSystem* s) {
    for (int j = 0; j < s->GetNumberOfEquations(); ++j) {
      VORTSystemEquation* e = s->GetEquation(j);
      if (e->GetDefinedVariable() == nullptr) continue;
      PutVerbatim("flow ", stream);
      PutSystemName(e->GetDefinedVariable(), stream);
      PutVerbatim(" = atleast ", stream);
      stream->Put(e->GetThreshold());
      PutVerbatim(" (", stream);
      for (int l = 0; l < e->GetNumberOfLiterals(); ++l) {
        const VORTSystemLiteral& literal = e->GetLiterals()[l];
        if (l > 0) PutVerbatim(", ", stream);
        if (literal.sign == 0) PutVerbatim("not ", stream);
        if (literal.variable != nullptr) PutSystemName(literal.variable, stream);
      }
      PutVerbatim(");", stream);
      stream->Put('\n');
    }
    stream->Flush();
  });
}

void VORTModelPrinter::PrintSystemStatistics(VORTSystem* system, QUILFileStream* stream) {
  PutVerbatim("#gates\t", stream);
  stream->Put(system->GetNumberOfEquations());
  EndLine(stream);
  PutVerbatim("#basic-events\t", stream);
  // Plain subtraction, which holds as long as each equation defines one variable of the system: 10
  // variables and 4 equations give 6. Modules are leaves here and are counted in.
  stream->Put(system->GetNumberOfVariables() - system->GetNumberOfEquations());
  EndLine(stream);
}

void VORTModelPrinter::PrintSystemAsTSV(VORTSystem* system, QUILFileStream* stream) {
  int leaves = 0;
  for (int i = 0; i < system->GetNumberOfVariables(); ++i)
    if (system->GetVariable(i)->GetEquation() == nullptr) ++leaves;
  PutVerbatim("system\t", stream);
  if (system->GetTopVariable() != nullptr) PutSystemName(system->GetTopVariable(), stream);
  EndLine(stream);
  PutVerbatim("gates\t", stream);
  stream->Put(system->GetNumberOfEquations());
  EndLine(stream);
  PutVerbatim("basic-events\t", stream);
  stream->Put(leaves);
  EndLine(stream);
  PutVerbatim("modules\t", stream);
  stream->Put(system->CountModules());
  EndLine(stream);
  for (int j = 0; j < system->GetNumberOfEquations(); ++j) {
    VORTSystemEquation* e = system->GetEquation(j);
    if (e->GetDefinedVariable() == nullptr) continue;
    // One row per equation: name, threshold, number of literals, then the literals, a minus
    // marking a negated one. A literal without a variable still gets its separator, so the row
    // keeps as many cells as the number announces.
    PutSystemName(e->GetDefinedVariable(), stream);
    PutVerbatim(_separator, stream);
    stream->Put(e->GetThreshold());
    PutVerbatim(_separator, stream);
    stream->Put(e->GetNumberOfLiterals());
    for (int l = 0; l < e->GetNumberOfLiterals(); ++l) {
      const VORTSystemLiteral& literal = e->GetLiterals()[l];
      PutVerbatim(_separator, stream);
      if (literal.sign == 0) stream->Put('-');
      if (literal.variable != nullptr) PutSystemName(literal.variable, stream);
    }
    EndLine(stream);
  }
}

void VORTModelPrinter::PrintSystemAsTansel(VORTSystem* system, QUILFileStream* stream) {
  WriteWithModules(system, stream, "/* Module ", " */", [stream](VORTSystem* s) {
    for (int j = 0; j < s->GetNumberOfEquations(); ++j) {
      VORTSystemEquation* e = s->GetEquation(j);
      if (e->GetDefinedVariable() == nullptr) continue;
      PutSystemName(e->GetDefinedVariable(), stream);
      PutVerbatim(" := @(", stream);
      stream->Put(e->GetThreshold());
      PutVerbatim(", [", stream);
      for (int l = 0; l < e->GetNumberOfLiterals(); ++l) {
        const VORTSystemLiteral& literal = e->GetLiterals()[l];
        if (l > 0) PutVerbatim(", ", stream);
        if (literal.sign == 0) stream->Put('-');
        if (literal.variable != nullptr) PutSystemName(literal.variable, stream);
      }
      PutVerbatim("]);", stream);
      EndLine(stream);
    }
  });
}

void VORTModelPrinter::PrintOccurrences(VORTSystemVariable* variable, QUILFileStream* stream) {
  PutSystemName(variable, stream);
  PutVerbatim(_separator, stream);
  // The total comes first, then the gates of the positive occurrences and, with a minus, those of
  // the negative ones; two positive and one negative give 3 and three cells. An occurrence without
  // a defined variable leaves its cell empty but for the sign, so total and cells agree.
  stream->Put(variable->GetNumberOfPositiveOccurrences() + variable->GetNumberOfNegativeOccurrences());
  for (int i = 0; i < variable->GetNumberOfPositiveOccurrences(); ++i) {
    VORTSystemEquation* e = variable->GetPositiveOccurrences()[i];
    PutVerbatim(_separator, stream);
    if (e != nullptr && e->GetDefinedVariable() != nullptr) PutSystemName(e->GetDefinedVariable(), stream);
  }
  for (int i = 0; i < variable->GetNumberOfNegativeOccurrences(); ++i) {
    VORTSystemEquation* e = variable->GetNegativeOccurrences()[i];
    PutVerbatim(_separator, stream);
    stream->Put('-');
    if (e != nullptr && e->GetDefinedVariable() != nullptr) PutSystemName(e->GetDefinedVariable(), stream);
  }
  EndLine(stream);
}

void VORTModelPrinter::PrintValue(VORTSystemVariable* variable, QUILFileStream* stream) {
  PutSystemName(variable, stream);
  PutVerbatim(_separator, stream);
  stream->Put(variable->GetPresence() != 0 ? 1 : 0);
  EndLine(stream);
}

// Handles and minimal cutsets.

void VORTModelPrinter::PrintHandle(VORTHandle* handle, QUILFileStream* stream) {
  // A null value prints the label alone; an empty value prints the label and the separator. So the
  // first line is a bare heading, while a missing name still shows its cell.
  auto line = [this, stream](const char* label, const char* value) {
    PutVerbatim(label, stream);
    if (value != nullptr) {
      PutVerbatim(_separator, stream);
      PutVerbatim(value, stream);
    }
    EndLine(stream);
  };
  line("handle", nullptr);
  line("variable", NameOf(handle->GetVariable()));
  line("name", handle->GetName() != nullptr ? handle->GetName() : "");
  const char* type = "";
  switch (handle->GetType()) {
    case VORTHandle::SYSTEM: type = "system"; break;
    case VORTHandle::BDT: type = "BDT"; break;
    case VORTHandle::ZBDD: type = "ZBDD"; break;
    case VORTHandle::BDD: type = "BDD"; break;
    default: break;
  }
  line("type", type);
  // Stays at -1 when the handle has neither diagram, and the size line is then left out; a size of
  // 0 would still be printed.
  int size = -1;
  if (VORTBDTHandle* bdt = handle->GetBDTHandle()) {
    size = bdt->GetManager()->ComputeSize(bdt->GetRoot());
  } else if (VORTBDDHandle* bdd = handle->GetBDDHandle()) {
    size = bdd->ComputeSize();
  }
  if (size < 0) return;
  PutVerbatim("size", stream);
  PutVerbatim(_separator, stream);
  stream->Put(size);
  EndLine(stream);
}

void VORTModelPrinter::PrintMinimalCutsets(VORTVariable* top, VORTHandle* handle, double time,
                                           QUILFileStream* stream) {
  PutVerbatim("variable", stream);
  PutVerbatim(_separator, stream);
  PutVerbatim(NameOf(top), stream);
  EndLine(stream);
  PutVerbatim("source-handle", stream);
  PutVerbatim(_separator, stream);
  PutVerbatim(handle->GetName() != nullptr ? handle->GetName() : "", stream);
  EndLine(stream);
  if (_printProbability || _printContribution || _printFailureIntensity) {
    PutVerbatim("time", stream);
    PutVerbatim(_separator, stream);
    stream->Put(time);
    EndLine(stream);
    if (_printContribution) {
      PutVerbatim("rare-event-approximation", stream);
      PutVerbatim(_separator, stream);
      stream->Put(top->GetProbability());
      EndLine(stream);
    }
  }
  bool titled = false;
  const std::pair<bool, const char*> titles[] = {{_printRank, "rank"},
                                                 {_printOrder, "order"},
                                                 {_printProbability, "probability"},
                                                 {_printContribution, "contribution"},
                                                 {_printFailureIntensity, "failure-intensity"}};
  for (const auto& title : titles) {
    if (!title.first) continue;
    if (titled) stream->Put('\t');
    PutVerbatim(title.second, stream);
    titled = true;
  }
  if (titled) stream->Put('\t');
  PutVerbatim("minimal-cutsets", stream);
  EndLine(stream);
  // Ranks start at 1 in each listing, as the row methods raise the counter before printing it.
  _rowCounter = 0;
  VORTMinimalCutset cutset(1024);
  if (VORTBDTHandle* bdt = handle->GetBDTHandle()) {
    // Without a product tree the listing ends at the heading, which EndLine has already flushed.
    if (bdt->GetProductTreeRoot() == nullptr) return;
    VORTBDTManager* manager = bdt->GetManager();
    if (manager->UpdateProductProbabilities(bdt->GetRoot(), 1.0)) {
      // The tree is ordered by probability: new probabilities need a new order.
      VORTBDTNode* old = bdt->GetProductTreeRoot();
      // The root is cleared and the count set to 0 before the products go back in, so that
      // ReinsertProducts starts from an empty tree; old keeps the former tree reachable meanwhile.
      // The root is read again for the printing, since it can be another node by then.
      bdt->SetProductTreeRoot(nullptr);
      bdt->SetProductCount(0);
      bdt->ReinsertProducts(old);
    }
    // The row methods look up names and probabilities through this manager, so it has to be set
    // before the call. The BDD branch does the same.
    _bdtManager = manager;
    PrintBDTCutsets(bdt->GetProductTreeRoot(), &cutset, stream);
  } else if (VORTBDDHandle* bdd = handle->GetBDDHandle()) {
    _bddManager = bdd->GetManager();
    PrintProducts(bdd->GetRoot(), &cutset, stream);
  }
  // The writer inside the calls above has been destroyed by now and its rows handed to the FILE,
  // so this flush covers them too.
  stream->Flush();
}

// Walk statistics of the minimal-cutset search.

void VORTModelPrinter::PrintWalkStatistics(VORTWalkObserver* observer, QUILFileStream* stream) {
  // Missing texts read "?" and "0.0", and the observer keeps them.
  if (observer->GetTopEventName() == nullptr) observer->SetTopEventName("?");
  if (observer->GetRunningTime() == nullptr) observer->SetRunningTime("0.0");
  auto integer = [stream](const char* label, int value) {
    PutVerbatim(label, stream);
    stream->Put(value);
    EndLine(stream);
  };
  auto line = [stream](const char* text) {
    PutVerbatim(text, stream);
    EndLine(stream);
  };
  line("Model");
  PutVerbatim("top-event\t", stream);
  PutVerbatim(observer->GetTopEventName(), stream);
  EndLine(stream);
  integer("#gates\t", observer->GetNumberOfGates());
  integer("#basic-events\t", observer->GetNumberOfBasicEvents());
  integer("#modules\t", observer->GetNumberOfModules());
  line("");
  line("Cutoff");
  integer("maximum-order\t", observer->GetMaximumOrder());
  PutVerbatim("minimum-probability\t", stream);
  stream->Put(observer->GetMinimumProbability());
  EndLine(stream);
  line("");
  line("Choices");
  integer("#unit\t", observer->GetUnitChoices());
  integer("#cutoff\t", observer->GetCutoffChoices());
  integer("#branching\t", observer->GetBranchingChoices());
  line("");
  line("Branches");
  integer("#dead-ends\t", observer->GetDeadEnds());
  integer("#cutoffs\t", observer->GetCutoffs());
  integer("#non-minimal-cutsets\t", observer->GetNonMinimalCutsets());
  integer("#minimal-cutsets\t", observer->GetMinimalCutsets());
  line("");
  line("Assignments");
  integer("#assignments\t", observer->GetAssignments());
  line("name\t#occurrences\tmin-evt-pr\tmax-mcs-pr\t#assignments");
  VORTSystem* system = observer->GetSystem();
  for (int i = 0; system != nullptr && i < system->GetNumberOfVariables(); ++i) {
    VORTSystemVariable* v = system->GetVariable(i);
    PutSystemName(v, stream);
    PutVerbatim(_separator, stream);
    stream->Put(v->GetNumberOfPositiveOccurrences() + v->GetNumberOfNegativeOccurrences());
    PutVerbatim(_separator, stream);
    // The cells follow the heading above: the bound under min-evt-pr, the greatest product
    // probability under max-mcs-pr, the activity under #assignments.
    stream->Put(v->GetBound());
    PutVerbatim(_separator, stream);
    stream->Put(v->GetGreatestProductProbability());
    PutVerbatim(_separator, stream);
    stream->Put(v->GetActivity());
    EndLine(stream);
  }
  line("");
  line("Running Times");
  PutVerbatim("seconds\t", stream);
  PutVerbatim(observer->GetRunningTime(), stream);
  EndLine(stream);
}

// Open-PSA form of a system.

namespace {

// Falls back on the index as PutSystemName does, so declarations and references of an unnamed
// variable still carry the same name.
QUILXMLNode* NamedElement(const char* element, VORTSystemVariable* v) {
  QUILXMLNode* node = QUILXMLNode::NewNode(element);
  if (v->GetName() != nullptr) {
    node->AddAttribute(new QUILXMLAttribute("name", v->GetName()));
  } else {
    node->AddAttribute("name", v->GetIndex());
  }
  return node;
}

// The counts sit in the root's attribute entries, as a model's purity does, so that readers of
// the standard accept the document.
void AddCount(QUILXMLNode* attributes, const char* name, int value) {
  QUILXMLNode* entry = QUILXMLNode::NewNode("attribute");
  attributes->InsertChildLast(entry);
  entry->AddAttribute(new QUILXMLAttribute("name", name));
  entry->AddAttribute("value", value);
}

}  // namespace

void VORTModelPrinter::BuildOpenPSADocument(unsigned* errors, VORTSystem* system,
                                            QUILXMLDocument** document) {
  int leaves = 0;
  int modules = 0;
  for (int i = 0; i < system->GetNumberOfVariables(); ++i) {
    VORTSystemVariable* v = system->GetVariable(i);
    // Modules are leaves of this system too, so they are counted in both figures: 5 leaves of
    // which 2 are modules give 5 and 2.
    if (v->GetEquation() != nullptr) continue;
    ++leaves;
    VORTVariable* model = v->GetVariable();
    if (model != nullptr && model->GetDefinition() != nullptr && VORTModuleRecord::IsModule(model)) ++modules;
  }
  QUILXMLDocument* result = new QUILXMLDocument();
  // The root and the fault tree are attached to result before they are filled, so deleting result
  // on an exception frees what was built so far. The caller's pointer is set only after everything
  // has succeeded.
  try {
    result->SetDocumentType("opsa-mef");
    QUILXMLNode* root = QUILXMLNode::NewNode("opsa-mef");
    result->AddRoot(root);
    QUILXMLNode* attributes = QUILXMLNode::NewNode("attributes");
    root->InsertChildLast(attributes);
    AddCount(attributes, "gates", system->GetNumberOfEquations());
    AddCount(attributes, "basic-events", leaves);
    AddCount(attributes, "modules", modules);
    QUILXMLNode* tree = QUILXMLNode::NewNode("define-fault-tree");
    root->InsertChildLast(tree);
    tree->AddAttribute(new QUILXMLAttribute("name", "model"));
    for (int j = 0; j < system->GetNumberOfEquations() && *errors == 0; ++j) {
      QUILXMLNode* gate = BuildOpenPSAEquation(errors, system->GetEquation(j));
      if (gate != nullptr) tree->InsertChildLast(gate);
    }
    // Readers of the standard refuse references to undeclared events: every leaf that a
    // literal names is declared, without probability, in index order.
    std::vector<char> declared(static_cast<size_t>(system->GetNumberOfVariables()), 0);
    for (int j = 0; j < system->GetNumberOfEquations() && *errors == 0; ++j) {
      VORTSystemEquation* e = system->GetEquation(j);
      if (e->GetDefinedVariable() == nullptr) continue;
      for (int l = 0; l < e->GetNumberOfLiterals(); ++l) {
        VORTSystemVariable* v = e->GetLiterals()[l].variable;
        if (v == nullptr || v->GetEquation() != nullptr) continue;
        // Marks by index, so a leaf named by several literals is declared once. This needs
        // GetIndex to be the variable's place in the system, since the loop below goes back
        // through GetVariable(i).
        if (v->GetIndex() >= 0 && v->GetIndex() < system->GetNumberOfVariables()) declared[v->GetIndex()] = 1;
      }
    }
    for (int i = 0; i < system->GetNumberOfVariables(); ++i)
      if (declared[i] != 0) tree->InsertChildLast(NamedElement("define-basic-event", system->GetVariable(i)));
  } catch (...) {
    delete result;
    throw;
  }
  *document = result;
}

QUILXMLNode* VORTModelPrinter::BuildOpenPSAEquation(unsigned*, VORTSystemEquation* equation) {
  if (equation->GetDefinedVariable() == nullptr) return nullptr;
  QUILXMLNode* gate = NamedElement("define-gate", equation->GetDefinedVariable());
  try {
    // The standard's readers take "atleast" only strictly between one and all of its
    // arguments: the other thresholds are written as the connective they amount to.
    const int n = equation->GetNumberOfLiterals();
    const int k = equation->GetThreshold();
    QUILXMLNode* formula = gate;
    // With k at most 0 the gate holds whatever its literals are, and with k above n it cannot
    // hold. An equation without literals ends here whatever its threshold, so n is at least 1 from
    // here on.
    if (k <= 0 || k > n) {
      QUILXMLNode* constant = QUILXMLNode::NewNode("constant");
      gate->InsertChildLast(constant);
      constant->AddAttribute(new QUILXMLAttribute("value", k <= 0 ? "true" : "false"));
      return gate;
    }
    // For n = 3, k = 3 gives and, k = 1 gives or, and k = 2 gives atleast with min 2. With n = 1
    // the threshold is 1, and the lone literal goes straight under the gate without a connective.
    if (n > 1) {
      formula = QUILXMLNode::NewNode(k == n ? "and" : k == 1 ? "or" : "atleast");
      gate->InsertChildLast(formula);
      if (k > 1 && k < n) formula->AddAttribute("min", k);
    }
    for (int l = 0; l < n; ++l) {
      const VORTSystemLiteral& literal = equation->GetLiterals()[l];
      if (literal.variable == nullptr) continue;
      // A variable with an equation is a gate in this document; modules have none here and so are
      // written as basic events, in line with their declaration.
      QUILXMLNode* reference =
          NamedElement(literal.variable->GetEquation() != nullptr ? "gate" : "basic-event", literal.variable);
      if (literal.sign == 0) {
        QUILXMLNode* negation = QUILXMLNode::NewNode("not");
        formula->InsertChildLast(negation);
        negation->InsertChildLast(reference);
      } else {
        formula->InsertChildLast(reference);
      }
    }
  } catch (...) {
    // The gate is not in the document yet, so the caller's cleanup cannot reach it; deleting it
    // here frees the formula below it as well.
    QUILXMLNode::Delete(gate);
    throw;
  }
  return gate;
}
