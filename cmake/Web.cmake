# The browser build (emscripten, WebAssembly, WebGL 2): the same dep:: targets as
# Dependencies.cmake, made from the static wasm libraries that scripts/web-deps builds from
# Debian's source packages into one prefix, plus the header-only libraries of the installed -dev
# packages through a folder of links (never /usr/include itself, which would mix host headers
# in). web/compat/ fills what emscripten's libc++ 13 lacks and stands in for libepoxy.
set(BRINDLEFORT_WEB_DEPS "" CACHE PATH "The prefix scripts/web-deps installed the wasm libraries into")
if(NOT IS_DIRECTORY "${BRINDLEFORT_WEB_DEPS}/lib")
  message(FATAL_ERROR "BRINDLEFORT_WEB_DEPS: \"${BRINDLEFORT_WEB_DEPS}\" holds no lib/; run scripts/web-deps (make web does)")
endif()
set(web_prefix "${BRINDLEFORT_WEB_DEPS}")
set(web_host "${web_prefix}/include-host")

# Exceptions are how our code reports failures: emscripten leaves them off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Our compatibility headers come before the toolchain's own.
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/web/compat")

# One archive of the prefix by its full path: emscripten maps -lSDL2_mixer and friends to its
# own (here frozen and unusable) ports.
function(brindlefort_web_archive out name)
  set(path "${web_prefix}/lib/lib${name}.a")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "web dependencies: ${path} is missing; run scripts/web-deps again")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

function(brindlefort_web_dep target)
  cmake_parse_arguments(ARG "" "" "INCLUDES;FIRST_INCLUDES;ARCHIVES;DEFINES" ${ARGN})
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE ${ARG_INCLUDES})
  # Searched before the toolchain's own system folders, which hold an SDL 1 of emscripten's.
  target_include_directories(${target} INTERFACE ${ARG_FIRST_INCLUDES})
  foreach(name ${ARG_ARCHIVES})
    brindlefort_web_archive(path ${name})
    target_link_libraries(${target} INTERFACE "${path}")
  endforeach()
  target_compile_definitions(${target} INTERFACE ${ARG_DEFINES})
  string(REPLACE "dep_" "" short "${target}")
  add_library(dep::${short} ALIAS ${target})
endfunction()

brindlefort_web_dep(dep_sdl2 FIRST_INCLUDES "${web_prefix}/include/SDL2" "${web_prefix}/include" ARCHIVES SDL2)
brindlefort_web_dep(dep_sdl2_mixer FIRST_INCLUDES "${web_prefix}/include/SDL2" ARCHIVES SDL2_mixer)
target_link_libraries(dep_sdl2_mixer INTERFACE dep_sdl2)
brindlefort_web_dep(dep_gl)  # WebGL 2 comes with the toolchain (web/compat/epoxy/gl.h)
brindlefort_web_dep(dep_freetype INCLUDES "${web_prefix}/include/freetype2" ARCHIVES freetype)
brindlefort_web_dep(dep_sqlite INCLUDES "${web_prefix}/include" ARCHIVES sqlite3)
brindlefort_web_dep(dep_bullet INCLUDES "${web_prefix}/include/bullet"
  ARCHIVES BulletDynamics BulletCollision LinearMath)
brindlefort_web_dep(dep_recast INCLUDES "${web_prefix}/include/recastnavigation"
  ARCHIVES DetourCrowd Detour Recast)
brindlefort_web_dep(dep_json INCLUDES "${web_host}")
brindlefort_web_dep(dep_tinygltf INCLUDES "${web_host}")
brindlefort_web_dep(dep_stb INCLUDES "${web_host}/stb" "${web_host}")
brindlefort_web_dep(dep_glm INCLUDES "${web_host}" DEFINES GLM_FORCE_LEFT_HANDED GLM_ENABLE_EXPERIMENTAL)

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
    # SDL's audio calls these runtime functions from its JavaScript (the names start with $,
    # which no build tool passes through unharmed: they come from a file).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/page-library-functions.json"
    -sENVIRONMENT=web
    ${preload})
  # Relinked when the assets change: the data package is made at link time.
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${BRINDLEFORT_NATIVE_ASSETS}/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${asset_files})
endfunction()
