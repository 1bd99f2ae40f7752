# Model checker and expansion of the Orvane model: calls, embeds, clones, and the element
# cloner used by the flattener and the synchronisation products.
list(APPEND COMPILER_SOURCES
  OV3CBlocksCloner.cpp
  OV3CChecker.cpp
  OV3CModelCloner.cpp
  OV3CReplaceElements.cpp
  OV3CSearchElementFromPath.cpp
  OV3CSubstitution.cpp
)
