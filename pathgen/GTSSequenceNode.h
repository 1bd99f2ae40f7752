// GTSSequenceNode: one node of the sequence trie: a transition index, the next alternative at
// the same position (sibling) and the continuation of the sequence (son).
#pragma once

class GTSSequenceNode {
public:
  GTSSequenceNode(int index, GTSSequenceNode* sibling, GTSSequenceNode* son);
  ~GTSSequenceNode();

  int GetTransitionIndex() const { return m_Index; }
  GTSSequenceNode* GetSiblingNode() const { return m_Sibling; }
  GTSSequenceNode* GetSonNode() const { return m_Son; }
  void SetSon(GTSSequenceNode* son) { m_Son = son; }
  void SetSibling(GTSSequenceNode* sibling) { m_Sibling = sibling; }
  // Marks a node where one stored sequence ends inside another (no printer reads it).
  void SetIsFinalNode(bool final) { m_Final = final; }
  bool IsFinalNode() const { return m_Final; }
  bool IsLeaf() const { return m_Son == nullptr; }
  bool IsInternalNode() const { return m_Son != nullptr; }

  // Free callback of node lists; null is ignored.
  static void Free(void* node);

private:
  GTSSequenceNode(GTSSequenceNode const&) = delete;
  GTSSequenceNode& operator=(GTSSequenceNode const&) = delete;

  int m_Index;
  GTSSequenceNode* m_Sibling;
  GTSSequenceNode* m_Son;
  bool m_Final;
};
