// MONTEParametersSorting: orders parameters so that each comes after every parameter its
// definition reads, otherwise in name order (a depth-first post-order over the name-ordered
// equations). A cyclic definition is reported and fails the sort.
#pragma once

#include "utility/UTAVLTree.h"
#include "utility/UTList.h"

class MONTESortedEquation;

class MONTEParametersSorting {
public:
  MONTEParametersSorting();
  ~MONTEParametersSorting();

  // Over a tree of GTSParameter: 0 on success; 1 when a definition reads a parameter of no
  // equation, or on a cycle (reported: "cyclic definition of the parameter").
  int SortParameters(UTAVLTree& parameters);
  // MONTESortedParameter items in initialisation order, owned by the sorting.
  UTList& GetSortedParameters() { return m_Sorted; }

private:
  MONTEParametersSorting(MONTEParametersSorting const&) = delete;
  MONTEParametersSorting& operator=(MONTEParametersSorting const&) = delete;

  int Place(MONTESortedEquation& equation);
  // The parameter references of an expression, in scan order (operators' arguments in order).
  int CollectReferences(MONTESortedEquation& equation, UTList& references);

  UTList m_Sorted;
  UTAVLTree m_Equations;
};
