# The web build's libraries: SDL2, Bullet and SQLite built for emscripten by scripts/web-deps
# into NM_WEB_PREFIX (with the header-only nlohmann JSON and stb copied beside them), offered
# under the same target names the desktop build gets from pkg-config, so the rest of the build
# is the same for both.
set(NM_WEB_PREFIX "$ENV{NEARMISS_WEB_PREFIX}" CACHE PATH "Prefix of the web libraries (scripts/web-deps --prefix)")
if(NOT EXISTS "${NM_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in '${NM_WEB_PREFIX}': run scripts/web-deps first")
endif()

function(nm_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  set(libs)
  foreach(l ${ARGN})
    list(APPEND libs "${NM_WEB_PREFIX}/lib/lib${l}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

nm_web_library(PkgConfig::BULLET BulletDynamics BulletCollision LinearMath)
set_target_properties(PkgConfig::BULLET PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${NM_WEB_PREFIX}/include/bullet")
nm_web_library(PkgConfig::SQLITE sqlite3)
set_target_properties(PkgConfig::SQLITE PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${NM_WEB_PREFIX}/include")
nm_web_library(PkgConfig::SDL2 SDL2)
set_target_properties(PkgConfig::SDL2 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${NM_WEB_PREFIX}/include/SDL2;${NM_WEB_PREFIX}/include")
# GL comes from the WebGL 2 headers and OpenAL from emscripten's own Web Audio library.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
set_target_properties(PkgConfig::OPENAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${NM_WEB_PREFIX}/include")
set(NM_STB_DIR "${NM_WEB_PREFIX}/include/stb")

# C++ exceptions are part of the game's error handling (one line and a clean stop).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# Library headers the web compiler's libc++ keeps elsewhere (web/compat/coroutine).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
