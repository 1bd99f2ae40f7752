# The users' reference, docs/: every example of every page runs through the installed programs.
ovt_add_test(docs_e2e_tests SOURCES docs/DocsExamplesTest.cpp LIBS)
target_compile_definitions(docs_e2e_tests PRIVATE OVT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(docs_e2e_tests ov3c guardlint treegen montec pathgen walksim vorthost vort)
