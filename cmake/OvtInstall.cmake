# Installation: the programs and build-simulator.sh in bin/, libvort.so in lib/, the simulation
# runtime's headers and sources and the examples under share/orvane-tools/. Programs find what
# they need relative to their own installed place, never through the build or source tree.
include(GNUInstallDirs)

set(OVT_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/orvane-tools)
foreach(program ov3c walksim pathgen treegen montec guardlint vorthost)
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()
install(TARGETS vort LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(PROGRAMS scripts/build-simulator.sh DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY montec/runtime/ DESTINATION ${OVT_SHARE_DIR}/runtime)
install(DIRECTORY examples/ DESTINATION ${OVT_SHARE_DIR}/examples)
