# The Debian package: packed from this build, unpacked into a scratch root and
# started from its desktop entry under the virtual X server.
add_test(NAME e2e_installed
         COMMAND ${XVFB_RUN} ${E2E_DIR}/installed.sh $<TARGET_FILE:portalwalk> ${CMAKE_BINARY_DIR}
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(e2e_installed PROPERTIES LABELS "e2e;package" TIMEOUT 120)
