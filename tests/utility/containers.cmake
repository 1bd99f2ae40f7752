# Unit tests of the containers and tagged values of the utility toolkit.
ovt_add_test(utility_containers_tests
  SOURCES
    UTAVLTreeTest.cpp
    UTAdjacencyListTest.cpp
    UTGraphAlgorithmTest.cpp
    UTMapTest.cpp
    UTPairTest.cpp
    UTVariantTest.cpp
  LIBS utility_core utility_containers utility_alloc)
