# Driver group of ov3c: kernel, pipeline, printers of the model and the GTS type checker.
list(APPEND COMPILER_SOURCES
  GTSInformationPrinter.cpp
  OV3CGraphicalPrinter.cpp
  OV3CKernel.cpp
  OV3CKernelSteps.cpp
  OV3CKernel_Pipeline.cpp
  OV3InformationPrinter.cpp
  OV3CSynthesizeGTSExpressionType.cpp
  OV3CTypeChecker.cpp
  OV3ModelPrinter.cpp
  OV3StructurePrinter.cpp
)

# The kernel calls steps built by other groups; each call is compiled in only when the
# group lists the step's source, so the program links at every stage of the build.
set(_ov3c_step_definitions)
foreach(step
    "../frontend/model.cmake|OV3CModelGenerator.cpp|OV3C_WITH_MODEL_GENERATOR"
    "expand.cmake|OV3CChecker.cpp|OV3C_WITH_CHECKER"
    "expand.cmake|OV3CBlocksCloner.cpp|OV3C_WITH_BLOCKS_CLONER"
    "expand.cmake|OV3CReplaceElements.cpp|OV3C_WITH_REPLACE_ELEMENTS"
    "expand.cmake|OV3CModelFlattener.cpp|OV3C_WITH_FLATTENER"
    "generate.cmake|OV3CModelFlattener.cpp|OV3C_WITH_FLATTENER"
    "generate.cmake|OV3CGTSModelGenerator.cpp|OV3C_WITH_GTS_GENERATOR")
  string(REPLACE "|" ";" parts "${step}")
  list(GET parts 0 fragment)
  list(GET parts 1 source)
  list(GET parts 2 definition)
  set(fragment ${CMAKE_CURRENT_LIST_DIR}/${fragment})
  get_filename_component(folder ${fragment} DIRECTORY)
  if(EXISTS ${fragment} AND EXISTS ${folder}/${source})
    file(READ ${fragment} text)
    string(FIND "${text}" "${source}" found)
    if(NOT found EQUAL -1)
      list(APPEND _ov3c_step_definitions ${definition})
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES _ov3c_step_definitions)
set_source_files_properties(OV3CKernelSteps.cpp PROPERTIES
  COMPILE_DEFINITIONS "${_ov3c_step_definitions}")
