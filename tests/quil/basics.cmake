# Tests of the QUIL basics: memory manager, strings, streams, constants, stock callbacks.
set(QUIL_TEST_SOURCES
  QUILConstantTest.cpp
  QUILFunctionTest.cpp
  QUILMemoryManagerTest.cpp
  QUILOutputFileTest.cpp
  QUILRawStringTest.cpp
  QUILStreamTest.cpp
  QUILStringTest.cpp
)
set(QUIL_TEST_GROUP_LIBS basics)
