portalwalk_unit_test(render_test)
target_compile_definitions(render_test PRIVATE WORLDS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/worlds")
# The fast frame drawer against the plain path, by hand and over the tour.
add_executable(fast_columns_test fast_columns_test.cpp)
target_link_libraries(fast_columns_test PRIVATE unit_main portalwalk_script)
target_compile_definitions(fast_columns_test PRIVATE
  TOUR_ROUTE="${CMAKE_SOURCE_DIR}/tools/routes/tour.txt")
add_dependencies(fast_columns_test textures)
add_test(NAME fast_columns_test COMMAND fast_columns_test WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
