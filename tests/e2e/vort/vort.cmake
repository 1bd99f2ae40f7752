# End-to-end runs of the fault-tree engine through vorthost on the scripts of tests/data/vort:
# standard output, standard error and status against golden files; and the check that
# libvort.so exports VORT_EvalScript alone.
ovt_add_test(vort_e2e_tests SOURCES vort/VORTHostTest.cpp LIBS)
target_compile_definitions(vort_e2e_tests PRIVATE
  VORTHOST_EXE="$<TARGET_FILE:vorthost>" VORT_LIBRARY="$<TARGET_FILE:vort>")
add_dependencies(vort_e2e_tests vorthost vort)

add_test(NAME vort_exports_VORT_EvalScript_alone
  COMMAND sh -c "test \"$(nm -D --defined-only '$<TARGET_FILE:vort>' | awk '{print $NF}')\" = VORT_EvalScript")

# vort_host_e2e_test(<name> <source>): a test executable that runs scripts through vorthost.
function(vort_host_e2e_test name source)
  ovt_add_test(${name} SOURCES ${source} LIBS)
  target_compile_definitions(${name} PRIVATE VORTHOST_EXE="$<TARGET_FILE:vorthost>")
  add_dependencies(${name} vorthost vort)
endfunction()

# Model files through the load and print commands (and scram, when installed, on what is written).
vort_host_e2e_test(vort_model_formats_e2e_tests vort/VORTModelFormatsTest.cpp)

# The check, reset and set commands through vorthost.
vort_host_e2e_test(vort_check_set_e2e_tests vort/VORTCheckAndSetTest.cpp)

# The build command's stages and diagram words through vorthost.
vort_host_e2e_test(vort_build_e2e_tests vort/VORTBuildTest.cpp)

# The compute command on small trees (and scram, when installed, as a peer).
vort_host_e2e_test(vort_compute_e2e_tests vort/VORTComputeTest.cpp)

# Result files through vorthost: writes checked, whole or no result, inputs never overwritten.
vort_host_e2e_test(vort_result_file_e2e_tests vort/VORTResultFileTest.cpp)
