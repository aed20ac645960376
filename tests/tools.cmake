# The companion tools, run as their own processes: the replay's frame lines,
# snapshots and bad scripts, and the timed demo's figures. Only
# portalwalk-bench-present opens a screen, under the virtual X server.
add_executable(replay_test replay_test.cpp)
target_link_libraries(replay_test PRIVATE unit_main)
target_compile_definitions(replay_test PRIVATE REPLAY_TOOL="$<TARGET_FILE:portalwalk-replay>")
add_dependencies(replay_test portalwalk-replay textures)
add_test(NAME replay_test COMMAND replay_test WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

add_test(NAME bench_test
         COMMAND ${XVFB_RUN} ${CMAKE_CURRENT_SOURCE_DIR}/bench_test.sh $<TARGET_FILE:portalwalk-bench>
                 $<TARGET_FILE:portalwalk-bench-present>
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

# The default run's guard: the tour's poses and pixels, frame by frame.
add_executable(tour_test tour_test.cpp)
target_link_libraries(tour_test PRIVATE unit_main portalwalk_script)
target_compile_definitions(tour_test PRIVATE
  TOUR_ROUTE="${CMAKE_SOURCE_DIR}/tools/routes/tour.txt"
  TOUR_GOLDEN="${CMAKE_CURRENT_SOURCE_DIR}/golden/tour.txt"
  DEMO_WORLD="${CMAKE_SOURCE_DIR}/worlds/demo.world")
add_dependencies(tour_test textures)
add_test(NAME tour_test COMMAND tour_test WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

# The tools that show nothing link neither the library nor X, so they run
# where neither is installed.
add_test(NAME tools_without_library
         COMMAND sh -c "! ldd \"$@\" | grep -E 'liballeg|libX11'" sh
                 $<TARGET_FILE:portalwalk-replay> $<TARGET_FILE:make-world>
                 $<TARGET_FILE:portalwalk-bench>)
