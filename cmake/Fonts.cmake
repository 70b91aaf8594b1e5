# The game's two DejaVu faces cut down to the characters its texts use (fonts/characters.txt) with
# fontTools' subsetter: the whole fonts are 1.4 MB, nearly all of the page's download, for some hundred
# glyphs. The cut keeps everything that shapes and draws those glyphs alike (layout features, hinting,
# the .notdef box a missing character shows) and the fonts' names with their licence. The faces land in
# ${CMAKE_BINARY_DIR}/fonts, target snackline_fonts; SNACKLINE_FONT_DIR names the folder, empty where
# no subsetter is installed (the desktop then reads the system's fonts; the browser build needs it).
set(SNACKLINE_DEJAVU_DIR /usr/share/fonts/truetype/dejavu)
set(SNACKLINE_CHARACTERS ${PROJECT_SOURCE_DIR}/fonts/characters.txt)
set(SNACKLINE_FONT_DIR "")

# Debian's python3-fonttools is a module of Debian's own Python, which another python3 earlier on the
# PATH (a virtual environment, pyenv) may not see: the first of the two that imports the subsetter.
find_program(path_python3 python3 NO_CACHE)
set(subsetter_found FALSE)
foreach(python ${path_python3} /usr/bin/python3)
  if(NOT subsetter_found AND EXISTS ${python})
    execute_process(COMMAND ${python} -c "import fontTools.subset" RESULT_VARIABLE subsetter_missing
                    OUTPUT_QUIET ERROR_QUIET)
    if(subsetter_missing EQUAL 0)
      set(subsetter_found TRUE)
      set(SNACKLINE_PYTHON3 ${python})
    endif()
  endif()
endforeach()

if(NOT subsetter_found)
  if(EMSCRIPTEN)
    message(FATAL_ERROR "fontTools' subsetter (python3-fonttools) is missing: run scripts/setup-web.sh")
  endif()
  message(STATUS "fontTools' subsetter (python3-fonttools) is missing: the desktop uses the system's whole fonts")
  return()
endif()

set(SNACKLINE_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
set(subset_fonts)
foreach(face DejaVuSans DejaVuSans-Bold)
  set(whole ${SNACKLINE_DEJAVU_DIR}/${face}.ttf)
  if(NOT EXISTS ${whole})
    message(FATAL_ERROR "${whole} is missing: run scripts/setup.sh (fonts-dejavu-core)")
  endif()
  set(cut ${SNACKLINE_FONT_DIR}/${face}.ttf)
  add_custom_command(
    OUTPUT ${cut}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SNACKLINE_FONT_DIR}
    COMMAND ${SNACKLINE_PYTHON3} -m fontTools.subset ${whole} --text-file=${SNACKLINE_CHARACTERS} --output-file=${cut}
            --layout-features=* --notdef-outline --name-IDs=* --name-languages=* --name-legacy --drop-tables+=FFTM
    DEPENDS ${whole} ${SNACKLINE_CHARACTERS}
    COMMENT "Cutting ${face} down to the game's characters"
    VERBATIM)
  list(APPEND subset_fonts ${cut})
endforeach()
add_custom_target(snackline_fonts ALL DEPENDS ${subset_fonts})
