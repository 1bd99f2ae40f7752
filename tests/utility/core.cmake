# Unit tests of the utility toolkit's core: strings, allocation, streams and lists.
ovt_add_test(utility_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/UTGlobalAllocationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UTIdentifierTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UTFileStreamTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UTListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UTListCursorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UTRawStringTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UTStringTest.cpp
  LIBS utility_core utility_alloc)
