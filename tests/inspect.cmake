# The overhead map, the walk's record and the frozen frame built step by step.
portalwalk_unit_test(inspect_test)
target_compile_definitions(inspect_test PRIVATE
  TWO_OPENINGS_WORLD="${CMAKE_SOURCE_DIR}/worlds/two-openings.world")
