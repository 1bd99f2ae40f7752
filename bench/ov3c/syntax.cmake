# Include pre-pass and parse of a generated 10 MB Orvane source.
ovt_add_executable(ov3c_syntax_bench ${CMAKE_CURRENT_LIST_DIR}/OV3CParseBench.cpp)
target_link_libraries(ov3c_syntax_bench PRIVATE ov3c_frontend_syntax utility utility_alloc)
