// PATHGENPrinter: writes the sequences of a trie into one results file, as plain text (TXT),
// semicolon-separated text (CSV), XML, or blocks of "fire" commands of the stepwise
// simulator's shell (SIMU), one block per sequence.
#pragma once

#include <vector>

#include "pathgen/PATHGENCalculationData.h"
#include "utility/UTIndenter.h"
#include "utility/UTStreamWriter.h"

class GTSModel;
class GTSSequenceNode;
class GTSSequenceNodeFactory;
class UTAVLTree;
class UTFileStream;
class UTString;

class PATHGENPrinter {
public:
  // Nothing is owned. filteredEvents: UTString names ordered by
  // UTString::CompareLexicographical, or null (then nothing is left out).
  PATHGENPrinter(GTSModel& model, GTSSequenceNodeFactory& trie, UTFileStream& stream,
                 PATHGENResultsType::ResultsType type, bool filter, UTAVLTree* filteredEvents);
  ~PATHGENPrinter();

  // 0, or 1 when the trie has no root (reported).
  int PrintSequences();

  void PrintMainHeader();
  void PrintMainFooter();
  // Every sequence below the node and its siblings, in trie order.
  void PrintNode(GTSSequenceNode* node);
  void PrintSequence();
  void PrintSequenceHeader();
  void PrintSequenceFooter();
  void PrintSequenceNode(GTSSequenceNode const& node);
  void PrintIndent();

private:
  PATHGENPrinter(PATHGENPrinter const&) = delete;
  PATHGENPrinter& operator=(PATHGENPrinter const&) = delete;

  void Write(char const* text);
  void Write(UTString const& text);
  // The name of the event of the model's transition at that index; empty when none.
  UTString GetEventName(int index) const;

  PATHGENResultsType::ResultsType m_Type;
  bool m_Filter;
  UTAVLTree* m_FilteredEvents;
  UTIndenter m_Indenter;
  UTFileStream& m_Stream;
  UTStreamWriter m_Writer;
  GTSModel& m_Model;
  GTSSequenceNodeFactory& m_Trie;
  // The nodes of the sequence being walked, first transition first.
  std::vector<GTSSequenceNode*> m_Path;
};
