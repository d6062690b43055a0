# The build-time tools of tools/bake, built for the build machine even when the game is built
# for the browser, and what they make: the baked font atlas (a C++ source the renderer links)
# and the page's icons.
include(ExternalProject)

set(HOST_TOOLS_DIR "${CMAKE_BINARY_DIR}/host_tools")
set(FONTBAKE "${HOST_TOOLS_DIR}/fontbake")
set(ICONBAKE "${HOST_TOOLS_DIR}/iconbake")
ExternalProject_Add(host_tools
  SOURCE_DIR "${PROJECT_SOURCE_DIR}/tools/bake"
  BINARY_DIR "${HOST_TOOLS_DIR}"
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON  # the tools compile engine sources; their own build knows what changed
  BUILD_BYPRODUCTS "${FONTBAKE}" "${ICONBAKE}")

# The font engine::defaultFontPath names; listed here only so that a new one is baked again.
set(SPEARWOOD_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(BAKED_FONT_SOURCE "${CMAKE_BINARY_DIR}/generated/font_atlas_baked.cpp")
add_custom_command(
  OUTPUT "${BAKED_FONT_SOURCE}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/generated"
  COMMAND "${FONTBAKE}" "${BAKED_FONT_SOURCE}"
  DEPENDS host_tools "${FONTBAKE}" "${SPEARWOOD_FONT_FILE}"
  COMMENT "Baking the interface font's glyphs")
# The one library that carries the atlas; the renderer and the tests link it.
add_library(baked_font STATIC "${BAKED_FONT_SOURCE}")
set_target_properties(baked_font PROPERTIES ARCHIVE_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/generated")
