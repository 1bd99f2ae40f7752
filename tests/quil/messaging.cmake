# Tests of the QUIL messages, regular expressions and XML, run against both builds.
set(QUIL_TEST_SOURCES
  QUILMessengerTest.cpp
  QUILRegexManagerTest.cpp
  QUILRegexParserTest.cpp
  QUILXMLNodeTest.cpp
  QUILXMLParserTest.cpp
  QUILXMLPrinterTest.cpp)
set(QUIL_TEST_GROUP_LIBS basics containers messaging)
