# Run after the page is linked (cmake -P): writes the page's service worker from its template with the
# name of this build's cache, the program's version and a hash of every file the worker keeps, so that
# any change to the page is a new worker and a new cache, and an unchanged page keeps its worker.
# In: PAGE_DIR (build/web/page, already holding the files), TEMPLATE (sw.js), VERSION.
set(files index.html index.js index.wasm index.data manifest.webmanifest icon-192.png icon-512.png)
set(all "")
foreach(name ${files})
  if(NOT EXISTS ${PAGE_DIR}/${name})
    message(FATAL_ERROR "the page's ${name} is missing: the service worker would cache nothing whole")
  endif()
  file(SHA256 ${PAGE_DIR}/${name} hash)
  string(APPEND all "${name}:${hash}\n")
endforeach()
string(SHA256 hash "${all}")
string(SUBSTRING ${hash} 0 16 hash)
file(READ ${TEMPLATE} worker)
string(REPLACE "@SNACKLINE_APP_VERSION@" "${VERSION}-${hash}" worker "${worker}")
# Written only when it changed, so the file's time says when the page last did.
set(out ${PAGE_DIR}/sw.js)
if(EXISTS ${out})
  file(READ ${out} old)
  if(old STREQUAL worker)
    return()
  endif()
endif()
file(WRITE ${out} "${worker}")
