# End-to-end runs of the guardlint program on the fixtures of tests/data/guardlint: exact
# reports, "bye", exit statuses. The program's path comes in through GUARDLINT_EXE.
ovt_add_test(guardlint_e2e_tests
  SOURCES guardlint/GuardlintRunTest.cpp
  LIBS quil_lint quil_lint_alloc)
target_compile_definitions(guardlint_e2e_tests PRIVATE
  GUARDLINT_EXE="$<TARGET_FILE:guardlint>")
add_dependencies(guardlint_e2e_tests guardlint)
