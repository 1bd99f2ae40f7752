# The tool chain as a user runs it: ov3c compiles the bundled example, guardlint checks the
# GTS XML it wrote, the GTS reader loads it back and the machines start from its initial state.
if(TARGET ov3c AND TARGET guardlint)
  ovt_add_test(chain_e2e_tests
    SOURCES chain/ToolChainTest.cpp chain/InitialStateTest.cpp
    LIBS gtsengine gtscore utility_alloc)
  target_compile_definitions(chain_e2e_tests PRIVATE
    OV3C_EXE="$<TARGET_FILE:ov3c>" GUARDLINT_EXE="$<TARGET_FILE:guardlint>"
    OVT_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
  add_dependencies(chain_e2e_tests ov3c guardlint)
endif()

# The installed tool chain, moved to another place, runs the example.
if(TARGET ov3c AND TARGET guardlint AND TARGET treegen AND TARGET montec AND TARGET pathgen
   AND TARGET walksim AND TARGET vorthost)
  ovt_add_test(chain_install_e2e_tests SOURCES chain/InstallTest.cpp LIBS)
  add_dependencies(chain_install_e2e_tests ov3c guardlint treegen montec pathgen walksim vorthost)
endif()
