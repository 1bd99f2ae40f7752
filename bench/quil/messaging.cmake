# Benchmark of the QUIL XML reader and printer (engine build, as vort reads Open-PSA files).
ovt_add_executable(quil_xml_benchmark QUILXMLBenchmark.cpp)
target_link_libraries(quil_xml_benchmark PRIVATE quil_engine_basics quil_engine_containers
  quil_engine_messaging)
