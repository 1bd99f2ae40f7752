# Containers of the QUIL library: the container and cursor interface, list, AVL tree, array and
# raw-string list.
list(APPEND QUIL_SOURCES
  src/Containers/QUILArray.cpp
  src/Containers/QUILArrayCursor.cpp
  src/Containers/QUILAVLTree.cpp
  src/Containers/QUILAVLTreeCursor.cpp
  src/Containers/QUILComparator.cpp
  src/Containers/QUILContainer.cpp
  src/Containers/QUILList.cpp
  src/Containers/QUILListCursor.cpp
  src/Containers/QUILRawStringList.cpp
)
