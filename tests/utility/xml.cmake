# Tests of the arrays, bit sets, XML reader and printer, and regular expressions.
ovt_add_test(utility_xml_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/UTArrayTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UTBitSetTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UTRegexManagerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UTXMLParserTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UTXMLPrinterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UTXMLTreeTest.cpp
  LIBS utility utility_alloc)
