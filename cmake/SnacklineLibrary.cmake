# One static library per source folder, walled: a library's sources see the headers of its own folder and
# of the libraries it links, and nothing else. Every include is written from src/ ("game/ui/UIManager.h"),
# so src/ on the include path would show every folder to everyone; instead each library's headers are
# staged as links under the build tree, include/<name>/<folder>/<header> -> src/<folder>/<header>, and
# that root is what the library puts on its users' include path. A quoted include is looked up beside the
# including file first, but no folder of src/ holds a game/ or platform/ folder, so that finds nothing.

# Links the listed headers (relative to SOURCE_DIR; other files are skipped) into ROOT/FOLDER, replacing
# whatever an earlier configure left there, so a header taken off the list is gone from the root too.
function(snackline_stage_headers root folder source_dir)
  file(REMOVE_RECURSE ${root})
  foreach(file ${ARGN})
    if(file MATCHES "\\.h$")
      get_filename_component(parent ${root}/${folder}/${file} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${source_dir}/${file} ${root}/${folder}/${file} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# snackline_library(NAME core SOURCES a.cpp a.h ... [PRIVATE_HEADERS detail/x.h ...] [LINKS PUBLIC ... PRIVATE ...])
# The library snackline_<NAME> of the folder whose CMakeLists.txt calls it, from the files it lists
# (relative to that folder). Its headers in SOURCES are its users' (the root include/<NAME>, PUBLIC);
# PRIVATE_HEADERS only its own sources see (include/<NAME>.private). LINKS goes to target_link_libraries
# as it is: PUBLIC for a library whose headers its own headers include, PRIVATE for the rest.
function(snackline_library)
  cmake_parse_arguments(PARSE_ARGV 0 LIB "" "NAME" "SOURCES;PRIVATE_HEADERS;LINKS")
  set(target snackline_${LIB_NAME})
  set(root ${PROJECT_BINARY_DIR}/include/${LIB_NAME})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  add_library(${target} STATIC ${LIB_SOURCES} ${LIB_PRIVATE_HEADERS})
  snackline_stage_headers(${root} ${folder} ${CMAKE_CURRENT_SOURCE_DIR} ${LIB_SOURCES})
  target_include_directories(${target} PUBLIC ${root})
  if(LIB_PRIVATE_HEADERS)
    snackline_stage_headers(${root}.private ${folder} ${CMAKE_CURRENT_SOURCE_DIR} ${LIB_PRIVATE_HEADERS})
    target_include_directories(${target} PRIVATE ${root}.private)
  endif()
  # Compiled in batches of a few sources (SNACKLINE_UNITY): the standard library, GLM and JSON headers are
  # parsed once a batch instead of once a file, a quarter of a clean build's time. A library's sources
  # must therefore not clash in their unnamed namespaces (clang-tidy checks each library as one unit too).
  if(SNACKLINE_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  target_link_libraries(${target} PUBLIC snackline_flags)
  if(LIB_LINKS)
    target_link_libraries(${target} ${LIB_LINKS})
  endif()
endfunction()
