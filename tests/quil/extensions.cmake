# Tests of the QUIL library extensions (engine build only): exception and memory policy,
# managed values, matrices and their parser and printer, numerics, random deviates, attribute
# lists.
ovt_add_test(quil_extensions_tests
  SOURCES
    extensions/QUILAttributeListTest.cpp
    extensions/QUILExceptionTest.cpp
    extensions/QUILManagedMatrixTest.cpp
    extensions/QUILManagedParserTest.cpp
    extensions/QUILManagedValueTest.cpp
    extensions/QUILMeasureTest.cpp
    extensions/QUILNumericsTest.cpp
    extensions/QUILRandomizerTest.cpp
  LIBS quil_extensions quil_engine_alloc)
