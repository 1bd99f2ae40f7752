// TREEGENKOVAPrinter: the Open-PSA document of the default route.
#include "treegen/TREEGENKOVAPrinter.h"

#include <string>

#include "gtscore/GTSEvent.h"
#include "gtscore/GTSTypedElement.h"
#include "treegen/KOVAPrinter.h"
#include "treegen/TREEGENOPSACreator.h"
#include "treegen/TREEGENOPSANames.h"
#include "treegen/kova/KOVAFactory.h"
#include "treegen/kova/KOVAFaultTree.h"
#include "treegen/kova/KOVAHandle.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCursor.h"
#include "utility/UTXMLTerm.h"

TREEGENKOVAPrinter::TREEGENKOVAPrinter() : _messages(nullptr) {}

TREEGENKOVAPrinter::~TREEGENKOVAPrinter() {}

int TREEGENKOVAPrinter::PrintSums(UTAVLTree& events, UTList& handles, KOVAFactory& factory,
                                  const UTString& file) {
  if (file.GetLength() == 0) return 0;
  TREEGENOPSANames names;
  UTList modelEvents;
  events.CollectItems(modelEvents);
  UTListCursor eventCursor(modelEvents);
  UTListCursor handleCursor(handles);
  // Every name of the file first, so that fresh gates avoid them all.
  bool clash = false;
  for (eventCursor.ResetOnFirstItem(); !clash && !eventCursor.IsAfterLastItem();
       eventCursor.Increment()) {
    clash = !names.Register(static_cast<GTSEvent*>(eventCursor.GetItem())->GetName(),
                            TREEGENOPSANames::EVENT);
  }
  for (handleCursor.ResetOnFirstItem(); !clash && !handleCursor.IsAfterLastItem();
       handleCursor.Increment()) {
    KOVAHandle* handle = static_cast<KOVAHandle*>(handleCursor.GetItem());
    if (handle != nullptr && handle->GetName() != nullptr) {
      clash = !names.Register(UTString(handle->GetName()), TREEGENOPSANames::GATE);
    }
  }
  UTXMLTerm root(UTXMLTerm::Node, UTString("opsa-mef"));
  UTXMLTerm* faultTree = new UTXMLTerm(UTXMLTerm::Node, UTString("define-fault-tree"));
  faultTree->AddAttribute(UTString("name"),
                          TREEGENOPSANames::ToIdentifier(
                              _modelName.GetLength() > 0 ? _modelName : UTString("FaultTree")));
  root.AddChild(faultTree);
  int gateIndex = 0;
  int status = 0;
  KOVAPrinter printer;
  for (handleCursor.ResetOnFirstItem(); !clash && !handleCursor.IsAfterLastItem();
       handleCursor.Increment()) {
    KOVAHandle* handle = static_cast<KOVAHandle*>(handleCursor.GetItem());
    if (handle == nullptr) continue;
    KOVAFaultTree tree;
    tree.SetReservedNames(names.GetWrittenNames());
    tree.SetTopFreshGateIndex(gateIndex);
    factory.CompileSumOfProductsIntoFaultTree(handle, &tree);
    gateIndex = tree.GetTopFreshGateIndex();
    printer.UploadCompiledDecisionDiagramAtOpenPSAFormat(status, handle, faultTree, events);
    handle->SetRootEvent(nullptr);
  }
  if (!TREEGENOPSACreator::UploadModelData(modelEvents, false, clash, names, root, _messages)) {
    return 1;
  }
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE opsa-mef>\n";
  TREEGENOPSACreator::PrintTerm(text, &root, 0, true);
  return TREEGENOPSACreator::WriteFile(text, file.ToCString(), _messages);
}
