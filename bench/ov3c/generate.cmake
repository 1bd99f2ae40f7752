# Flattening and GTS generation of a generated model with thousands of component instances.
ovt_add_executable(ov3c_generate_bench ${CMAKE_CURRENT_LIST_DIR}/OV3CGenerateBench.cpp)
target_link_libraries(ov3c_generate_bench PRIVATE ov3c_compiler_generate ov3c_compiler_expand
  ov3c_frontend gtscore utility utility_alloc)
