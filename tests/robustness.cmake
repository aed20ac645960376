# A hostile start or end: the X server killed under a running program,
# closed standard streams, shared memory left by signals, signals and
# SIGKILL at any moment, output that cannot be written, a quick Esc tap and
# a screen smaller than the mode.
set(ROBUST_PROGRAMS $<TARGET_FILE:portalwalk> ${CMAKE_BINARY_DIR})
set(ROBUST_TOOLS $<TARGET_FILE:portalwalk-replay> $<TARGET_FILE:portalwalk-bench>)
# It starts and kills X servers of its own.
add_test(NAME e2e_lost_display
         COMMAND ${E2E_DIR}/lost_display.sh ${ROBUST_PROGRAMS} $<TARGET_FILE:portalwalk-bench-present>
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_test(NAME e2e_closed_streams
         COMMAND ${XVFB_RUN} ${E2E_DIR}/closed_streams.sh ${ROBUST_PROGRAMS} ${ROBUST_TOOLS}
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_test(NAME e2e_shared_memory
         COMMAND ${XVFB_RUN} ${E2E_DIR}/shared_memory.sh ${ROBUST_PROGRAMS}
                 $<TARGET_FILE:portalwalk-replay>
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
foreach(script IN ITEMS end_signals killed)
  add_test(NAME e2e_${script}
           COMMAND ${XVFB_RUN} ${E2E_DIR}/${script}.sh ${ROBUST_PROGRAMS}
                   $<TARGET_FILE:portalwalk-replay>
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endforeach()
add_test(NAME e2e_lost_output
         COMMAND ${XVFB_RUN} ${E2E_DIR}/lost_output.sh ${ROBUST_PROGRAMS} ${ROBUST_TOOLS}
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_test(NAME e2e_esc_tap COMMAND ${XVFB_RUN} ${E2E_DIR}/esc_tap.sh ${ROBUST_PROGRAMS}
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_test(NAME e2e_small_screen
         COMMAND ${XVFB_RUN} --screen 640x480x24 ${E2E_DIR}/small_screen.sh ${ROBUST_PROGRAMS}
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
# Each waits at most a few seconds per step; the timeout only catches a hang.
set_tests_properties(e2e_lost_display e2e_closed_streams e2e_shared_memory e2e_end_signals
                     e2e_killed e2e_lost_output e2e_esc_tap e2e_small_screen
                     PROPERTIES LABELS e2e TIMEOUT 300)
