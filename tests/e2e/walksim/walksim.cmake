# End-to-end runs of the walksim program: command lines, piped sessions compared with golden
# transcripts, output files, and one session in a real terminal.
if(TARGET walksim)
  ovt_add_test(walksim_e2e_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/WalksimProgramTest.cpp
    LIBS)
  target_compile_definitions(walksim_e2e_tests PRIVATE WALKSIM_EXE="$<TARGET_FILE:walksim>")
  add_dependencies(walksim_e2e_tests walksim)
endif()
