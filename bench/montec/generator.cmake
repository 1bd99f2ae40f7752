# Benchmarks of the generation and of generated simulators, and the fuzz driver of the program;
# run by hand, never as tests (see simulate.sh for the simulation benchmark).
ovt_add_executable(montec_generate_bench ${CMAKE_CURRENT_LIST_DIR}/MontecGenerateBench.cpp)
target_link_libraries(montec_generate_bench PRIVATE montec_lib utility_alloc)
ovt_add_executable(montec_bench_model ${CMAKE_CURRENT_LIST_DIR}/MontecBenchModel.cpp)
ovt_add_executable(montec_hand_simulation ${CMAKE_CURRENT_LIST_DIR}/HandSimulation.cpp)
ovt_add_executable(montec_fuzz ${CMAKE_CURRENT_LIST_DIR}/MontecFuzz.cpp)
target_compile_definitions(montec_fuzz PRIVATE MONTEC_FIXTURES="${PROJECT_SOURCE_DIR}/tests/data"
  MONTEC_EXE="$<TARGET_FILE:montec>")
add_dependencies(montec_fuzz montec)
