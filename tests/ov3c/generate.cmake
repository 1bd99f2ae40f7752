# Tests of the flattener, the synchronisation products and the GTS model generation: small
# Orvane sources compiled through the front end, compared as GTS text.
ovt_add_test(ov3c_generate_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/OV3CGTSModelGeneratorTest.cpp
  LIBS ov3c_compiler_generate ov3c_compiler_expand ov3c_frontend gtscore utility utility_alloc)
