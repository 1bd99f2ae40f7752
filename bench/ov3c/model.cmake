# Read step (parse, syntax-tree pre-pass, model building) of a generated 10 MB Orvane source.
ovt_add_executable(ov3c_model_bench ${CMAKE_CURRENT_LIST_DIR}/OV3CModelBench.cpp)
target_link_libraries(ov3c_model_bench PRIVATE ov3c_frontend_model ov3c_frontend_syntax utility
  utility_alloc)
