# End-to-end tests: scripts that run the real program from a fresh folder
# holding copies of the textures, and drive it with real key events and
# close requests on a virtual X server of their own.
set(E2E_DIR ${CMAKE_CURRENT_SOURCE_DIR}/e2e)

foreach(script IN ITEMS start_and_look walk_and_turn esc_ends close_request missing_texture
                        map_and_step ignored_signals window_destroyed)
  add_test(NAME e2e_${script}
           COMMAND ${XVFB_RUN} ${E2E_DIR}/${script}.sh $<TARGET_FILE:portalwalk> ${CMAKE_BINARY_DIR}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endforeach()
# On a screen larger than the picture, where the full screen and the window
# differ; the preloaded library makes chosen mode changes fail.
add_library(refuse_modes MODULE e2e/refuse_modes.cpp)
target_link_libraries(refuse_modes PRIVATE PkgConfig::ALLEGRO)
add_test(NAME e2e_alt_enter
         COMMAND ${XVFB_RUN} --screen 1024x768x24 ${E2E_DIR}/alt_enter.sh $<TARGET_FILE:portalwalk>
                 ${CMAKE_BINARY_DIR} $<TARGET_FILE:refuse_modes>
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
# Presses close together and a tap during the mode switch, on a screen where
# the full screen and the window differ.
add_test(NAME e2e_every_press
         COMMAND ${XVFB_RUN} --screen 1024x768x24 ${E2E_DIR}/every_press.sh
                 $<TARGET_FILE:portalwalk> ${CMAKE_BINARY_DIR}
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
# These must not have a display at all.
foreach(script IN ITEMS no_display command_line)
  add_test(NAME e2e_${script}
           COMMAND ${E2E_DIR}/${script}.sh $<TARGET_FILE:portalwalk> ${CMAKE_BINARY_DIR}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endforeach()

get_property(e2e_tests DIRECTORY PROPERTY TESTS)
list(FILTER e2e_tests INCLUDE REGEX "^e2e_")
# Each step waits at most a few seconds (more on a loaded machine, up to its
# deadline); the timeout only catches a hang.
set_tests_properties(${e2e_tests} PROPERTIES LABELS e2e TIMEOUT 180)

# A world file given to the program; also needs the folder of world files.
add_test(NAME e2e_world_file
         COMMAND ${XVFB_RUN} ${E2E_DIR}/world_file.sh $<TARGET_FILE:portalwalk> ${CMAKE_BINARY_DIR}
                 ${CMAKE_SOURCE_DIR}/worlds
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(e2e_world_file PROPERTIES LABELS e2e TIMEOUT 60)

# A run recorded with --record and played back by the replay tool: the same
# poses, and F12's picture the same frame as the replay's snapshot.
add_test(NAME e2e_record_and_replay
         COMMAND ${XVFB_RUN} ${E2E_DIR}/record_and_replay.sh $<TARGET_FILE:portalwalk>
                 ${CMAKE_BINARY_DIR} $<TARGET_FILE:portalwalk-replay>
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(e2e_record_and_replay PROPERTIES LABELS e2e TIMEOUT 90)

# A click on the window chooses the inspected column, as the replay's click does.
add_test(NAME e2e_inspect_click
         COMMAND ${XVFB_RUN} ${E2E_DIR}/inspect_click.sh $<TARGET_FILE:portalwalk>
                 ${CMAKE_BINARY_DIR} $<TARGET_FILE:portalwalk-replay>
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(e2e_inspect_click PROPERTIES LABELS e2e TIMEOUT 90)
