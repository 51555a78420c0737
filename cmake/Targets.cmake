# Helpers that every module's CMakeLists.txt uses, so the modules read alike.

# Adds every folder matching the glob (relative to the source root) that has a CMakeLists.txt.
function(brindlefort_add_module_dirs pattern)
  file(GLOB dirs LIST_DIRECTORIES true "${PROJECT_SOURCE_DIR}/${pattern}")
  list(SORT dirs)
  foreach(dir ${dirs})
    if(IS_DIRECTORY "${dir}" AND EXISTS "${dir}/CMakeLists.txt")
      add_subdirectory("${dir}")
    endif()
  endforeach()
endfunction()

# Include roots, one per layer, so that the build itself keeps the arrows pointing one way
# (app -> game -> engine, app -> services -> engine):
#   engine    engine/include (engine/...); a module's private headers sit beside its sources
#   game      one root per game target that holds its own folders of game/ alone: those
#             resolve, the game's other folders (unless linked), app/..., services/... and
#             engine/src/... do not (brindlefort_game_root below)
#   services  a root that holds services/ alone
#   app       the same for app/
# The upper layers include by folder (game/core/Timer.h), so their roots are folders in the
# build tree with one link each to the source folder; nothing is copied. Tools, tests,
# benchmarks and examples stand outside the layers and include from the source root.
set(BRINDLEFORT_INCLUDE_ROOTS "${CMAKE_BINARY_DIR}/include-roots")
foreach(layer services app)
  set(link "${BRINDLEFORT_INCLUDE_ROOTS}/${layer}/${layer}")
  if(IS_SYMLINK "${link}")
    file(READ_SYMLINK "${link}" target)
    if(NOT target STREQUAL "${PROJECT_SOURCE_DIR}/${layer}")
      file(REMOVE "${link}")  # a build folder that was moved or copied from another tree
    endif()
  endif()
  if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/${layer}" AND NOT IS_SYMLINK "${link}")
    file(MAKE_DIRECTORY "${BRINDLEFORT_INCLUDE_ROOTS}/${layer}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${layer}" "${link}" SYMBOLIC)
  endif()
endforeach()

# The layer of the folder being configured: engine, game, services, app, or outside.
function(brindlefort_layer out)
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REGEX MATCH "^[^/]+" top "${rel}")
  if(top MATCHES "^(engine|game|services|app)$")
    set(${out} ${top} PARENT_SCOPE)
  else()
    set(${out} outside PARENT_SCOPE)
  endif()
endfunction()

# The game's own targets go one step further: each has a root of its own that holds only the
# game folders it is made of (FOLDERS of brindlefort_library, by default the folder it is declared
# in; "." stands for the headers directly in game/). A target sees the folders of the game
# targets it links, through their public roots, and no others: a lower folder that includes an
# upper one's header does not compile (DESIGN.md, "The game's targets").
function(brindlefort_game_root target scope folders)
  set(dir "${BRINDLEFORT_INCLUDE_ROOTS}/${target}/game")
  file(MAKE_DIRECTORY "${dir}")
  set(wanted "")
  foreach(folder ${folders})
    if(folder STREQUAL ".")
      file(GLOB headers CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}/game" "${PROJECT_SOURCE_DIR}/game/*.h")
      list(APPEND wanted ${headers})
    else()
      list(APPEND wanted "${folder}")
    endif()
  endforeach()
  # Links left by an earlier configure that are no longer wanted (a folder moved to another target).
  file(GLOB present RELATIVE "${dir}" "${dir}/*")
  foreach(name ${present})
    if(NOT name IN_LIST wanted)
      file(REMOVE "${dir}/${name}")
    endif()
  endforeach()
  foreach(name ${wanted})
    set(link "${dir}/${name}")
    if(IS_SYMLINK "${link}")
      file(READ_SYMLINK "${link}" at)
      if(NOT at STREQUAL "${PROJECT_SOURCE_DIR}/game/${name}")
        file(REMOVE "${link}")
      endif()
    endif()
    if(NOT IS_SYMLINK "${link}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/game/${name}" "${link}" SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} "${BRINDLEFORT_INCLUDE_ROOTS}/${target}")
endfunction()

# Gives `target` the include roots of the layer its folder belongs to (PUBLIC for libraries,
# PRIVATE for executables).
function(brindlefort_layer_includes target scope)
  brindlefort_layer(layer)
  if(layer STREQUAL "engine")
    target_include_directories(${target} ${scope} "${PROJECT_SOURCE_DIR}/engine/include")
  elseif(layer STREQUAL "outside")
    target_include_directories(${target} ${scope} "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/engine/include")
  elseif(layer STREQUAL "game")
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/game" "${CMAKE_CURRENT_SOURCE_DIR}")
    brindlefort_game_root(${target} ${scope} "${folder}")
  else()
    target_include_directories(${target} ${scope} "${BRINDLEFORT_INCLUDE_ROOTS}/${layer}")
  endif()
endfunction()

# brindlefort_library(NAME SOURCES ... [LIBS ...] [PRIVATE_LIBS ...] [FOLDERS ...])
# A static library of our own code, warnings as errors, with its layer's include root.
# LIBS are the libraries its public headers need (their users see their include paths);
# PRIVATE_LIBS are those only its sources use: a library whose types the headers only
# forward-declare goes there, so that its include path stays out of the layers above.
# FOLDERS (game targets only): the game folders it is made of, when more than its own.
function(brindlefort_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PRIVATE_LIBS;FOLDERS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  brindlefort_layer(layer)
  if(layer STREQUAL "game")
    if(NOT ARG_FOLDERS)
      file(RELATIVE_PATH ARG_FOLDERS "${PROJECT_SOURCE_DIR}/game" "${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    brindlefort_game_root(${name} PUBLIC "${ARG_FOLDERS}")
  else()
    brindlefort_layer_includes(${name} PUBLIC)
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  brindlefort_warnings(${name})
endfunction()

# brindlefort_executable(NAME SOURCES ... [LIBS ...])
# An executable of our own code with its layer's include root.
function(brindlefort_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  brindlefort_layer_includes(${name} PRIVATE)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  brindlefort_warnings(${name})
endfunction()

# brindlefort_test(NAME [GL] SOURCES ... [LIBS ...])
# A GoogleTest executable registered with CTest, one CTest entry per test case.
# GL marks tests that open a GL context: Mesa's software driver is unloaded before the leak
# checker runs at exit, so its own allocations show up as leaks from an unknown module that no
# suppression can match. Leak checking is off for those tests; address and UB checks stay on.
function(brindlefort_test name)
  cmake_parse_arguments(ARG "GL" "" "SOURCES;LIBS" ${ARGN})
  set(test_env "BRINDLEFORT_ASSETS=${BRINDLEFORT_GENERATED_ASSETS};SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
  if(ARG_GL)
    list(APPEND test_env "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE
    "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/engine/include" "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
  brindlefort_warnings(${name})
  # The environment goes in through `cmake -E env` as the test's launcher: a list-valued
  # ENVIRONMENT property does not survive test discovery (only its first entry would be set).
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${test_env}")
  gtest_discover_tests(${name} WORKING_DIRECTORY "${BRINDLEFORT_RUNTIME_DIR}" DISCOVERY_TIMEOUT 60)
endfunction()

# brindlefort_bench(NAME SOURCES ... [LIBS ...])
# A Google Benchmark executable; it is built with the tests but run by hand (make bench).
function(brindlefort_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE
    "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/engine/include" "${PROJECT_SOURCE_DIR}/bench")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark Threads::Threads)
  brindlefort_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY BRINDLEFORT_BENCHES ${name})
endfunction()

# brindlefort_generate(TARGET TOOL SUBDIR [GL])
# Runs the generator executable TOOL at build time with the folder
# ${BRINDLEFORT_GENERATED_ASSETS}/SUBDIR as its argument, again only when TOOL changes (a stamp
# file records the last run), as part of ALL under the target name TARGET. GL marks a generator
# that renders with an offscreen GL context: as for GL tests, Mesa's driver is unloaded before the
# leak checker runs, so under the sanitizer preset its leak checking is off (the other checks stay).
function(brindlefort_generate target tool subdir)
  cmake_parse_arguments(ARG "GL" "" "" ${ARGN})
  set(dir "${BRINDLEFORT_GENERATED_ASSETS}/${subdir}")
  set(stamp "${dir}/.${tool}-stamp")
  set(run ${tool})
  if(ARG_GL)
    set(run ${CMAKE_COMMAND} -E env "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1" $<TARGET_FILE:${tool}>)
  endif()
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
    COMMAND ${run} "${dir}"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${tool}
    COMMENT "Generating ${subdir} with ${tool}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${stamp}")
endfunction()
