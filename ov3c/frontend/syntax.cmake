# Syntax side of the front end: messenger, message patterns, string stream, syntax-tree nodes,
# include pre-pass, scanner, parser, loader, grammar manager, data memory and tree pre-pass.
list(APPEND FRONTEND_SOURCES
  OV3CASTMemoryProcessor.cpp
  OV3CDataMemory.cpp
  OV3CGrammarManager.cpp
  OV3CLexer.cpp
  OV3CLoader.cpp
  OV3CMessenger.cpp
  OV3CParser.cpp
  OV3CPreLexer.cpp
  OV3CPreLoader.cpp
  OV3CPreParser.cpp
  OV3CScanner.cpp
  UTASTFactory.cpp
  UTASTNode.cpp
  UTMessage.cpp
  UTMessagePattern.cpp
  UTMessenger.cpp
  UTStringStream.cpp
)
set(FRONTEND_LIBS utility)
