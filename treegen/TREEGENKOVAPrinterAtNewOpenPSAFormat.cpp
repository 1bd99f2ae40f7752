// TREEGENKOVAPrinterAtNewOpenPSAFormat: the "block FaultTree" text of the default route.
#include "treegen/TREEGENKOVAPrinterAtNewOpenPSAFormat.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "gtscore/GTSDistribution.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSTxtDistributionPrinter.h"
#include "gtscore/GTSTxtExpressionPrinter.h"
#include "gtscore/GTSTypedElement.h"
#include "treegen/TREEGENOPSACreator.h"
#include "treegen/TREEGENOutputBuffer.h"
#include "treegen/kova/KOVAConstant.h"
#include "treegen/kova/KOVAEvent.h"
#include "treegen/kova/KOVAFactory.h"
#include "treegen/kova/KOVAFaultTree.h"
#include "treegen/kova/KOVAHandle.h"
#include "treegen/kova/KOVAList.h"
#include "treegen/kova/KOVAVariable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTFileStream.h"
#include "utility/UTList.h"
#include "utility/UTListCursor.h"
#include "utility/UTPair.h"
#include "utility/UTRawString.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTTextWriter.h"

namespace {

// A text writer that appends to a string.
class StringWriter : public UTTextWriter {
public:
  explicit StringWriter(std::string& text) : _text(text) {}
  void Write(char const& c) override { _text += c; }
  void Write(UTString const& text) override { _text += text.ToCString(); }

private:
  std::string& _text;
};

// The text of a literal: a model event, negated for false, or the gate of a variable value.
void AppendLiteral(std::string& text, KOVAEvent* literal) {
  KOVAVariable* variable = literal->GetVariable();
  KOVAConstant* constant = literal->GetConstant();
  if (variable == nullptr || constant == nullptr) {
    text += literal->GetName();
    return;
  }
  if (variable->IsBasicEvent()) {
    if (constant->GetType() == KOVAConstant::BOOLEAN && !constant->GetBool()) text += "not ";
    text += variable->GetName();
    return;
  }
  char* value = constant->ToString();
  text += variable->GetName();
  text += '_';
  text += value;
  UTRawString::Free(value);
}

// The formula of the event, written as the tree it stands for: a gate reached along several
// paths is written at each, so the text can be far larger than the tree, and goes out in
// pieces. A gate of several children, or a negation, is in parentheses below the root.
// Iterative, since a compiled sum can chain one gate per product.
void WriteFormula(KOVAEvent* root, TREEGENOutputBuffer& out) {
  struct Frame {
    KOVAEvent* event;
    KOVAEventChildCursor next;
    bool first;
    bool wrapped;
  };
  std::string& text = out.GetText();
  std::vector<Frame> stack;
  // Starts an event: its whole text for a literal or constant, its opening for a gate.
  auto start = [&](KOVAEvent* event) {
    switch (event->GetType()) {
      case KOVAEvent::BASIC:
        AppendLiteral(text, event);
        break;
      case KOVAEvent::CONSTANT:
        text += event->GetValue() ? "true" : "false";
        break;
      default: {
        bool negation = event->GetType() == KOVAEvent::NOT;
        bool wrapped = event != root && (event->GetNumberOfChildren() > 1 || negation);
        if (wrapped) text += '(';
        if (negation) text += "not ";
        stack.push_back({event, KOVAEventChildCursor(event), true, wrapped});
      }
    }
    out.FlushIfFull();
  };
  start(root);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next.IsAfterLastChild()) {
      if (frame.wrapped) text += ')';
      stack.pop_back();
      continue;
    }
    if (!frame.first) text += frame.event->GetType() == KOVAEvent::OR ? " or " : " and ";
    frame.first = false;
    KOVAEvent* child = frame.next.GetChild();
    frame.next.Increment();
    // frame may move when start grows the stack.
    start(child);
  }
}

bool IsSuccess(int result) { return result == 0 || result == 3 || result == 5; }

void PrintParameters(std::string& text, UTAVLTree& printed, UTAVLTree& toPrint) {
  UTList parameters;
  toPrint.CollectItems(parameters);
  UTListCursor cursor(parameters);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    GTSParameter* parameter = static_cast<GTSParameter*>(cursor.GetItem());
    if (printed.Contains(parameter)) continue;
    printed.InsertItem(parameter);
    text += std::string("parameter ") + parameter->GetName().ToCString() + " = ";
    UTAVLTree own(GTSTypedElement::CompareByName);
    int result = 0;
    if (parameter->GetExpression() != nullptr) {
      StringWriter writer(text);
      GTSTxtExpressionPrinter printer(3);
      result = printer.PrintExpression(*parameter->GetExpression(), writer, own);
    }
    text += " ;\n";
    if (IsSuccess(result)) PrintParameters(text, printed, own);
  }
}

// The length of the formula WriteFormula writes, in one pass over the tree; saturates at the
// largest value.
std::uint64_t FormulaLength(KOVAEvent* root) {
  constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
  auto add = [](std::uint64_t a, std::uint64_t b) { return a > kMost - b ? kMost : a + b; };
  KOVAList order;
  root->CollectDescendants(&order);
  std::unordered_map<KOVAEvent*, std::uint64_t> lengths;
  std::string literal;
  KOVAListCursor cursor(&order);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    KOVAEvent* event = static_cast<KOVAEvent*>(cursor.GetItem());
    std::uint64_t length = 0;
    switch (event->GetType()) {
      case KOVAEvent::BASIC:
        literal.clear();
        AppendLiteral(literal, event);
        length = literal.size();
        break;
      case KOVAEvent::CONSTANT:
        length = event->GetValue() ? 4 : 5;
        break;
      default: {
        std::uint64_t separator = event->GetType() == KOVAEvent::OR ? 4 : 5;
        bool first = true;
        for (KOVAEventChildCursor children(event); !children.IsAfterLastChild();
             children.Increment()) {
          if (!first) length = add(length, separator);
          first = false;
          length = add(length, lengths[children.GetChild()]);
        }
        bool negation = event->GetType() == KOVAEvent::NOT;
        if (negation) length = add(length, 4);
        if (event != root && (event->GetNumberOfChildren() > 1 || negation)) {
          length = add(length, 2);
        }
      }
    }
    lengths[event] = length;
  }
  return lengths[root];
}

// The handle's sum compiled into the tree (fresh gates after gateIndex, which is updated): its
// root event, taken from the handle, or null.
KOVAEvent* Compile(KOVAFactory& factory, KOVAHandle* handle, int& gateIndex,
                   KOVAFaultTree& tree) {
  tree.SetTopFreshGateIndex(gateIndex);
  factory.CompileSumOfProductsIntoFaultTree(handle, &tree);
  gateIndex = tree.GetTopFreshGateIndex();
  KOVAEvent* root = handle->GetRootEvent();
  handle->SetRootEvent(nullptr);
  return root;
}

// False when the stream goes to a file system short of room for more bytes than those waiting
// in the buffer; special files (a pipe, /dev/null) always have room.
bool HasRoom(UTFileStream& stream, TREEGENOutputBuffer& out, std::uint64_t more) {
  struct stat status;
  struct statvfs system;
  int descriptor = fileno(stream.GetFile());
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return true;
  if (fstatvfs(descriptor, &system) != 0) return true;
  std::uint64_t room = static_cast<std::uint64_t>(system.f_bavail) * system.f_frsize;
  return room >= out.GetText().size() && room - out.GetText().size() >= more;
}

}  // namespace

std::string TREEGENKOVAPrinterAtNewOpenPSAFormat::CompileFormula(KOVAFactory& factory,
                                                                 KOVAHandle* handle,
                                                                 int& gateIndex) {
  KOVAFaultTree tree;
  KOVAEvent* root = Compile(factory, handle, gateIndex, tree);
  TREEGENOutputBuffer out(nullptr);
  if (root != nullptr) WriteFormula(root, out);
  return out.GetText();
}

int TREEGENKOVAPrinterAtNewOpenPSAFormat::PrintSums(UTAVLTree& events, UTList& flows,
                                                    KOVAFactory& factory,
                                                    const UTString& file) {
  if (file.GetLength() == 0) return 0;
  UTFileStream stream(false, file);
  if (!TREEGENOPSACreator::CheckOpen(stream, file.ToCString(), _messages)) return 1;
  UTStreamWriter writer(stream);
  // Written as it is made: a formula can be many times the size of its tree.
  TREEGENOutputBuffer out(&writer);
  std::string& text = out.GetText();
  text += "block FaultTree\n";
  UTAVLTree used(GTSTypedElement::CompareByName);
  UTList modelEvents;
  events.CollectItems(modelEvents);
  UTListCursor eventCursor(modelEvents);
  int result = 3;
  for (eventCursor.ResetOnFirstItem(); !eventCursor.IsAfterLastItem(); eventCursor.Increment()) {
    GTSEvent* event = static_cast<GTSEvent*>(eventCursor.GetItem());
    text += std::string("state ") + event->GetName().ToCString() + " = ";
    GTSDistribution* delay = nullptr;
    result = event->GetDelay(delay);
    if (result == 0 && delay != nullptr) {
      StringWriter writer(text);
      GTSTxtDistributionPrinter printer(3);
      result = printer.PrintDistribution(*delay, writer, used);
    }
    text += " ;\n ";
    out.FlushIfFull();
  }
  if (IsSuccess(result)) {
    UTAVLTree printed(GTSTypedElement::CompareByName);
    PrintParameters(text, printed, used);
  }
  int gateIndex = 0;
  UTListCursor flowCursor(flows);
  // A write that failed (a full disk) ends the work: Commit reports it and leaves no file.
  for (flowCursor.ResetOnFirstItem();
       !flowCursor.IsAfterLastItem() && std::ferror(stream.GetFile()) == 0;
       flowCursor.Increment()) {
    UTPair* flow = static_cast<UTPair*>(flowCursor.GetItem());
    if (flow == nullptr || flow->GetFirst() == nullptr) continue;
    text += std::string("flow ") + static_cast<UTString*>(flow->GetFirst())->ToCString() + " = ";
    KOVAFaultTree tree;
    KOVAEvent* root = nullptr;
    if (flow->GetSecond() != nullptr) {
      root = Compile(factory, static_cast<KOVAHandle*>(flow->GetSecond()), gateIndex, tree);
    }
    // A formula written out as a tree can outgrow any disk (k of n inputs for k and n in the
    // tens): refused before it fills one.
    if (root != nullptr && !HasRoom(stream, out, FormulaLength(root))) {
      stream.Discard();
      TREEGENOPSACreator::PrintWriteError(file.ToCString(), UTFileStream::ErrorText(ENOSPC),
                                          _messages);
      return 1;
    }
    if (root != nullptr) WriteFormula(root, out);
    text += ";\n";
    out.FlushIfFull();
  }
  text += "end\n";
  out.Flush();
  return TREEGENOPSACreator::Commit(stream, file.ToCString(), _messages);
}
