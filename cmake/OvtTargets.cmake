# Common settings of the project's own targets: warnings, sanitizers, and helpers that apply them.

# Warnings and sanitizer flags, linked by every target of the project (never by third-party code).
add_library(ovt_options INTERFACE)
target_compile_options(ovt_options INTERFACE -Wall -Wextra)
if(OVT_SANITIZE)
  target_compile_options(ovt_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(ovt_options INTERFACE -fsanitize=address,undefined)
endif()

# While several groups of sources are being written at once (-DOVT_SKIP_MISSING_SOURCES=ON), a
# listed file that does not exist yet is dropped with a warning instead of failing the whole
# configuration. Off by default: a missing source is an error.
option(OVT_SKIP_MISSING_SOURCES "Leave out listed sources that do not exist yet" OFF)
function(ovt_existing_sources out)
  set(kept)
  foreach(src ${ARGN})
    if(OVT_SKIP_MISSING_SOURCES AND NOT src MATCHES "^\\$<" AND NOT IS_ABSOLUTE ${src}
       AND NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src})
      message(WARNING "${CMAKE_CURRENT_SOURCE_DIR}: ${src} does not exist yet; left out")
    elseif(OVT_SKIP_MISSING_SOURCES AND IS_ABSOLUTE ${src} AND NOT EXISTS ${src})
      message(WARNING "${src} does not exist yet; left out")
    else()
      list(APPEND kept ${src})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# ovt_add_library(<name> STATIC|OBJECT|SHARED <sources>...): a project library whose includes
# are written from the repository root.
function(ovt_add_library name kind)
  ovt_existing_sources(sources ${ARGN})
  add_library(${name} ${kind} ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ovt_options)
endfunction()

# ovt_add_executable(<name> <sources>...): a project program.
function(ovt_add_executable name)
  ovt_existing_sources(sources ${ARGN})
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ovt_options)
endfunction()
