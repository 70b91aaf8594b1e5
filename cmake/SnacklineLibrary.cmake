# snackline_library(NAME core SOURCES a.cpp a.h ... [PRIVATE_HEADERS detail/x.h ...] [LINKS PUBLIC ... PRIVATE ...])
# The static library snackline_<NAME> of the folder whose CMakeLists.txt calls it, from the files it lists
# (relative to that folder); LINKS goes to target_link_libraries as it is.
function(snackline_library)
  cmake_parse_arguments(PARSE_ARGV 0 LIB "" "NAME" "SOURCES;PRIVATE_HEADERS;LINKS")
  set(target snackline_${LIB_NAME})
  add_library(${target} STATIC ${LIB_SOURCES} ${LIB_PRIVATE_HEADERS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC snackline_flags)
  if(LIB_LINKS)
    target_link_libraries(${target} ${LIB_LINKS})
  endif()
endfunction()
