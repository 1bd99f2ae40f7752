// UTASTFactory: creates, chains and owns every node of one syntax tree and names its root.
// Invariant: every node it created and did not delete is on its chain, newest first. Nodes
// live in blocks of slots owned by the factory; equal texts of its nodes share one
// copy-on-write body, kept in the factory's text table.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "utility/UTString.h"

class UTASTNode;

class UTASTFactory {
public:
  UTASTFactory();
  // Destroys every node of the chain.
  ~UTASTFactory();
  UTASTFactory(const UTASTFactory&) = delete;
  UTASTFactory& operator=(const UTASTFactory&) = delete;

  // Creates a node with copies of file and text (either may be null), puts it at the head of
  // the chain and appends the non-null children in argument order.
  UTASTNode* NewNode(int code, const char* file, int line, const char* text,
                     UTASTNode* child1 = nullptr, UTASTNode* child2 = nullptr,
                     UTASTNode* child3 = nullptr, UTASTNode* child4 = nullptr,
                     UTASTNode* child5 = nullptr);
  // The newest node.
  UTASTNode* GetFirstNode() const { return m_FirstNode; }
  // Nothing when the node belongs to another factory or the chain is empty; otherwise detaches
  // it from its parent, unlinks its children (they become roots) and destroys it.
  void DeleteNode(UTASTNode* node);
  // Destroys every node and clears the chain and the root.
  void DeleteNodes();
  UTASTNode* GetRootNode() const { return m_RootNode; }
  void SetRootNode(UTASTNode* node) { m_RootNode = node; }

  // Forgets the shared texts; strings copied from them keep their text.
  void ClearTexts();

private:
  // The shared string holding text, made on first use.
  const UTString& Share(const char* text);
  // Raw storage for one more node.
  void* NewSlot();

  UTASTNode* m_FirstNode;
  UTASTNode* m_RootNode;
  UTString m_Empty;
  // Keys view the texts of the shared strings, which are never changed.
  std::unordered_map<std::string_view, UTString*> m_Texts;
  // Slots are carved from large blocks: one allocation per thousands of nodes, and no per-node
  // allocation overhead.
  std::vector<unsigned char*> m_Blocks;
  int m_UsedSlots;
};
