# Common compile flags for every Snackline target.
add_library(snackline_flags INTERFACE)
target_compile_options(snackline_flags INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(EMSCRIPTEN)
  # EM_ASM's JavaScript names the arguments $0, $1...
  target_compile_options(snackline_flags INTERFACE -Wno-dollar-in-identifier-extension)
endif()
if(SNACKLINE_WERROR)
  target_compile_options(snackline_flags INTERFACE -Werror)
endif()
if(SNACKLINE_SANITIZE)
  target_compile_options(snackline_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(snackline_flags INTERFACE -fsanitize=address,undefined)
endif()
if(SNACKLINE_FUZZ)
  # Instrument every library for coverage so the fuzzer sees inside the code it drives.
  target_compile_options(snackline_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(snackline_flags INTERFACE -fsanitize=address,undefined)
endif()
