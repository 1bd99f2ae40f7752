# End-to-end runs of the ov3c program on the driver's fixtures.
ovt_add_test(ov3c_e2e_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/OV3CProgramTest.cpp
  LIBS)
target_compile_definitions(ov3c_e2e_tests PRIVATE OV3C_EXE="$<TARGET_FILE:ov3c>")
add_dependencies(ov3c_e2e_tests ov3c)
