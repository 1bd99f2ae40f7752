// UTASTFactory: owner of all nodes of one syntax tree, kept on a singly linked chain.
#include "ov3c/frontend/UTASTFactory.h"

#include <new>

#include "ov3c/frontend/UTASTNode.h"

namespace {

// About 400 KB per block: large enough to come straight from the system, already zeroed.
const int kSlotsPerBlock = 4096;

}  // namespace

UTASTFactory::UTASTFactory()
    : m_FirstNode(nullptr), m_RootNode(nullptr), m_Empty(), m_Texts(), m_Blocks(),
      m_UsedSlots(kSlotsPerBlock) {}

UTASTFactory::~UTASTFactory() {
  DeleteNodes();
  ClearTexts();
}

void* UTASTFactory::NewSlot() {
  if (m_UsedSlots == kSlotsPerBlock) {
    // The array allocation aligns for any object type, and it is zero-filled.
    m_Blocks.push_back(new unsigned char[kSlotsPerBlock * sizeof(UTASTNode)]);
    m_UsedSlots = 0;
  }
  return m_Blocks.back() + sizeof(UTASTNode) * m_UsedSlots++;
}

const UTString& UTASTFactory::Share(const char* text) {
  auto found = m_Texts.find(std::string_view(text));
  if (found != m_Texts.end()) return *found->second;
  UTString* shared = new UTString(text);
  m_Texts.emplace(std::string_view(shared->ToCString()), shared);
  return *shared;
}

void UTASTFactory::ClearTexts() {
  for (auto& entry : m_Texts) delete entry.second;
  // Swapped out rather than cleared, so that the bucket array goes too.
  std::unordered_map<std::string_view, UTString*>().swap(m_Texts);
}

UTASTNode* UTASTFactory::NewNode(int code, const char* file, int line, const char* text,
                                 UTASTNode* child1, UTASTNode* child2, UTASTNode* child3,
                                 UTASTNode* child4, UTASTNode* child5) {
  // Millions of nodes repeat a few thousand texts and one file name per file: share them.
  const UTString* sharedFile = file ? &Share(file) : nullptr;
  const UTString* sharedText = text ? &Share(text) : nullptr;
  UTASTNode* node = new (NewSlot()) UTASTNode(this, code, sharedFile, line, sharedText, m_Empty);
  node->SetNextInFactory(m_FirstNode);
  m_FirstNode = node;
  if (child1) node->AppendChild(child1);
  if (child2) node->AppendChild(child2);
  if (child3) node->AppendChild(child3);
  if (child4) node->AppendChild(child4);
  if (child5) node->AppendChild(child5);
  return node;
}

void UTASTFactory::DeleteNode(UTASTNode* node) {
  if (!node || node->GetFactory() != this || !m_FirstNode) return;
  UTASTNode* previous = nullptr;
  UTASTNode* current = m_FirstNode;
  while (current && current != node) {
    previous = current;
    current = current->GetNextInFactory();
  }
  if (!current) return;
  if (previous) previous->SetNextInFactory(node->GetNextInFactory());
  else m_FirstNode = node->GetNextInFactory();
  node->Detach();
  // The children must not keep a link to the deleted node: they become detached roots.
  while (node->GetFirstChild()) node->RemoveChild(node->GetFirstChild());
  if (m_RootNode == node) m_RootNode = nullptr;
  // The slot stays with its block until the factory releases all of them.
  node->~UTASTNode();
}

void UTASTFactory::DeleteNodes() {
  UTASTNode* node = m_FirstNode;
  while (node) {
    UTASTNode* next = node->GetNextInFactory();
    node->~UTASTNode();
    node = next;
  }
  for (unsigned char* block : m_Blocks) delete[] block;
  m_Blocks.clear();
  m_UsedSlots = kSlotsPerBlock;
  m_FirstNode = nullptr;
  m_RootNode = nullptr;
}
