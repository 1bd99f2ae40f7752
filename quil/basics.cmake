# QUIL library core, basics: memory manager, raw and copy-on-write strings, streams, typed
# constants and stock callbacks.
list(APPEND QUIL_SOURCES
  src/Basics/QUILConstant.cpp
  src/Basics/QUILFileStream.cpp
  src/Basics/QUILFunction.cpp
  src/Basics/QUILMemoryManager.cpp
  src/Basics/QUILMemoryManager_Pool.cpp
  src/Basics/QUILOutputFile.cpp
  src/Basics/QUILRawString.cpp
  src/Basics/QUILStream.cpp
  src/Basics/QUILString.cpp
  src/Basics/QUILStringBody.cpp
  src/Basics/QUILStringStream.cpp
)

# The library's global allocation operators: each program (and test) links its variant's
# object library quil_<variant>_alloc explicitly.
set(QUIL_ALLOC_SOURCES src/Basics/QUILMemoryManager_Operators.cpp)
