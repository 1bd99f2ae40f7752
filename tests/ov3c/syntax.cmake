# Tests of the syntax side of the ov3c front end.
ovt_add_test(ov3c_syntax_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/OV3CASTMemoryProcessorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OV3CLexerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OV3CLoaderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OV3CMessengerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OV3CParserTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OV3CPreLoaderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UTASTNodeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UTMessengerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UTStringStreamTest.cpp
  LIBS ov3c_frontend_syntax utility utility_alloc)
