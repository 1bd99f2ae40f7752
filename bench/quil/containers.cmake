# Benchmark of the QUIL containers: a million items inserted, sorted and looked up.
ovt_add_executable(quil_containers_bench ${CMAKE_CURRENT_LIST_DIR}/QUILContainersBenchmark.cpp)
target_link_libraries(quil_containers_bench PRIVATE quil_engine_basics quil_engine_containers)
