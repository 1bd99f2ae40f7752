# Core of the utility toolkit: strings, allocation and identifiers, streams and writers, lists
# and cursors. The replaced global allocation operators build as their own object library.
list(APPEND UTILITY_SOURCES
  UTFileStream.cpp
  UTFreePrimitiveType.cpp
  UTFunction.cpp
  UTIdentifier.cpp
  UTIndenter.cpp
  UTInterface.cpp
  UTList.cpp
  UTListCell.cpp
  UTListCursor.cpp
  UTMemoryManager.cpp
  UTRawString.cpp
  UTStreamWriter.cpp
  UTString.cpp
  UTStringBody.cpp
  UTTextWriter.cpp
  UTUIdentifierFactory.cpp
)
set(UTILITY_ALLOC_SOURCES ${CMAKE_CURRENT_LIST_DIR}/UTGlobalAllocation.cpp)
