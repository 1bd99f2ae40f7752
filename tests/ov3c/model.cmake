# Tests of the model side of the ov3c front end: model classes, expressions, instructions,
# factories and the model builder.
ovt_add_test(ov3c_model_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/OV3CModelGeneratorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OV3ExpressionFactoryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OV3ModelTest.cpp
  LIBS ov3c_frontend_model ov3c_frontend_syntax utility utility_alloc)
