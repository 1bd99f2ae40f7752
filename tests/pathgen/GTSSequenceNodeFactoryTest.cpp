// Tests of the sequence trie: shapes after insertion, counts, the prefix cases, concatenation
// and the walks on sequences far longer than any call stack.
#include "pathgen/GTSSequenceNodeFactory.h"

#include <random>

#include <gtest/gtest.h>

#include "gtsengine/GTSTimedConstraintInterpretedMachine.h"
#include "pathgen/GTSSequenceNode.h"
#include "tests/pathgen/PathgenTestSupport.h"

using namespace pathgentest;

namespace {
// Each test opens one of these first, so that SetUp runs before Get and TearDown runs at the end
// of the scope. The factory is reached through static calls, so two of these must not be alive at
// once.
struct Trie {
  Trie() {
    GTSSequenceNodeFactory::SetUp();
    trie = GTSSequenceNodeFactory::Get();
  }
  ~Trie() { GTSSequenceNodeFactory::TearDown(); }
  GTSSequenceNodeFactory* trie;
};

// The trie written the plain way: children in insertion order, a sequence kept unless a
// stored one begins it or it begins a stored one.
struct PlainTrie {
  struct Node {
    int index;
    bool end;
    std::vector<Node> sons;
  };
  // Walks down while the stored nodes match and adds the unmatched rest as a new branch at the
  // first difference. With {1, 2, 3} stored, {1, 2, 5} follows 1 and 2 and adds 5 beside 3. If the
  // loop runs out without a return, the sequence begins a stored one, as {1} does after {1, 2},
  // and nothing is added.
  void Insert(std::vector<int> const& sequence) {
    if (emptyStored) return;
    if (sequence.empty()) {
      emptyStored = roots.empty();
      return;
    }
    std::vector<Node>* level = &roots;
    for (size_t k = 0; k < sequence.size(); ++k) {
      Node* found = nullptr;
      for (Node& n : *level) found = !found && n.index == sequence[k] ? &n : found;
      if (!found) {
        level->push_back(Node{sequence[k], k + 1 == sequence.size(), {}});
        // Hangs the remaining indices below the new node as a chain of single sons, so that just
        // the last gets the end mark. Each push goes to the sons of last, not to the vector that
        // holds last, so the pointer stays good.
        for (Node* last = &level->back(); k + 1 < sequence.size(); last = &last->sons.back()) {
          ++k;
          last->sons.push_back(Node{sequence[k], k + 1 == sequence.size(), {}});
        }
        return;
      }
      // A stored sequence ends here, so the new one is equal to it or longer and is dropped. End
      // nodes therefore have no sons.
      if (found->end) return;
      level = &found->sons;
    }
  }
  void Collect(std::vector<Node> const& level, std::vector<int>& path, Sequences& out) const {
    for (Node const& n : level) {
      path.push_back(n.index);
      if (n.end) out.push_back(path);
      Collect(n.sons, path, out);
      path.pop_back();
    }
  }
  Sequences Held() const {
    Sequences out;
    std::vector<int> path;
    if (emptyStored) out.push_back({});
    Collect(roots, path, out);
    return out;
  }
  std::vector<Node> roots;
  // Can turn true only while roots is empty and blocks every later insertion, so Held gives either
  // the empty sequence alone or the sequences below roots.
  bool emptyStored = false;
};
}  // namespace

TEST(GTSSequenceNodeFactory, SharedBeginningBranchesAtTheFirstDifference) {
  Trie t;
  GTSSequenceNodeFactory& trie = *t.trie;
  Insert(trie, {3, 5});
  Insert(trie, {3, 7});
  GTSSequenceNode* root = trie.GetRootNode();
  ASSERT_EQ(3, root->GetTransitionIndex());
  // A chain of siblings ends in the empty sequence set leaf, a chain of sons in the empty sequence
  // leaf; neither ends in a null pointer.
  EXPECT_TRUE(trie.IsEmptySequenceSet(*root->GetSiblingNode()));
  GTSSequenceNode* five = root->GetSonNode();
  ASSERT_EQ(5, five->GetTransitionIndex());
  ASSERT_EQ(7, five->GetSiblingNode()->GetTransitionIndex());
  EXPECT_TRUE(trie.IsEmptySequence(*five->GetSonNode()));
  EXPECT_TRUE(trie.IsEmptySequence(*five->GetSiblingNode()->GetSonNode()));
  EXPECT_TRUE(trie.IsEmptySequenceSet(*five->GetSiblingNode()->GetSiblingNode()));
  EXPECT_EQ(2, trie.GetSequenceNumber());
}

TEST(GTSSequenceNodeFactory, InsertionShapesAndCounts) {
  struct Case {
    char const* name;
    Sequences inserted;
    Sequences held;
  } cases[] = {
      {"two roots", {{3}, {4}}, {{3}, {4}}},
      {"alternatives in insertion order", {{1, 2, 3}, {1, 4}, {1, 2, 5}, {6}}, {{1, 2, 3}, {1, 2, 5}, {1, 4}, {6}}},
      {"empty sequence into an empty trie", {{}}, {{}}},
      {"a stored empty sequence takes nothing more", {{}, {1}}, {{}}},
      {"a longer sequence keeps the stored one", {{1}, {1, 2}}, {{1}}},
      {"a shorter sequence keeps the stored one", {{1, 2}, {1}}, {{1, 2}}},
      {"the same sequence twice", {{4, 2}, {4, 2}}, {{4, 2}}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Trie t;
    for (auto const& s : c.inserted) Insert(*t.trie, s);
    // Order counts as well as content: {1, 2, 5} is inserted after {1, 4} but held before it,
    // because it joins the branch of 2.
    EXPECT_EQ(c.held, SequencesOf(*t.trie));
    // Insertions are counted, dropped ones included: the empty sequence followed by {1} holds one
    // sequence but counts two.
    EXPECT_EQ(static_cast<int>(c.inserted.size()), t.trie->GetSequenceNumber());
  }
}

TEST(GTSSequenceNodeFactory, PrefixCasesMarkTheEndingNode) {
  Trie t;
  Insert(*t.trie, {1, 2});
  // The shorter sequence is not stored, but node 1, where it ends, gets the final mark. Node 2
  // stays unmarked, so the mark does not tell where an ordinary stored sequence ends.
  Insert(*t.trie, {1});
  EXPECT_TRUE(t.trie->GetRootNode()->IsFinalNode());
  EXPECT_FALSE(t.trie->GetRootNode()->GetSonNode()->IsFinalNode());
}

TEST(GTSSequenceNodeFactory, ConcatenateAndCreateSequence) {
  Trie t;
  GTSSequenceNodeFactory& trie = *t.trie;
  GTSSequenceNode* e = trie.GetEmptySequenceLeaf();
  GTSSequenceNode* s = trie.GetEmptySequenceSetLeaf();
  GTSSequenceNode* a = trie.NewSequenceNode(1);
  EXPECT_EQ(a, trie.Concatenate(e, a));
  EXPECT_EQ(a, trie.Concatenate(s, a));
  EXPECT_EQ(a, trie.Concatenate(a, e));
  EXPECT_EQ(a, trie.Concatenate(a, s));
  // The index overload appends at the far end of the chain and returns its head, so the 3 added
  // next lands below 2.
  EXPECT_EQ(a, trie.Concatenate(a, 2));
  EXPECT_EQ(a, trie.Concatenate(a, 3));
  ASSERT_EQ(2, a->GetSonNode()->GetTransitionIndex());
  ASSERT_EQ(3, a->GetSonNode()->GetSonNode()->GetTransitionIndex());
  EXPECT_TRUE(trie.IsEmptySequence(*a->GetSonNode()->GetSonNode()->GetSonNode()));

  GTSSequenceNode* out = nullptr;
  UTList empty;
  EXPECT_EQ(0, trie.CreateSequence(empty, out));
  EXPECT_EQ(e, out);
  UTList* list = IndexList({7, 8});
  // A null item is skipped and does not fail the build: out holds 7 and 8, while the list keeps
  // its three items.
  list->InsertItemFirst(nullptr);
  EXPECT_EQ(0, trie.CreateSequence(*list, out));
  EXPECT_EQ(3, list->GetItemNumber());
  list->DeleteWithItems(UTIdentifier::Free);
  ASSERT_EQ(7, out->GetTransitionIndex());
  EXPECT_EQ(8, out->GetSonNode()->GetTransitionIndex());
  EXPECT_TRUE(trie.IsEmptySequence(*out->GetSonNode()->GetSonNode()));
  EXPECT_EQ(0, trie.GetSequenceNumber());
}

TEST(GTSSequenceNodeFactory, LongSequencesNeedNoDeepStack) {
  Trie t;
  const int length = 200000;
  std::vector<int> first(length, 0);
  std::vector<int> second(first);
  // The two differ in the last element alone, so the second insertion passes 199999 shared nodes
  // before it branches.
  second.back() = 1;
  Insert(*t.trie, first);
  Insert(*t.trie, second);
  Sequences held = SequencesOf(*t.trie);
  ASSERT_EQ(2u, held.size());
  EXPECT_EQ(second, held[1]);
}

TEST(GTSSequenceNodeFactory, PrintSequencesNamesTheEvents) {
  ModelPtr model = LoadModel("repairable.xml");
  ASSERT_TRUE(model);
  GTSAbstractInterpretedMachine* machine = nullptr;
  ASSERT_EQ(0, GTSTimedConstraintInterpretedMachine::Create(model.get(), machine, false, false));
  Trie t;
  StringWriter writer;
  t.trie->PrintSequences(writer, *machine);
  EXPECT_EQ("", writer.text);
  Insert(*t.trie, {0, 1});
  Insert(*t.trie, {0, 2});
  Insert(*t.trie, {1});
  t.trie->PrintSequences(writer, *machine);
  EXPECT_EQ(" failA failB\n failA repairA\n failB\n", writer.text);
  delete machine;
}

// Many alternatives at one position (as a state offering thousands of transitions gives):
// the insertions stay the same as a walk of the alternatives would make them.
TEST(GTSSequenceNodeFactory, WideChainsHoldTheSameSequencesAsAPlainTrie) {
  // The four widths share one generator, so the draws of a width depend on those before it.
  // Distributions may give other numbers with another standard library, which does no harm because
  // both tries get the same sequences.
  std::mt19937 random(17);
  for (int width : {3, 16, 17, 60}) {
    SCOPED_TRACE(width);
    Trie t;
    PlainTrie plain;
    std::uniform_int_distribution<int> index(0, width - 1);
    std::uniform_int_distribution<int> length(0, 4);
    for (int k = 0; k < 2000; ++k) {
      std::vector<int> sequence(static_cast<size_t>(length(random)));
      for (int& i : sequence) i = index(random);
      // Mostly sequences of the search's kind: no empty one before the others.
      if (sequence.empty() && k < 1990) continue;
      Insert(*t.trie, sequence);
      plain.Insert(sequence);
    }
    EXPECT_EQ(plain.Held(), SequencesOf(*t.trie));
  }
}
