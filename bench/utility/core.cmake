# Benchmark of the core lists: sorting and searching a million items.
ovt_add_executable(utility_list_bench ${CMAKE_CURRENT_LIST_DIR}/UTListSortBench.cpp)
target_link_libraries(utility_list_bench PRIVATE utility_core utility_alloc)
