# End-to-end runs of the pathgen program; the SIMU replay runs once walksim is part of the build.
ovt_add_test(pathgen_e2e_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PATHGENProgramTest.cpp
  LIBS)
target_compile_definitions(pathgen_e2e_tests PRIVATE PATHGEN_EXE="$<TARGET_FILE:pathgen>")
add_dependencies(pathgen_e2e_tests pathgen)
target_compile_definitions(pathgen_e2e_tests PRIVATE WALKSIM_EXE="$<TARGET_FILE:walksim>")
add_dependencies(pathgen_e2e_tests walksim)
