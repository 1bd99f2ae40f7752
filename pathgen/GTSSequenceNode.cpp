// GTSSequenceNode: a trie node; the factory owns every node and frees them all at once.
#include "pathgen/GTSSequenceNode.h"

GTSSequenceNode::GTSSequenceNode(int index, GTSSequenceNode* sibling, GTSSequenceNode* son)
    : m_Index(index), m_Sibling(sibling), m_Son(son), m_Final(false) {}

GTSSequenceNode::~GTSSequenceNode() {}

void GTSSequenceNode::Free(void* node) { delete static_cast<GTSSequenceNode*>(node); }
