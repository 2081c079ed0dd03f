# Writes DIR/sw.js from TEMPLATE: the build's files (the page, its scripts, the wasm, the
# preloaded data, the manifest and the icons, as found in DIR) and a version made of their
# content hash, so any change to any of them gives a new service worker and a new cache.
# Run as: cmake -DDIR=build-web -DTEMPLATE=webapp/sw.js.in -P webapp/version_files.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT DIR OR NOT TEMPLATE)
  message(FATAL_ERROR "version_files.cmake needs -DDIR=<build folder> -DTEMPLATE=<sw.js.in>")
endif()
file(GLOB files RELATIVE "${DIR}" "${DIR}/*.html" "${DIR}/*.js" "${DIR}/*.wasm" "${DIR}/*.data"
     "${DIR}/*.css" "${DIR}/*.webmanifest" "${DIR}/icons/*.png")
list(REMOVE_ITEM files "sw.js")
list(SORT files)
if(NOT "index.html" IN_LIST files)
  message(FATAL_ERROR "version_files.cmake: no index.html in ${DIR}")
endif()
set(listing "")
set(quoted "")
foreach(f IN LISTS files)
  file(SHA256 "${DIR}/${f}" h)
  string(APPEND listing "${f} ${h}\n")
  list(APPEND quoted "\"${f}\"")
endforeach()
string(SHA256 digest "${listing}")
string(SUBSTRING "${digest}" 0 16 NM_WEB_VERSION)
list(JOIN quoted ", " NM_WEB_FILES)
# configure_file leaves sw.js untouched when nothing changed, so a rebuild with the same files
# keeps the same worker and the browser keeps its cache.
configure_file("${TEMPLATE}" "${DIR}/sw.js" @ONLY)
