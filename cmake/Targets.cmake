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

# brindlefort_library(NAME SOURCES ... [LIBS ...] [PUBLIC_INCLUDE dir])
# A static library of our own code, warnings as errors, includes rooted at the source tree
# (game/..., services/...) and at engine/include (engine/...).
function(brindlefort_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC
    "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/engine/include")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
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

# brindlefort_generate(TARGET TOOL SUBDIR)
# Runs the generator executable TOOL at build time with the folder
# ${BRINDLEFORT_GENERATED_ASSETS}/SUBDIR as its argument, again only when TOOL changes (a stamp
# file records the last run), as part of ALL under the target name TARGET.
function(brindlefort_generate target tool subdir)
  set(dir "${BRINDLEFORT_GENERATED_ASSETS}/${subdir}")
  set(stamp "${dir}/.${tool}-stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
    COMMAND ${tool} "${dir}"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${tool}
    COMMENT "Generating ${subdir} with ${tool}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${stamp}")
endfunction()
