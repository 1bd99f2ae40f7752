# Common settings of the project's own targets: warnings, sanitizers, and helpers that apply them.

# Warnings and sanitizer flags, linked by every target of the project (never by third-party code).
add_library(ovt_options INTERFACE)
target_compile_options(ovt_options INTERFACE -Wall -Wextra)
if(OVT_SANITIZE)
  target_compile_options(ovt_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(ovt_options INTERFACE -fsanitize=address,undefined)
endif()

# ovt_add_library(<name> STATIC|OBJECT|SHARED <sources>...): a project library whose includes
# are written from the repository root.
function(ovt_add_library name kind)
  add_library(${name} ${kind} ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ovt_options)
endfunction()

# ovt_add_executable(<name> <sources>...): a project program.
function(ovt_add_executable name)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ovt_options)
endfunction()
