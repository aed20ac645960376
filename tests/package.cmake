# The Debian package: packed from this build, checked by lintian and
# appstreamcli, unpacked into a scratch root, and its programs started from
# another folder under the virtual X server.
add_test(NAME e2e_installed
         COMMAND ${XVFB_RUN} ${E2E_DIR}/installed.sh $<TARGET_FILE:portalwalk> ${CMAKE_BINARY_DIR}
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
# A few seconds on an idle machine; twenty times as long on one loaded by
# several builds at once.
set_tests_properties(e2e_installed PROPERTIES LABELS "e2e;package" TIMEOUT 600)
