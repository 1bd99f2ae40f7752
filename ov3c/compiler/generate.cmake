# Flattening of the expanded Orvane model and its translation into a GTS model, with the
# synchronisation products.
list(APPEND COMPILER_SOURCES
  OV3CGTSModelGenerator.cpp
  OV3CGTSModelGenerator_Synchronization.cpp
  OV3CModelFlattener.cpp
)
