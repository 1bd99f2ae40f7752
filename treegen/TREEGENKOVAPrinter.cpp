// TREEGENKOVAPrinter: the Open-PSA document of the default route.
#include "treegen/TREEGENKOVAPrinter.h"

#include <cstdio>
#include <string>

#include "gtscore/GTSEvent.h"
#include "gtscore/GTSTypedElement.h"
#include "treegen/KOVAPrinter.h"
#include "treegen/TREEGENOPSACreator.h"
#include "treegen/TREEGENOPSANames.h"
#include "treegen/TREEGENOutputBuffer.h"
#include "treegen/kova/KOVAEvent.h"
#include "treegen/kova/KOVAFactory.h"
#include "treegen/kova/KOVAFaultTree.h"
#include "treegen/kova/KOVAHandle.h"
#include "treegen/kova/KOVAList.h"
#include "utility/UTAVLTree.h"
#include "utility/UTFileStream.h"
#include "utility/UTList.h"
#include "utility/UTListCursor.h"
#include "utility/UTStreamWriter.h"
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
  if (clash) {
    TREEGENOPSACreator::PrintClash(names, _messages);
    return 1;
  }
  // The model data first, which is small: its warnings and clashes come before any error of the
  // file, as they did when the whole document was made before the file was opened.
  UTXMLTerm root(UTXMLTerm::Node, UTString("opsa-mef"));
  if (!TREEGENOPSACreator::UploadModelData(modelEvents, false, false, names, root, _messages)) {
    return 1;
  }
  UTFileStream stream(false, file);
  if (!TREEGENOPSACreator::CheckOpen(stream, file.ToCString(), _messages)) return 1;
  UTStreamWriter writer(stream);
  // The gates go out as each value's tree is compiled; the document would stand in memory as terms
  // and text otherwise, several times the size of the file.
  TREEGENOutputBuffer out(&writer);
  std::string& text = out.GetText();
  text += "<?xml version=\"1.0\"?>\n<!DOCTYPE opsa-mef>\n<opsa-mef >\n";
  text += "  <define-fault-tree name=\"";
  text += TREEGENOPSANames::ToIdentifier(_modelName.GetLength() > 0 ? _modelName
                                                                    : UTString("FaultTree"))
              .ToCString();
  text += '"';
  // The fault tree closes on its own line when no gate follows.
  bool hasGates = false;
  int gateIndex = 0;
  // A write that failed (a full disk) ends the work: Commit reports it and leaves no file.
  bool failed = false;
  for (handleCursor.ResetOnFirstItem(); !failed && !handleCursor.IsAfterLastItem();
       handleCursor.Increment()) {
    KOVAHandle* handle = static_cast<KOVAHandle*>(handleCursor.GetItem());
    if (handle == nullptr) continue;
    KOVAFaultTree tree;
    tree.SetReservedNames(names.GetWrittenNames());
    tree.SetTopFreshGateIndex(gateIndex);
    factory.CompileSumOfProductsIntoFaultTree(handle, &tree);
    gateIndex = tree.GetTopFreshGateIndex();
    if (handle->GetRootEvent() != nullptr) {
      KOVAPrinter::ReferenceLines references;
      KOVAList order;
      handle->GetRootEvent()->CollectDescendants(&order);
      KOVAListCursor cursor(&order);
      for (cursor.ResetOnFirstItem(); !failed && !cursor.IsAfterLastItem(); cursor.Increment()) {
        KOVAEvent* event = static_cast<KOVAEvent*>(cursor.GetItem());
        if (event->GetType() == KOVAEvent::BASIC) continue;
        if (!hasGates) text += " >\n";
        hasGates = true;
        KOVAPrinter::PrintEventAtOpenPSAFormat(event, 2, text, &references);
        out.FlushIfFull();
        failed = std::ferror(stream.GetFile()) != 0;
      }
    }
    handle->SetRootEvent(nullptr);
  }
  text += hasGates ? "  </define-fault-tree>\n" : " />\n";
  UTListCursor children(root.GetChildren());
  for (children.ResetOnFirstItem(); !children.IsAfterLastItem(); children.Increment()) {
    TREEGENOPSACreator::PrintTerm(text, static_cast<UTXMLTerm*>(children.GetItem()), 1, true);
  }
  text += "</opsa-mef>\n";
  out.Flush();
  return TREEGENOPSACreator::Commit(stream, file.ToCString(), _messages);
}
