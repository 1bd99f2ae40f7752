// TREEGENKOVAPrinterAtNewOpenPSAFormat: the "block FaultTree" text of the default route.
#include "treegen/TREEGENKOVAPrinterAtNewOpenPSAFormat.h"

#include <string>
#include <unordered_map>

#include "gtscore/GTSDistribution.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSTxtDistributionPrinter.h"
#include "gtscore/GTSTxtExpressionPrinter.h"
#include "gtscore/GTSTypedElement.h"
#include "treegen/TREEGENOPSACreator.h"
#include "treegen/kova/KOVAConstant.h"
#include "treegen/kova/KOVAEvent.h"
#include "treegen/kova/KOVAFactory.h"
#include "treegen/kova/KOVAFaultTree.h"
#include "treegen/kova/KOVAHandle.h"
#include "treegen/kova/KOVAList.h"
#include "treegen/kova/KOVAVariable.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCursor.h"
#include "utility/UTPair.h"
#include "utility/UTRawString.h"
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
std::string LiteralText(KOVAEvent* literal) {
  KOVAVariable* variable = literal->GetVariable();
  KOVAConstant* constant = literal->GetConstant();
  if (variable == nullptr || constant == nullptr) return literal->GetName();
  if (variable->IsBasicEvent()) {
    bool negated = constant->GetType() == KOVAConstant::BOOLEAN && !constant->GetBool();
    return (negated ? "not " : "") + std::string(variable->GetName());
  }
  char* value = constant->ToString();
  std::string text = std::string(variable->GetName()) + "_" + value;
  UTRawString::Free(value);
  return text;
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

}  // namespace

std::string TREEGENKOVAPrinterAtNewOpenPSAFormat::CompileFormula(KOVAFactory& factory,
                                                                 KOVAHandle* handle,
                                                                 int& gateIndex) {
  KOVAFaultTree tree;
  tree.SetTopFreshGateIndex(gateIndex);
  factory.CompileSumOfProductsIntoFaultTree(handle, &tree);
  gateIndex = tree.GetTopFreshGateIndex();
  KOVAEvent* root = handle->GetRootEvent();
  handle->SetRootEvent(nullptr);
  if (root == nullptr) return std::string();
  // Children before parents, so each gate's text is made once from its children's.
  KOVAList order;
  root->CollectDescendants(&order);
  std::unordered_map<KOVAEvent*, std::string> texts;
  KOVAListCursor cursor(&order);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    KOVAEvent* event = static_cast<KOVAEvent*>(cursor.GetItem());
    std::string text;
    switch (event->GetType()) {
      case KOVAEvent::BASIC:
        text = LiteralText(event);
        break;
      case KOVAEvent::CONSTANT:
        text = event->GetValue() ? "true" : "false";
        break;
      default: {
        const char* separator = event->GetType() == KOVAEvent::OR ? " or " : " and ";
        KOVAListCursor children(&event->GetChildren());
        for (children.ResetOnFirstItem(); !children.IsAfterLastItem(); children.Increment()) {
          if (!children.IsOnFirstItem()) text += separator;
          text += texts[static_cast<KOVAEvent*>(children.GetItem())];
        }
        if (event->GetType() == KOVAEvent::NOT) text = "not " + text;
        if (event->GetNumberOfChildren() > 1 || event->GetType() == KOVAEvent::NOT) {
          if (event != root) text = "(" + text + ")";
        }
      }
    }
    texts[event] = text;
  }
  return texts[root];
}

int TREEGENKOVAPrinterAtNewOpenPSAFormat::PrintSums(UTAVLTree& events, UTList& flows,
                                                    KOVAFactory& factory,
                                                    const UTString& file) {
  if (file.GetLength() == 0) return 0;
  std::string text = "block FaultTree\n";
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
  }
  if (IsSuccess(result)) {
    UTAVLTree printed(GTSTypedElement::CompareByName);
    PrintParameters(text, printed, used);
  }
  int gateIndex = 0;
  UTListCursor flowCursor(flows);
  for (flowCursor.ResetOnFirstItem(); !flowCursor.IsAfterLastItem(); flowCursor.Increment()) {
    UTPair* flow = static_cast<UTPair*>(flowCursor.GetItem());
    if (flow == nullptr || flow->GetFirst() == nullptr) continue;
    text += std::string("flow ") + static_cast<UTString*>(flow->GetFirst())->ToCString() + " = ";
    if (flow->GetSecond() != nullptr) {
      text += CompileFormula(factory, static_cast<KOVAHandle*>(flow->GetSecond()), gateIndex);
    }
    text += ";\n";
  }
  text += "end\n";
  return TREEGENOPSACreator::WriteFile(text, file.ToCString(), _messages);
}
