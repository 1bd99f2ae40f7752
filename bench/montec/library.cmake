# Benchmark of the data memory, names and printing of a large model, and fuzz driver of the
# configuration reader; run by hand, never as tests.
ovt_add_executable(montec_bench ${CMAKE_CURRENT_LIST_DIR}/MontecBench.cpp)
target_link_libraries(montec_bench PRIVATE montec_lib utility_alloc)

ovt_add_executable(montec_config_fuzz ${CMAKE_CURRENT_LIST_DIR}/MontecConfigFuzz.cpp)
target_link_libraries(montec_config_fuzz PRIVATE montec_lib utility_alloc)
target_compile_definitions(montec_config_fuzz PRIVATE
  MONTEC_FIXTURES="${PROJECT_SOURCE_DIR}/tests/data/montec")
