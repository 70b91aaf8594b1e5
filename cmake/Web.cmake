# The browser build (Emscripten). Emscripten must not see the host's /usr/include, so the header-only
# libraries are linked one by one into a build-local include folder; Box2D, libspng and zlib, which Debian
# ships only for the host, are built here from their Debian source packages (scripts/setup-web.sh unpacks
# them under build/web-deps).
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

# The source folder of a Debian source package unpacked under build/web-deps, found by a file it holds.
function(web_dep_source var pattern marker)
  file(GLOB found ${PROJECT_SOURCE_DIR}/build/web-deps/${pattern}/${marker})
  if(NOT found)
    message(FATAL_ERROR "${pattern} is missing under build/web-deps: run scripts/setup-web.sh")
  endif()
  list(GET found 0 first)
  string(REPLACE "/${marker}" "" dir ${first})
  set(${var} ${dir} PARENT_SCOPE)
endfunction()

# zlib: its plain C sources (Emscripten's own zlib is a port, which it would download).
web_dep_source(ZLIB_SOURCE_DIR "zlib-*" inflate.c)
add_library(web_zlib STATIC EXCLUDE_FROM_ALL
  ${ZLIB_SOURCE_DIR}/adler32.c ${ZLIB_SOURCE_DIR}/compress.c ${ZLIB_SOURCE_DIR}/crc32.c ${ZLIB_SOURCE_DIR}/deflate.c
  ${ZLIB_SOURCE_DIR}/inffast.c ${ZLIB_SOURCE_DIR}/inflate.c ${ZLIB_SOURCE_DIR}/inftrees.c ${ZLIB_SOURCE_DIR}/trees.c
  ${ZLIB_SOURCE_DIR}/uncompr.c ${ZLIB_SOURCE_DIR}/zutil.c)
target_include_directories(web_zlib SYSTEM PUBLIC ${ZLIB_SOURCE_DIR})
target_compile_definitions(web_zlib PRIVATE HAVE_UNISTD_H HAVE_STDARG_H)
target_compile_options(web_zlib PRIVATE -w)

# libspng: its one source file, without the SIMD filters (x86 and Arm only).
web_dep_source(SPNG_SOURCE_DIR "libspng-*" spng/spng.c)
add_library(web_spng STATIC EXCLUDE_FROM_ALL ${SPNG_SOURCE_DIR}/spng/spng.c)
target_include_directories(web_spng SYSTEM PUBLIC ${SPNG_SOURCE_DIR}/spng)
target_compile_definitions(web_spng PUBLIC SPNG_STATIC PRIVATE SPNG_DISABLE_OPT)
target_compile_options(web_spng PRIVATE -w)
target_link_libraries(web_spng PRIVATE web_zlib)
add_library(spng::spng ALIAS web_spng)

# Headers Emscripten's own library lacks (cmake/web-include), ahead of the system's.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web-include)
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/web-include/RangesCompat.h"
                    $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# C++ exceptions are caught as on the desktop (Emscripten leaves them uncaught by default).
# Coroutines hand over to one another by tail calls (Chromium and Node 20 have them).
add_compile_options(-fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call)
