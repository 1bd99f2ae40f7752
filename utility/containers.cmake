# Containers and tagged values of the utility toolkit: AVL trees, pairs and maps, variants, graphs.
list(APPEND UTILITY_SOURCES
  UTAVLTree.cpp
  UTAdjacencyList.cpp
  UTGraphAlgorithm.cpp
  UTMap.cpp
  UTMultiMap.cpp
  UTNamePointerMap.cpp
  UTPair.cpp
  UTVariant.cpp)
