# Tests of the driver of ov3c: command line, pipeline, printers of the model, type checker.
ovt_add_test(ov3c_driver_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GTSInformationPrinterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OV3CGraphicalPrinterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OV3CKernelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OV3CTypeCheckerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OV3InformationPrinterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OV3ModelPrinterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OV3StructurePrinterTest.cpp
  LIBS ov3c_compiler ov3c_frontend gtscore utility utility_alloc)
