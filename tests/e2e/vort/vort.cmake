# End-to-end runs of the fault-tree engine through vorthost on the scripts of tests/data/vort:
# standard output, standard error and status against golden files; and the check that
# libvort.so exports VORT_EvalScript alone.
if(TARGET vorthost)
  ovt_add_test(vort_e2e_tests SOURCES vort/VORTHostTest.cpp LIBS)
  target_compile_definitions(vort_e2e_tests PRIVATE
    VORTHOST_EXE="$<TARGET_FILE:vorthost>" VORT_LIBRARY="$<TARGET_FILE:vort>")
  add_dependencies(vort_e2e_tests vorthost vort)

  add_test(NAME vort_exports_VORT_EvalScript_alone
    COMMAND sh -c "test \"$(nm -D --defined-only '$<TARGET_FILE:vort>' | awk '{print $NF}')\" = VORT_EvalScript")
endif()

# Model files through the load and print commands (and scram, when installed, on what is written).
if(TARGET vorthost)
  ovt_add_test(vort_model_formats_e2e_tests SOURCES vort/VORTModelFormatsTest.cpp LIBS)
  target_compile_definitions(vort_model_formats_e2e_tests PRIVATE VORTHOST_EXE="$<TARGET_FILE:vorthost>")
  add_dependencies(vort_model_formats_e2e_tests vorthost vort)
endif()

# The check, reset and set commands through vorthost.
if(TARGET vorthost)
  ovt_add_test(vort_check_set_e2e_tests SOURCES vort/VORTCheckAndSetTest.cpp LIBS)
  target_compile_definitions(vort_check_set_e2e_tests PRIVATE VORTHOST_EXE="$<TARGET_FILE:vorthost>")
  add_dependencies(vort_check_set_e2e_tests vorthost vort)
endif()

# The build command's stages and diagram words through vorthost.
if(TARGET vorthost)
  ovt_add_test(vort_build_e2e_tests SOURCES vort/VORTBuildTest.cpp LIBS)
  target_compile_definitions(vort_build_e2e_tests PRIVATE VORTHOST_EXE="$<TARGET_FILE:vorthost>")
  add_dependencies(vort_build_e2e_tests vorthost vort)
endif()

# The compute command on small trees (and scram, when installed, as a peer).
if(TARGET vorthost)
  ovt_add_test(vort_compute_e2e_tests SOURCES vort/VORTComputeTest.cpp LIBS)
  target_compile_definitions(vort_compute_e2e_tests PRIVATE VORTHOST_EXE="$<TARGET_FILE:vorthost>")
  add_dependencies(vort_compute_e2e_tests vorthost vort)
endif()

# Result files through vorthost: writes checked, whole or no result, inputs never overwritten.
if(TARGET vorthost)
  ovt_add_test(vort_result_file_e2e_tests SOURCES vort/VORTResultFileTest.cpp LIBS)
  target_compile_definitions(vort_result_file_e2e_tests PRIVATE VORTHOST_EXE="$<TARGET_FILE:vorthost>")
  add_dependencies(vort_result_file_e2e_tests vorthost vort)
endif()
