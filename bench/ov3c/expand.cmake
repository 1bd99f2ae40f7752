# Benchmark of the model check and the expansion of calls, embeds and clones.
ovt_add_executable(ov3c_expand_bench OV3CExpandBench.cpp)
target_link_libraries(ov3c_expand_bench PRIVATE ov3c_compiler_expand ov3c_frontend gtscore utility
  utility_alloc)
