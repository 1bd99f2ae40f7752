// GTSSequenceNodeFactory: insertion and walks of the sequence trie, all iterative: a sequence
// may hold a hundred thousand transitions.
#include "pathgen/GTSSequenceNodeFactory.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gtsengine/GTSExecutableMachine.h"
#include "pathgen/GTSSequenceNode.h"
#include "utility/UTIdentifier.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"

GTSSequenceNodeFactory* GTSSequenceNodeFactory::m_Factory = nullptr;

int GTSSequenceNodeFactory::SetUp() {
  if (!m_Factory) m_Factory = new GTSSequenceNodeFactory();
  return 0;
}

void GTSSequenceNodeFactory::TearDown() {
  delete m_Factory;
  m_Factory = nullptr;
}

GTSSequenceNodeFactory::GTSSequenceNodeFactory()
    : m_Root(nullptr), m_EmptySequence(new GTSSequenceNode(-1, nullptr, nullptr)),
      m_EmptySet(new GTSSequenceNode(-2, nullptr, nullptr)), m_Nodes(new UTList()),
      m_SequenceNumber(0) {
  m_Root = m_EmptySet;
}

GTSSequenceNodeFactory::~GTSSequenceNodeFactory() {
  m_Nodes->DeleteWithItems(GTSSequenceNode::Free);
  delete m_EmptySequence;
  delete m_EmptySet;
}

GTSSequenceNode* GTSSequenceNodeFactory::NewSequenceNode(int index) {
  return NewSequenceNode(index, m_EmptySet, m_EmptySequence);
}

GTSSequenceNode* GTSSequenceNodeFactory::NewSequenceNode(int index, GTSSequenceNode* sibling,
                                                         GTSSequenceNode* son) {
  GTSSequenceNode* node = new GTSSequenceNode(index, sibling, son);
  m_Nodes->InsertItemLast(node);
  return node;
}

GTSSequenceNode* GTSSequenceNodeFactory::Concatenate(GTSSequenceNode* a, GTSSequenceNode* b) {
  if (!a || a == m_EmptySequence || a == m_EmptySet) return b;
  if (!b || b == m_EmptySet || b == m_EmptySequence) return a;
  GTSSequenceNode* last = a;
  while (last->GetSonNode() && last->GetSonNode() != m_EmptySequence &&
         last->GetSonNode() != m_EmptySet) {
    last = last->GetSonNode();
  }
  last->SetSon(b);
  return a;
}

GTSSequenceNode* GTSSequenceNodeFactory::Concatenate(GTSSequenceNode* a, int index) {
  return Concatenate(a, NewSequenceNode(index));
}

GTSSequenceNode* GTSSequenceNodeFactory::CreateChain(UTListCell* cell) {
  GTSSequenceNode* first = m_EmptySequence;
  GTSSequenceNode* last = nullptr;
  for (; cell; cell = cell->GetNextCell()) {
    UTIdentifier* id = static_cast<UTIdentifier*>(cell->GetItem());
    if (!id) continue;
    GTSSequenceNode* node = NewSequenceNode(id->GetId());
    if (last) {
      last->SetSon(node);
    } else {
      first = node;
    }
    last = node;
  }
  return first;
}

int GTSSequenceNodeFactory::CreateSequence(UTList& indices, GTSSequenceNode*& out) {
  out = CreateChain(indices.GetNthCell(1));
  return 0;
}

int GTSSequenceNodeFactory::InsertSequence(UTList& indices) {
  if (m_Root == m_EmptySet) {
    m_Root = CreateChain(indices.GetNthCell(1));
  } else if (m_Root != m_EmptySequence) {
    // A stored empty sequence takes no further sequence.
    InsertSequence(*m_Root, indices.GetNthCell(1));
  }
  ++m_SequenceNumber;
  return 0;
}

int GTSSequenceNodeFactory::InsertSequence(GTSSequenceNode& start, UTListCell* rest) {
  GTSSequenceNode* node = &start;
  // The first alternative of the chain the walk is in, and how far along it the walk is.
  GTSSequenceNode* head = node;
  int walked = 0;
  // The last node matched: where the stored sequence or the new one ends when one of them
  // is a beginning of the other.
  GTSSequenceNode* matched = nullptr;
  while (rest) {
    UTIdentifier* id = static_cast<UTIdentifier*>(rest->GetItem());
    if (!id) {
      rest = rest->GetNextCell();
      continue;
    }
    if (node == m_EmptySequence) {
      // The stored sequence ends here and the new one goes on: the search never records a
      // sequence below a target, so the stored one is kept as it is.
      if (matched) matched->SetIsFinalNode(true);
      return 0;
    }
    if (node == head) {
      // A long chain is searched through its index; what the walk would find is the same.
      auto chain = m_Chains.find(head);
      if (chain != m_Chains.end()) {
        auto found = chain->second.byIndex.find(id->GetId());
        if (found != chain->second.byIndex.end()) {
          matched = found->second;
          node = head = matched->GetSonNode();
          walked = 0;
          rest = rest->GetNextCell();
          continue;
        }
        GTSSequenceNode* added = CreateChain(rest);
        chain->second.last->SetSibling(added);
        chain->second.last = added;
        chain->second.byIndex.emplace(id->GetId(), added);
        return 0;
      }
    }
    if (node->GetTransitionIndex() == id->GetId()) {
      matched = node;
      node = head = node->GetSonNode();
      walked = 0;
      rest = rest->GetNextCell();
    } else if (node->GetSiblingNode() == m_EmptySet || !node->GetSiblingNode()) {
      node->SetSibling(CreateChain(rest));
      if (++walked >= kIndexedChain) IndexChain(*head);
      return 0;
    } else {
      node = node->GetSiblingNode();
      ++walked;
    }
  }
  // The new sequence ends inside a stored, longer one.
  if (matched && node != m_EmptySequence) matched->SetIsFinalNode(true);
  return 0;
}

void GTSSequenceNodeFactory::IndexChain(GTSSequenceNode& head) {
  Chain& chain = m_Chains[&head];
  chain.byIndex.clear();
  for (GTSSequenceNode* node = &head; node && node != m_EmptySet; node = node->GetSiblingNode()) {
    // The first of equal indices, as a walk finds it.
    chain.byIndex.emplace(node->GetTransitionIndex(), node);
    chain.last = node;
  }
}

void GTSSequenceNodeFactory::PrintSequences(UTTextWriter& writer, GTSExecutableMachine& machine) {
  // Depth-first walk with an explicit stack of (node, length of the prefix above it): the son
  // is visited before the siblings, as a recursive walk would.
  std::string prefix;
  std::vector<std::pair<GTSSequenceNode*, size_t>> stack;
  stack.emplace_back(m_Root, 0);
  while (!stack.empty()) {
    GTSSequenceNode* node = stack.back().first;
    size_t length = stack.back().second;
    stack.pop_back();
    if (!node || node == m_EmptySet) continue;
    prefix.resize(length);
    if (node == m_EmptySequence) {
      prefix.push_back('\n');
      writer.Write(UTString(prefix.c_str()));
      continue;
    }
    stack.emplace_back(node->GetSiblingNode(), length);
    UTString name;
    machine.GetTransitionEventName(node->GetTransitionIndex(), name);
    prefix.push_back(' ');
    prefix.append(name.ToCString());
    stack.emplace_back(node->GetSonNode(), prefix.size());
  }
}
