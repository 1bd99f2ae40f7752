# Tests of the QUIL containers: container and cursor protocol, list, AVL tree, array and
# raw-string list.
set(QUIL_TEST_SOURCES
  QUILArrayTest.cpp
  QUILAVLTreeTest.cpp
  QUILContainerTest.cpp
  QUILListTest.cpp
  QUILRawStringListTest.cpp
)
set(QUIL_TEST_GROUP_LIBS basics containers)
