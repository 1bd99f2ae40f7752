# End-to-end runs of the treegen program; the Open-PSA outputs are also loaded by Debian's scram
# when it is installed (the test says it is skipped otherwise).
ovt_add_test(treegen_e2e_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TREEGENProgramTest.cpp
  LIBS)
target_compile_definitions(treegen_e2e_tests PRIVATE TREEGEN_EXE="$<TARGET_FILE:treegen>")
add_dependencies(treegen_e2e_tests treegen)
