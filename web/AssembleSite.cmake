# Run by the brindlefort_web_site target after the game is linked (cmake -P).
#   SHELL_DIR  web/shell: the page, its script, the service worker, the manifest
#   SITE_DIR   where brindlefort.js, .wasm and .data already are
#   ICONS_DIR  the native build's rendered application icons (<size>.png); the manifest names 192 and 512
file(GLOB shell_files RELATIVE "${SHELL_DIR}" "${SHELL_DIR}/*")
foreach(name ${shell_files})
  if(NOT IS_DIRECTORY "${SHELL_DIR}/${name}")
    file(COPY_FILE "${SHELL_DIR}/${name}" "${SITE_DIR}/${name}" ONLY_IF_DIFFERENT)
  endif()
endforeach()

file(MAKE_DIRECTORY "${SITE_DIR}/icons")
foreach(size 192 512)
  if(NOT EXISTS "${ICONS_DIR}/${size}.png")
    message(FATAL_ERROR "AssembleSite: the icon ${ICONS_DIR}/${size}.png is missing (the native build renders it)")
  endif()
  file(COPY_FILE "${ICONS_DIR}/${size}.png" "${SITE_DIR}/icons/icon-${size}.png" ONLY_IF_DIFFERENT)
endforeach()

# The build's identity: the hash of every file the page loads, the worker itself excluded.
file(GLOB_RECURSE site_files RELATIVE "${SITE_DIR}" "${SITE_DIR}/*")
list(REMOVE_ITEM site_files build-id.txt sw.js)
list(SORT site_files)
set(digests "")
foreach(name ${site_files})
  file(SHA256 "${SITE_DIR}/${name}" digest)
  string(APPEND digests "${name} ${digest}\n")
endforeach()
string(SHA256 build_id "${digests}")
string(SUBSTRING "${build_id}" 0 16 build_id)
file(WRITE "${SITE_DIR}/build-id.txt" "${build_id}\n")
if(EXISTS "${SHELL_DIR}/sw.js")
  file(READ "${SHELL_DIR}/sw.js" worker)
  string(REPLACE "@BUILD_ID@" "${build_id}" worker "${worker}")
  file(WRITE "${SITE_DIR}/sw.js" "${worker}")
endif()
message(STATUS "The page is in ${SITE_DIR} (build ${build_id})")
