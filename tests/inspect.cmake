# The overhead map, the walk's record and the frozen frame built step by step.
portalwalk_unit_test(inspect_test)
target_compile_definitions(inspect_test PRIVATE
  TWO_OPENINGS_WORLD="${CMAKE_SOURCE_DIR}/worlds/two-openings.world")
# The map's pictures against their record.
add_executable(map_record_test map_record_test.cpp)
target_link_libraries(map_record_test PRIVATE unit_main portalwalk_script)
target_compile_definitions(map_record_test PRIVATE
  TOUR_ROUTE="${CMAKE_SOURCE_DIR}/tools/routes/tour.txt"
  MAP_GOLDEN="${CMAKE_CURRENT_SOURCE_DIR}/golden/map.txt"
  TWO_OPENINGS_WORLD="${CMAKE_SOURCE_DIR}/worlds/two-openings.world")
add_dependencies(map_record_test textures)
add_test(NAME map_record_test COMMAND map_record_test WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

# The stepping line and the column tint against the walk's record.
portalwalk_unit_test(walk_view_test)
target_compile_definitions(walk_view_test PRIVATE
  WORLDS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/worlds"
  TWO_OPENINGS_WORLD="${CMAKE_SOURCE_DIR}/worlds/two-openings.world")
add_dependencies(walk_view_test textures)

# The map's rays against the walls the view shows, in worlds with split walls.
portalwalk_unit_test(map_rays_test)
target_compile_definitions(map_rays_test PRIVATE
  MAKE_WORLD="$<TARGET_FILE:make-world>"
  WORLDS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/worlds"
  DEMO_WORLD="${CMAKE_SOURCE_DIR}/worlds/demo.world"
  TWO_OPENINGS_WORLD="${CMAKE_SOURCE_DIR}/worlds/two-openings.world")
add_dependencies(map_rays_test make-world)

# The views side by side: each can be seen, none hides another.
portalwalk_unit_test(views_apart_test)
target_compile_definitions(views_apart_test PRIVATE
  MAKE_WORLD="$<TARGET_FILE:make-world>"
  TWO_OPENINGS_WORLD="${CMAKE_SOURCE_DIR}/worlds/two-openings.world")
add_dependencies(views_apart_test make-world textures)

# The walk's record against the frame it drew and every view of it.
portalwalk_unit_test(walk_record_test)
target_compile_definitions(walk_record_test PRIVATE
  MAKE_WORLD="$<TARGET_FILE:make-world>"
  WORLDS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/worlds"
  TWO_OPENINGS_WORLD="${CMAKE_SOURCE_DIR}/worlds/two-openings.world")
add_dependencies(walk_record_test make-world textures)

# One column followed from ray to pixel; a frozen frame built claim by claim.
portalwalk_unit_test(column_inspector_test)
target_compile_definitions(column_inspector_test PRIVATE
  MAKE_WORLD="$<TARGET_FILE:make-world>"
  SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TWO_OPENINGS_WORLD="${CMAKE_SOURCE_DIR}/worlds/two-openings.world")
add_dependencies(column_inspector_test make-world textures)
