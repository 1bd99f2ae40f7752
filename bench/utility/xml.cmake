# Reading and printing a generated 50 MB XML file.
ovt_add_executable(utility_xml_bench ${CMAKE_CURRENT_LIST_DIR}/UTXMLBench.cpp)
target_link_libraries(utility_xml_bench PRIVATE utility utility_alloc)
