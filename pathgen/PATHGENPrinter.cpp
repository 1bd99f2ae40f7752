// PATHGENPrinter: the four results formats. The trie is walked with an explicit stack: a
// sequence may hold a hundred thousand transitions.
#include "pathgen/PATHGENPrinter.h"

#include <utility>

#include "gtscore/GTSEvent.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSTransition.h"
#include "pathgen/GTSSequenceNode.h"
#include "pathgen/GTSSequenceNodeFactory.h"
#include "pathgen/PATHGENMessenger.h"
#include "utility/UTArray.h"
#include "utility/UTAVLTree.h"
#include "utility/UTFileStream.h"
#include "utility/UTString.h"
#include "utility/UTXMLPrinter.h"

// Turns the trie into text in the chosen format. PrintSequences writes the main header, lets
// PrintNode walk the trie, then writes the main footer and flushes. The walk keeps the current
// sequence in m_Path and calls PrintSequence at the end of each one, which reads that path back
// node by node. The indenter is shared as well: a header that indents needs its matching footer,
// or later lines shift.
PATHGENPrinter::PATHGENPrinter(GTSModel& model, GTSSequenceNodeFactory& trie,
                               UTFileStream& stream, PATHGENResultsType::ResultsType type,
                               bool filter, UTAVLTree* filteredEvents)
    : m_Type(type), m_Filter(filter), m_FilteredEvents(filteredEvents), m_Stream(stream),
      m_Writer(stream), m_Model(model), m_Trie(trie) {
  m_Indenter.SetIndentationSize(2);
}

PATHGENPrinter::~PATHGENPrinter() {}

void PATHGENPrinter::Write(char const* text) { m_Writer.Write(UTString(text)); }

void PATHGENPrinter::Write(UTString const& text) { m_Writer.Write(text); }

void PATHGENPrinter::PrintIndent() { Write(m_Indenter.GetIndentation()); }

UTString PATHGENPrinter::GetEventName(int index) const {
  UTArray* transitions = m_Model.GetTransitions();
  GTSTransition* transition =
      transitions ? static_cast<GTSTransition*>(transitions->GetCell(index)) : nullptr;
  if (!transition || !transition->GetEvent()) return UTString();
  return transition->GetEvent()->GetName();
}

int PATHGENPrinter::PrintSequences() {
  if (!m_Trie.GetRootNode()) {
    // Without a messenger the failure shows only in the return value; either way nothing has been
    // written to the stream yet.
    if (PATHGENMessenger* messenger = PATHGENMessenger::Get()) {
      messenger->ReportErrorToPrintResults(UTString("root node not found"));
    }
    return 1;
  }
  PrintMainHeader();
  PrintNode(m_Trie.GetRootNode());
  PrintMainFooter();
  m_Stream.Flush();
  return 0;
}

void PATHGENPrinter::PrintNode(GTSSequenceNode* start) {
  // (node, length of the path above it); the son is walked before the siblings.
  std::vector<std::pair<GTSSequenceNode*, size_t>> stack;
  size_t base = m_Path.size();
  stack.emplace_back(start, base);
  while (!stack.empty()) {
    GTSSequenceNode* node = stack.back().first;
    size_t length = stack.back().second;
    stack.pop_back();
    // Sons and siblings are pushed unchecked, so null ends of chains are dropped here.
    if (!node || m_Trie.IsEmptySequenceSet(*node)) continue;
    // For the sequences 1 2 and 1 3, node 3 waits with length 1 while 2 is walked; when 3 is
    // popped the path is still 1 2 and is cut to 1 before 3 is added.
    m_Path.resize(length);
    if (m_Trie.IsEmptySequence(*node)) {
      PrintSequence();
      continue;
    }
    // Pushed first so that it is popped after the son's whole subtree. A sibling replaces this
    // node in the path, hence the shorter length.
    stack.emplace_back(node->GetSiblingNode(), length);
    m_Path.push_back(node);
    stack.emplace_back(node->GetSonNode(), length + 1);
  }
  m_Path.resize(base);
}

void PATHGENPrinter::PrintSequence() {
  PrintSequenceHeader();
  for (GTSSequenceNode* node : m_Path) PrintSequenceNode(*node);
  PrintSequenceFooter();
}

void PATHGENPrinter::PrintSequenceNode(GTSSequenceNode const& node) {
  int index = node.GetTransitionIndex();
  UTString name = GetEventName(index);
  // Filtering hides an event, not its sequence: header and footer are still printed, even when no
  // event is left between them.
  if (m_Filter && m_FilteredEvents &&
      m_FilteredEvents->LookForItem(UTString::CompareLexicographical, &name)) {
    return;
  }
  UTString number = UTString::ToString(index);
  switch (m_Type) {
    case PATHGENResultsType::TXT:
    case PATHGENResultsType::CSV:
      Write(name);
      Write(" (");
      Write(number);
      // Transition 3 with event failure gives "failure (3) " in TXT and "failure (3);" in CSV; the
      // separator also follows the last event.
      Write(m_Type == PATHGENResultsType::TXT ? ") " : ");");
      break;
    case PATHGENResultsType::XML:
      PrintIndent();
      Write("<ov3event name=\"");
      // Event names may hold any character; the XML format alone needs them escaped.
      Write(UTXMLPrinter::Escape(name));
      Write("\" transition-index=\"");
      Write(number);
      Write("\"/>\n");
      break;
    case PATHGENResultsType::SIMU:
      Write("fire ");
      Write(number);
      Write("\n");
      break;
  }
}

void PATHGENPrinter::PrintMainHeader() {
  if (m_Type != PATHGENResultsType::XML) return;
  PrintIndent();
  Write("<?xml version=\"1.0\"?>\n");
  PrintIndent();
  Write("<!DOCTYPE ov3seq>\n");
  PrintIndent();
  Write("<ov3sequences>\n");
  m_Indenter.IndentMore();
}

void PATHGENPrinter::PrintMainFooter() {
  if (m_Type == PATHGENResultsType::XML) {
    m_Indenter.IndentLess();
    PrintIndent();
    Write("</ov3sequences>\n");
  }
  // Outside the XML test: each format ends with this extra line break.
  PrintIndent();
  Write("\n");
}

void PATHGENPrinter::PrintSequenceHeader() {
  switch (m_Type) {
    case PATHGENResultsType::TXT:
    case PATHGENResultsType::CSV:
      PrintIndent();
      break;
    case PATHGENResultsType::XML:
      PrintIndent();
      Write("<ov3sequence>\n");
      m_Indenter.IndentMore();
      break;
    case PATHGENResultsType::SIMU:
      Write("===============================\n");
      break;
  }
}

void PATHGENPrinter::PrintSequenceFooter() {
  if (m_Type == PATHGENResultsType::XML) {
    m_Indenter.IndentLess();
    PrintIndent();
    Write("</ov3sequence>\n");
  } else {
    // Ends the line of a TXT or CSV sequence; in SIMU the fire lines have ended theirs, so this
    // adds a blank line.
    Write("\n");
  }
}
