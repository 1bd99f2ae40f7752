# End-to-end runs of the walksim program: command lines, piped sessions compared with golden
# transcripts, output files, one session in a real terminal, and the bundled example compiled
# by ov3c when it is part of the build.
ovt_add_test(walksim_e2e_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WalksimProgramTest.cpp
  LIBS)
target_compile_definitions(walksim_e2e_tests PRIVATE WALKSIM_EXE="$<TARGET_FILE:walksim>"
  OVT_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
add_dependencies(walksim_e2e_tests walksim)
target_compile_definitions(walksim_e2e_tests PRIVATE OV3C_EXE="$<TARGET_FILE:ov3c>")
add_dependencies(walksim_e2e_tests ov3c)
