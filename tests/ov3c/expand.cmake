# Tests of the model checker and of the expansion steps (calls, embeds, clones, element cloner).
ovt_add_test(ov3c_expand_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/OV3CBlocksClonerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OV3CCheckerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OV3CExpansionSourceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OV3CModelClonerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OV3CReplaceElementsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OV3CSubstitutionTest.cpp
  LIBS ov3c_compiler_expand ov3c_frontend gtscore utility utility_alloc)
