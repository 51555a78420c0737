# The browser build (emscripten, WebAssembly, WebGL 2): the same dep:: targets as
# Dependencies.cmake, from the static wasm libraries that scripts/web-deps builds from Debian's
# source packages into one prefix, with the header-only libraries of the installed -dev packages
# through a folder of links (never /usr/include itself, which would mix host headers in).
# web/compat/ fills what emscripten's libc++ 13 lacks and stands in for libepoxy.
set(BRINDLEFORT_WEB_DEPS "" CACHE PATH "The prefix scripts/web-deps installed the wasm libraries into")
if(NOT EXISTS "${BRINDLEFORT_WEB_DEPS}/web-deps.cmake")
  message(FATAL_ERROR "BRINDLEFORT_WEB_DEPS: \"${BRINDLEFORT_WEB_DEPS}\" holds no web-deps.cmake; run scripts/web-deps (make web does)")
endif()
set(web_prefix "${BRINDLEFORT_WEB_DEPS}")

# Exceptions are how our code reports failures: emscripten leaves them off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Our compatibility headers come before the toolchain's own.
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/web/compat")

# SDL2, SDL2_mixer, FreeType, SQLite, Bullet, Recast/Detour and the header-only libraries under
# the desktop's dep:: names (the file is written by scripts/web-deps with the archives it built).
include("${web_prefix}/web-deps.cmake")
# WebGL 2 comes with the toolchain; web/compat/epoxy/gl.h is the one query asked of libepoxy.
add_library(dep_gl INTERFACE)
add_library(dep::gl ALIAS dep_gl)

# No threads in the page: the code that would start one has a path of its own.
add_library(Threads::Threads INTERFACE IMPORTED)

# The page's files (web/shell/) are copied beside the game, whose output is brindlefort.js and
# brindlefort.wasm (emscripten's own page template crashes Debian's minifier), with the data
# package brindlefort.data: the native build's assets under /assets, and the two fonts at the
# paths where the engine looks for them on Debian.
set(BRINDLEFORT_WEB_SITE "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where make web puts the page")
set(BRINDLEFORT_NATIVE_ASSETS "${PROJECT_SOURCE_DIR}/build/dev/bin/assets" CACHE PATH
  "The assets of a native build (its tools generate the models, sounds and UI sheet)")
set(BRINDLEFORT_WEB_FONTS
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)

function(brindlefort_web_page target)
  if(NOT IS_DIRECTORY "${BRINDLEFORT_NATIVE_ASSETS}/models")
    message(FATAL_ERROR "BRINDLEFORT_NATIVE_ASSETS: \"${BRINDLEFORT_NATIVE_ASSETS}\" has no generated models; build the native game first (make build)")
  endif()
  # SHELL: keeps each option with its value (CMake folds repeated options otherwise).
  set(preload "SHELL:--preload-file ${BRINDLEFORT_NATIVE_ASSETS}@/assets"
    "SHELL:--exclude-file *-stamp" "SHELL:--exclude-file *.md")
  foreach(font ${BRINDLEFORT_WEB_FONTS})
    list(APPEND preload "SHELL:--preload-file ${font}@${font}")
  endforeach()
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${BRINDLEFORT_WEB_SITE}")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=2MB
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency','UTF8ToString','callMain']"
    "-sEXPORTED_FUNCTIONS=['_main','_brindlefort_web_pause']"
    -sENVIRONMENT=web
    ${preload})
  # Relinked when the assets change: the data package is made at link time.
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${BRINDLEFORT_NATIVE_ASSETS}/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${asset_files})
endfunction()
