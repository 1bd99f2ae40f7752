# Simulators built with scripts/build-simulator.sh at build time (the build's compiler, and the
# sanitizers in a sanitizer build) and run by the end-to-end tests of montec and its runtime.
set(MONTEC_RUNTIME_DIR ${PROJECT_SOURCE_DIR}/montec/runtime)
set(MONTEC_RUNTIME_SOURCES
  ${MONTEC_RUNTIME_DIR}/src/L40B2A9Z2.cpp
  ${MONTEC_RUNTIME_DIR}/src/U4VQ1T37DMQ3.cpp
  ${MONTEC_RUNTIME_DIR}/src/VNAJP34FRSZV.cpp
  ${MONTEC_RUNTIME_DIR}/src/X16IF6C9PG.cpp
  ${MONTEC_RUNTIME_DIR}/src/ZTJRNFI0LMB.cpp
  ${MONTEC_RUNTIME_DIR}/src/main.cpp
)
set(MONTEC_SIM_FLAGS_OF_BUILD "")
if(OVT_SANITIZE)
  set(MONTEC_SIM_FLAGS_OF_BUILD "-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer")
endif()
set(MONTEC_SIM_DIR ${CMAKE_CURRENT_BINARY_DIR}/montec_simulators)

# montec_e2e_simulator(<name> <folder> [DEPENDS files...]): builds the model in <folder> into
# ${MONTEC_SIM_DIR}/<name>.
function(montec_e2e_simulator name folder)
  cmake_parse_arguments(S "" "" "DEPENDS" ${ARGN})
  add_custom_command(
    OUTPUT ${MONTEC_SIM_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MONTEC_SIM_DIR}
    COMMAND ${CMAKE_COMMAND} -E env CXX=${CMAKE_CXX_COMPILER}
            "MONTEC_SIM_FLAGS=${MONTEC_SIM_FLAGS_OF_BUILD}"
            bash ${PROJECT_SOURCE_DIR}/scripts/build-simulator.sh ${folder} ${MONTEC_SIM_DIR}/${name}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/build-simulator.sh ${MONTEC_RUNTIME_SOURCES} ${S_DEPENDS}
    COMMENT "Building the simulator ${name}"
    VERBATIM)
endfunction()

montec_e2e_simulator(handmade ${OVT_TEST_DATA_DIR}/montec/handmade
  DEPENDS ${OVT_TEST_DATA_DIR}/montec/handmade/STOModel.cpp
          ${OVT_TEST_DATA_DIR}/montec/handmade/STOModel.hpp)
set(MONTEC_E2E_SIMULATORS ${MONTEC_SIM_DIR}/handmade)

# montec_e2e_generated(<name> <model> [OPTIONS words...] [DEPENDS files...]): montec writes the
# model's simulation into ${MONTEC_SIM_DIR}/<name>.model, which is built into <name>.
function(montec_e2e_generated name model)
  cmake_parse_arguments(G "" "" "OPTIONS;DEPENDS" ${ARGN})
  set(folder ${MONTEC_SIM_DIR}/${name}.model)
  add_custom_command(
    OUTPUT ${folder}/STOModel.cpp ${folder}/STOModel.hpp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND $<TARGET_FILE:montec> ${G_OPTIONS} -o ${folder} ${model}
    DEPENDS montec ${model} ${G_DEPENDS}
    COMMENT "Generating the simulation model ${name}"
    VERBATIM)
  montec_e2e_simulator(${name} ${folder} DEPENDS ${folder}/STOModel.cpp ${folder}/STOModel.hpp)
  set(MONTEC_E2E_SIMULATORS ${MONTEC_E2E_SIMULATORS} ${MONTEC_SIM_DIR}/${name} PARENT_SCOPE)
endfunction()

if(TARGET montec)
  # Series, parallel, 2-out-of-3 and flow-wired systems and a swap, with and without the
  # assertion optimiser; one simulator holds them all, so one compilation serves every check.
  set(systems_config ${OVT_TEST_DATA_DIR}/montec/down_confidence.xml)
  montec_e2e_generated(systems ${OVT_TEST_DATA_DIR}/montec/systems.xml
    OPTIONS -c ${systems_config} DEPENDS ${systems_config})
  montec_e2e_generated(systems_optimized ${OVT_TEST_DATA_DIR}/montec/systems.xml
    OPTIONS -O assertion -c ${systems_config} DEPENDS ${systems_config})
  # Model texts that would close a comment or a string literal: the names come back byte for byte.
  set(injection_config ${OVT_TEST_DATA_DIR}/montec/injection_config.xml)
  montec_e2e_generated(injection ${OVT_TEST_DATA_DIR}/montec/injection.xml
    OPTIONS -c ${injection_config} DEPENDS ${injection_config})
  # Models whose simulations once never ended: a fixpoint over a conditional assignment whose
  # condition is false, and immediate transitions that keep firing at date 0.
  montec_e2e_generated(opt_cycle ${OVT_TEST_DATA_DIR}/gtsengine/opt_cycle.xml)
  montec_e2e_generated(no_observers ${OVT_TEST_DATA_DIR}/walksim/no_observers.xml)
  montec_e2e_generated(names ${OVT_TEST_DATA_DIR}/pathgen/names.xml)
  if(TARGET ov3c)
    set(pumps_xml ${MONTEC_SIM_DIR}/pumps.xml)
    add_custom_command(
      OUTPUT ${pumps_xml}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${MONTEC_SIM_DIR}
      COMMAND $<TARGET_FILE:ov3c> --gts-xml ${pumps_xml} ${PROJECT_SOURCE_DIR}/examples/pumps.ov
      DEPENDS ov3c ${PROJECT_SOURCE_DIR}/examples/pumps.ov
      VERBATIM)
    montec_e2e_generated(pumps ${pumps_xml})
  endif()
endif()
add_custom_target(montec_e2e_simulators DEPENDS ${MONTEC_E2E_SIMULATORS})

ovt_add_test(montec_simulator_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SimulatorRunTest.cpp
  LIBS)
target_compile_definitions(montec_simulator_tests PRIVATE MONTEC_SIM_DIR="${MONTEC_SIM_DIR}")
add_dependencies(montec_simulator_tests montec_e2e_simulators)

if(TARGET montec)
  ovt_add_test(montec_e2e_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/MontecProgramTest.cpp
    LIBS)
  target_compile_definitions(montec_e2e_tests PRIVATE MONTEC_EXE="$<TARGET_FILE:montec>")
  add_dependencies(montec_e2e_tests montec)
endif()

if(TARGET montec)
  ovt_add_test(montec_fixture_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/FixturesCompileTest.cpp
    LIBS)
  target_compile_definitions(montec_fixture_tests PRIVATE MONTEC_EXE="$<TARGET_FILE:montec>"
    MONTEC_CXX="${CMAKE_CXX_COMPILER}" MONTEC_RUNTIME_INCLUDE="${MONTEC_RUNTIME_DIR}/include")
  add_dependencies(montec_fixture_tests montec)
endif()
