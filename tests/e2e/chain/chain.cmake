# The tool chain as a user runs it: ov3c compiles the bundled example, guardlint checks the
# GTS XML it wrote, the GTS reader loads it back and the machines start from its initial state.
ovt_add_test(chain_e2e_tests
  SOURCES chain/ToolChainTest.cpp chain/InitialStateTest.cpp
  LIBS gtsengine gtscore utility_alloc)
target_compile_definitions(chain_e2e_tests PRIVATE
  OV3C_EXE="$<TARGET_FILE:ov3c>" GUARDLINT_EXE="$<TARGET_FILE:guardlint>"
  OVT_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
add_dependencies(chain_e2e_tests ov3c guardlint)

# The installed tool chain, moved to another place, runs the example.
ovt_add_test(chain_install_e2e_tests SOURCES chain/InstallTest.cpp chain/WalkthroughTest.cpp
  LIBS)
target_compile_definitions(chain_install_e2e_tests PRIVATE OVT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(chain_install_e2e_tests ov3c guardlint treegen montec pathgen walksim vorthost)

# The road on models with closed forms: ov3c, guardlint, treegen, vort (and scram when
# installed), montec's simulator, pathgen and walksim; and models all of them refuse.
ovt_add_test(chain_road_e2e_tests SOURCES chain/RoadTest.cpp chain/RefusedModelTest.cpp LIBS)
target_compile_definitions(chain_road_e2e_tests PRIVATE
  OV3C_EXE="$<TARGET_FILE:ov3c>" GUARDLINT_EXE="$<TARGET_FILE:guardlint>"
  TREEGEN_EXE="$<TARGET_FILE:treegen>" MONTEC_EXE="$<TARGET_FILE:montec>"
  PATHGEN_EXE="$<TARGET_FILE:pathgen>" WALKSIM_EXE="$<TARGET_FILE:walksim>"
  VORTHOST_EXE="$<TARGET_FILE:vorthost>"
  BUILD_SIMULATOR="${PROJECT_SOURCE_DIR}/scripts/build-simulator.sh")
add_dependencies(chain_road_e2e_tests ov3c guardlint treegen montec pathgen walksim vorthost)
