# The page's program: build-web/nearmiss.js + .wasm + .data (the preloaded files), and the
# project's own page beside them (emscripten's HTML shell is not used).
set(NM_WEB_FONTS /usr/share/fonts/truetype/dejavu)
target_link_options(nearmiss PRIVATE
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','FS','IDBFS','UTF8ToString','ENV','callMain']"
  # Every data file under assets/ (locale tables, deployment settings, controller mappings,
  # the shipped rivals); the procedural assets' sources are compiled in, not shipped.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file *.cpp" "SHELL:--exclude-file *.h"
  "SHELL:--preload-file ${NM_WEB_FONTS}/DejaVuSans.ttf@${NM_WEB_FONTS}/DejaVuSans.ttf"
  "SHELL:--preload-file ${NM_WEB_FONTS}/DejaVuSans-Bold.ttf@${NM_WEB_FONTS}/DejaVuSans-Bold.ttf")
# The page reads the game's texts through nm_text (platform/backend/page_text.cpp), which
# nothing in the game calls: the link is told to keep it.
target_link_options(nearmiss PRIVATE "-Wl,--undefined=nm_text")
set_target_properties(nearmiss PROPERTIES SUFFIX ".js")
file(GLOB NM_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
# A target of its own, so a changed page is copied even when the program did not relink.
add_custom_target(nm_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${NM_PAGE_FILES} ${CMAKE_BINARY_DIR}
  DEPENDS ${NM_PAGE_FILES}
  COMMENT "The page beside the program")

# The preloaded files are packed at link time: a changed table or rival relinks the program.
file(GLOB_RECURSE NM_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
list(FILTER NM_WEB_ASSETS EXCLUDE REGEX "\\.(cpp|h)$")
set_property(TARGET nearmiss APPEND PROPERTY LINK_DEPENDS ${NM_WEB_ASSETS})
