# The wall texture files: loaded back from the build folder, so the tool that
# draws them must have run first. Loading needs no display.
add_executable(textures_test textures_test.cpp)
target_link_libraries(textures_test PRIVATE portalwalk_allegro GTest::gtest)
add_dependencies(textures_test textures)
add_test(NAME textures_test COMMAND textures_test WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

# The program's own PCX reader and writer against the library's, and the
# texture check over every kind of spoilt file; both need no display.
set(MAKE_BAD_TEXTURE ${CMAKE_CURRENT_SOURCE_DIR}/reliability/make_bad_texture.py)
foreach(name IN ITEMS pcx_test bad_textures_test)
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE portalwalk_program portalwalk_allegro GTest::gtest)
  target_compile_definitions(${name} PRIVATE MAKE_BAD_TEXTURE="${MAKE_BAD_TEXTURE}")
  add_dependencies(${name} textures)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endforeach()

# The commands the docs give for a texture of one's own, run as written.
add_test(NAME texture_recipe
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/texture_recipe.sh ${CMAKE_BINARY_DIR}
                 $<TARGET_FILE:portalwalk-replay> ${PROJECT_SOURCE_DIR}/docs/textures.md)
