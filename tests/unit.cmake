foreach(t IN ITEMS tables_test world_test frame_test pacing_test)
  portalwalk_unit_test(${t})
endforeach()
# The status lines' drawing and the pacing are the library's platform's; they
# need the library, not a display.
target_link_libraries(frame_test PRIVATE portalwalk_allegro)
target_link_libraries(pacing_test PRIVATE portalwalk_allegro)
# The core's fixed point against the library's: needs the library, not a display.
add_executable(fixed_test fixed_test.cpp)
target_link_libraries(fixed_test PRIVATE portalwalk_allegro GTest::gtest_main)
add_test(NAME fixed_test COMMAND fixed_test)
# The core compiles with every header of the library and of X replaced by one
# that stops the compiler.
add_test(NAME core_alone COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/core_alone.sh ${CMAKE_CXX_COMPILER}
                                 ${CMAKE_SOURCE_DIR})
# ... and that refuses an include pointing up a layer.
add_test(NAME upward_include COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/upward_include.sh
                                     ${CMAKE_CXX_COMPILER} ${CMAKE_SOURCE_DIR})

# F5's reload of a world file, and the recorder's script against the replay's reader.
portalwalk_unit_test(world_reload_test)
target_compile_definitions(world_reload_test PRIVATE
  TWO_OPENINGS_WORLD="${CMAKE_SOURCE_DIR}/worlds/two-openings.world")
portalwalk_unit_test(recording_test)
target_link_libraries(recording_test PRIVATE portalwalk_script)

# The table of keys against the manual page and the README.
add_executable(keys_test keys_test.cpp)
target_link_libraries(keys_test PRIVATE portalwalk_program GTest::gtest_main)
target_compile_definitions(keys_test PRIVATE
  MANUAL_PAGE="${CMAKE_SOURCE_DIR}/desktop/portalwalk.6.in" README="${CMAKE_SOURCE_DIR}/README.md")
add_test(NAME keys_test COMMAND keys_test)
