// GTSSequenceNodeFactory: the trie of the sequences found by one calculation, a process-wide
// singleton. Sequences with a common beginning share their first nodes; alternatives at one
// position hang on sibling links in insertion order.
#pragma once

#include <unordered_map>

class GTSExecutableMachine;
class GTSSequenceNode;
class UTList;
class UTListCell;
class UTTextWriter;

// Invariant: every node made for a sequence starts with sibling S (the empty-set leaf) and son
// E (the empty-sequence leaf); a son link to E ends a sequence, a sibling link to S ends a
// chain of alternatives. E and S are the only nodes with a negative index and never gain
// links. The root is S while nothing is stored, E when the empty sequence was stored first.
// Links change only through the factory, so that the index of a long chain of alternatives
// (all its nodes by index, the first of equal ones, and its last node) stays exact.
class GTSSequenceNodeFactory {
public:
  // Creates the factory when none exists; 0.
  static int SetUp();
  // The factory or null.
  static GTSSequenceNodeFactory* Get() { return m_Factory; }
  // Frees every node and forgets the factory.
  static void TearDown();

  GTSSequenceNode* GetRootNode() const { return m_Root; }
  GTSSequenceNode* GetEmptySequenceLeaf() const { return m_EmptySequence; }
  GTSSequenceNode* GetEmptySequenceSetLeaf() const { return m_EmptySet; }
  bool IsEmptySequence(GTSSequenceNode const& node) const { return &node == m_EmptySequence; }
  bool IsEmptySequenceSet(GTSSequenceNode const& node) const { return &node == m_EmptySet; }
  int GetSequenceNumber() const { return m_SequenceNumber; }

  // Nodes owned by the factory: (index, S, E), or with the given links.
  GTSSequenceNode* NewSequenceNode(int index);
  GTSSequenceNode* NewSequenceNode(int index, GTSSequenceNode* sibling, GTSSequenceNode* son);

  // a followed by b: b when a is a leaf, a when b is a leaf, else a with b hung below the end
  // of its son chain.
  GTSSequenceNode* Concatenate(GTSSequenceNode* a, GTSSequenceNode* b);
  GTSSequenceNode* Concatenate(GTSSequenceNode* a, int index);

  // out := the chain of the list's UTIdentifier indices ending in E (E for an empty list);
  // null items are skipped. 0; the list is unchanged.
  int CreateSequence(UTList& indices, GTSSequenceNode*& out);
  // Stores one sequence of UTIdentifier indices and counts it, every time; 0. The list is
  // unchanged.
  int InsertSequence(UTList& indices);
  // Stores the indices from the cell on below node (a stored, non-leaf node); 0.
  int InsertSequence(GTSSequenceNode& node, UTListCell* rest);

  // Every stored sequence on a line: a blank and the event name of each transition, then "\n".
  void PrintSequences(UTTextWriter& writer, GTSExecutableMachine& machine);

private:
  GTSSequenceNodeFactory();
  ~GTSSequenceNodeFactory();
  GTSSequenceNodeFactory(GTSSequenceNodeFactory const&) = delete;
  GTSSequenceNodeFactory& operator=(GTSSequenceNodeFactory const&) = delete;

  // The chain of the indices from the cell on, built front to back with a tail pointer so
  // that long sequences cost linear time.
  GTSSequenceNode* CreateChain(UTListCell* cell);
  // Indexes the chain of alternatives that starts at head (again, if it was).
  void IndexChain(GTSSequenceNode& head);

  // A chain gets an index once an insertion walked this many of its alternatives: a search
  // that finds a sequence through each of many transitions offered in one state would
  // otherwise walk them all at every insertion.
  static constexpr int kIndexedChain = 16;
  struct Chain {
    std::unordered_map<int, GTSSequenceNode*> byIndex;
    GTSSequenceNode* last = nullptr;
  };

  static GTSSequenceNodeFactory* m_Factory;

  GTSSequenceNode* m_Root;
  GTSSequenceNode* m_EmptySequence;
  GTSSequenceNode* m_EmptySet;
  UTList* m_Nodes;
  int m_SequenceNumber;
  // By first alternative, the chains indexed.
  std::unordered_map<GTSSequenceNode const*, Chain> m_Chains;
};
