# World files: the loader's checks, the demo world's file, hand-made worlds,
# and the tools and the program given a world.
add_executable(world_file_test world_file_test.cpp)
target_link_libraries(world_file_test PRIVATE unit_main)
target_compile_definitions(world_file_test PRIVATE
  WORLDS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/worlds"
  DEMO_WORLD="${CMAKE_SOURCE_DIR}/worlds/demo.world")
add_test(NAME world_file_test COMMAND world_file_test WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

add_test(NAME world_tools
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/world_tools.sh $<TARGET_FILE:make-world>
                 $<TARGET_FILE:portalwalk-replay> $<TARGET_FILE:portalwalk-bench>
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

# The editor's edits, each checked by the loader.
portalwalk_unit_test(world_edit_test)
target_compile_definitions(world_edit_test PRIVATE DEMO_WORLD="${CMAKE_SOURCE_DIR}/worlds/demo.world")
