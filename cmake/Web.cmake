# The browser build (Emscripten). Emscripten must not see the host's /usr/include, so the header-only
# libraries are linked one by one into a build-local include folder; Box2D, which Debian ships only for
# the host, is built here from its Debian source package (scripts/setup-web.sh unpacks it).
set(SNACKLINE_SDL OFF CACHE BOOL "" FORCE)
set(SNACKLINE_BENCH OFF CACHE BOOL "" FORCE)

set(WEB_INCLUDE ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${WEB_INCLUDE})
foreach(link nlohmann CLI glm stb_truetype.h)
  set(target /usr/include/${link})
  if(link STREQUAL "stb_truetype.h")
    set(target /usr/include/stb/stb_truetype.h)
  endif()
  if(NOT EXISTS ${target})
    message(FATAL_ERROR "${target} is missing: run scripts/setup.sh")
  endif()
  file(CREATE_LINK ${target} ${WEB_INCLUDE}/${link} SYMBOLIC)
endforeach()

foreach(lib nlohmann_json::nlohmann_json CLI11::CLI11 glm::glm stb::truetype)
  string(REPLACE "::" "_" name ${lib})
  add_library(${name} INTERFACE)
  target_include_directories(${name} SYSTEM INTERFACE ${WEB_INCLUDE})
  add_library(${lib} ALIAS ${name})
endforeach()

file(GLOB BOX2D_SOURCE_DIRS ${PROJECT_SOURCE_DIR}/build/web-deps/box2d-*)
list(FILTER BOX2D_SOURCE_DIRS EXCLUDE REGEX "\\.(gz|xz|dsc)$")
if(NOT BOX2D_SOURCE_DIRS)
  message(FATAL_ERROR "Box2D's source is missing under build/web-deps: run scripts/setup-web.sh")
endif()
list(GET BOX2D_SOURCE_DIRS 0 BOX2D_SOURCE_DIR)
set(BOX2D_BUILD_UNIT_TESTS OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_TESTBED OFF CACHE BOOL "" FORCE)
add_subdirectory(${BOX2D_SOURCE_DIR} ${CMAKE_BINARY_DIR}/box2d EXCLUDE_FROM_ALL)
add_library(box2d::box2d ALIAS box2d)

# Headers Emscripten's own library lacks (cmake/web-include), ahead of the system's.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web-include)
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/web-include/RangesCompat.h"
                    $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# C++ exceptions are caught as on the desktop (Emscripten leaves them uncaught by default).
# Coroutines hand over to one another by tail calls (Chromium and Node 20 have them).
add_compile_options(-fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call)
