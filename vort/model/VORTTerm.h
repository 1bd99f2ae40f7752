// VORTTerm: a node of a formula tree (gate terms and stochastic expressions): the tree structure
// and the walks that every pass uses: marks, port collection, referred variables, parent counts
// and the ranks by which the variable ordering sorts the children of gates.
#pragma once

#include <vector>

#include "quil/src/Basics/QUILEnv.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTObject.h"

class QUILContainer;
class VORTContainer;
class VORTPath;
class VORTPort;

// Invariant: every child's parent is this term; a term is in at most one children list. A
// reference (kind 0 in both term classes) carries "__REFERRED_PORT_PATH__", "__REFERRED_PORT_TYPE__"
// and, once resolved, "__REFERRED_PORT__". Every walk uses an explicit stack, so neither deep
// formulas nor long definition chains deepen the call stack. Counted as "VORTTerm".
class VORTTerm : public VORTObject {
public:
  VORTTerm(VORTContainer* owner, int kind);
  // Deletes the whole subtree (without recursion); does not leave the parent's list: callers
  // detach first.
  ~VORTTerm() override;

  // The container the term was made in (not owned).
  VORTContainer* GetOwner() const { return _owner; }
  void SetOwner(VORTContainer* owner) { _owner = owner; }
  VORTTerm* GetParent() const { return _parent; }
  // Owned terms in formula order.
  QUILList* GetChildren() const { return _children; }
  int GetNumberOfChildren() const;
  bool IsReference() const { return GetKind() == 0; }
  // "__REFERRED_PORT__", or null when unresolved.
  VORTPort* GetReferredPort() const;
  // "__REFERRED_PORT_PATH__", or null.
  VORTPath* GetReferredPortPath() const;

  // Moves every item of the list, in order, to the end of the children: each leaves the children
  // of its former parent first. The list is left as it was.
  void AddChildren(QUILList* list);
  // Appends one term as by AddChildren; when memory runs out the child is deleted before the
  // exception leaves.
  void AddChild(VORTTerm* child);
  // Appends the children, in order, to the list.
  void GetChildren(QUILList* list);
  // Detaches the listed children (every child for a null list) without deleting them.
  void RemoveChildren(QUILList* list);

  // A reference passes the mark to its port (VORTPort::SetMark), every other term to its
  // children; an unresolved reference does nothing.
  void SetMark(int mark);
  // Children first, then for a reference its port when not marked 1: the port is marked, its
  // definition collected and the port appended unless filter(port, data) is non-zero. The
  // caller clears the marks; every port marked here is also appended to visited when given.
  void CollectPorts(QUILCompareFunction filter, void* data, QUILList* list,
                    std::vector<VORTPort*>* visited = nullptr);
  // The same walk, appending to a vector.
  void CollectPorts(QUILCompareFunction filter, void* data, std::vector<VORTPort*>* ports,
                    std::vector<VORTPort*>* visited = nullptr);
  // Inserts into the container every variable referred to and not yet marked 1, marking it;
  // definitions are not followed; the caller clears the marks.
  void CollectReferredVariables(QUILContainer* container);
  // References count a parent on their variable (VORTPort::CountParents); constants nothing.
  void CountParents();

  // Bottom-up real "_RANK": a reference takes its port's "_RANK" (the greatest real when
  // unresolved or unranked), another term the least rank of its children (the greatest real
  // without child).
  void ComputeRanks();
  // Removes "_RANK" from this term and every term below it.
  void RemoveRanks();
  // Sorts the children (not recursively) by ascending integer rank, stably.
  void SortChildrenByRank();
  // Removes "__REFERRED_PORT__" when present.
  void RemoveReferredPort();

protected:
  // Detaches the child from this term's children (the child's parent becomes null).
  void _Detach(VORTTerm* child);

private:
  // Appends the children, in order, to a work stack buffer.
  void _PushChildren(std::vector<VORTTerm*>& stack, bool reversed);

  VORTContainer* _owner;
  VORTTerm* _parent;
  // Points into _childrenRoom: made and deleted with the term, in the term's own cell rather
  // than one of its own (an allocation less per term, and walks read the list in the term).
  QUILList* _children;
  alignas(QUILList) unsigned char _childrenRoom[sizeof(QUILList)];
};
