# Benchmark of the toolkit's AVL tree: a million and ten million insertions and lookups.
ovt_add_executable(utility_containers_bench ${CMAKE_CURRENT_LIST_DIR}/UTAVLTreeBench.cpp)
target_link_libraries(utility_containers_bench PRIVATE utility_core utility_containers
  utility_alloc)
