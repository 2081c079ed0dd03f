# The web build as an installable app that starts offline: copies the manifest and the icons into
# the build folder and, after every build, writes the service worker with the build's content
# hash as its version (webapp/version_files.cmake). Included by the web build only.
set(NM_WEBAPP_DIR "${CMAKE_CURRENT_LIST_DIR}")
configure_file("${NM_WEBAPP_DIR}/manifest.webmanifest" "${CMAKE_BINARY_DIR}/manifest.webmanifest" COPYONLY)
foreach(size 192 512)
  configure_file("${NM_WEBAPP_DIR}/icons/icon-${size}.png" "${CMAKE_BINARY_DIR}/icons/icon-${size}.png" COPYONLY)
endforeach()
add_custom_target(nm_webapp ALL
  COMMAND "${CMAKE_COMMAND}" "-DDIR=${CMAKE_BINARY_DIR}" "-DTEMPLATE=${NM_WEBAPP_DIR}/sw.js.in"
          -P "${NM_WEBAPP_DIR}/version_files.cmake"
  COMMENT "Versioning the service worker by the build's content hash" VERBATIM)
# nm_webapp_after(TARGET...): the worker is written after these (the game, the page's files).
function(nm_webapp_after)
  foreach(t IN LISTS ARGN)
    add_dependencies(nm_webapp ${t})
  endforeach()
endfunction()

# The browser tests touch on-screen elements where the game's layout puts them, through
# nm_element_center (engine/app/backend/web_elements.cpp); nothing in the game calls it, so the
# link is told to keep it.
if(TARGET nearmiss)
  target_link_options(nearmiss PRIVATE "-Wl,--undefined=nm_element_center")
endif()
