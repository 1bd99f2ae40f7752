# Benchmark of the QUIL library extensions: a large value table parsed into a matrix and a
# million samples through a measure with quantiles and a bin table.
ovt_add_executable(quil_extensions_bench ${CMAKE_CURRENT_LIST_DIR}/QUILExtensionsBenchmark.cpp)
target_link_libraries(quil_extensions_bench PRIVATE quil_extensions quil_engine_alloc)
