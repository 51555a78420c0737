# Runs scripts/check-house on a small tree made from tests/layers/house (files named *.in, so the
# real check does not read them) and checks it names each fault, and only the faults: first with a
# build of the tree (include roots made of links and a compile_commands.json with the game's
# flags and the real compiler, as cmake/Targets.cmake makes them), then with the text rules alone.
set(tree "${WORK}/tree")
file(REMOVE_RECURSE "${tree}")
file(GLOB_RECURSE inputs RELATIVE "${FIXTURE}" "${FIXTURE}/*.in")
foreach(input ${inputs})
  string(REGEX REPLACE "\\.in$" "" name "${input}")
  configure_file("${FIXTURE}/${input}" "${tree}/${name}" COPYONLY)
endforeach()
configure_file("${SOURCE}/.clang-format" "${tree}/.clang-format" COPYONLY)

set(build "${tree}/build")
file(MAKE_DIRECTORY "${build}/include-roots/game")
file(CREATE_LINK "${tree}/game" "${build}/include-roots/game/game" SYMBOLIC)
set(flags "-DGLM_FORCE_LEFT_HANDED -std=c++20")
set(game_flags "-I${build}/include-roots/game -I${tree}/engine/include ${flags}")
set(engine_flags "-I${tree}/engine/include ${flags}")
set(entries "")
foreach(unit "game/core/Routes.cpp;${game_flags}" "game/core/Good.cpp;${game_flags}" "game/level/Sneak.cpp;${game_flags}"
    "engine/src/base/Reach.cpp;${engine_flags}")
  list(GET unit 0 source)
  list(GET unit 1 unit_flags)
  string(APPEND entries "{\n  \"directory\": \"${build}\",\n"
    "  \"command\": \"${COMPILER} ${unit_flags} -o unit.o -c ${tree}/${source}\",\n"
    "  \"file\": \"${tree}/${source}\"\n},\n")
endforeach()
string(REGEX REPLACE ",\n$" "\n" entries "${entries}")
file(WRITE "${build}/compile_commands.json" "[\n${entries}]\n")

# The faults the text shows, found with a build and without one.
set(text_faults
  "game/core/Bad.h:2: <SDL.h> is not for game/"
  "game/core/Bad.h:3: \"app/Launch.h\" is not for game/"
  "game/core/Bad.h:4: \"engine/src/nav/AgentGrid.h\" is not for game/"
  "game/core/Bad.h:5: JSON goes through Engine::Json"
  "game/core/Routes.cpp:3: an include names its header through a macro"
  "game/core/Routes.cpp:5: an include names its header through a macro"
  "game/core/Routes.cpp:6: an include climbs with \"..\""
  "game/core/Routes.cpp:7: an include climbs with \"..\""
  "game/level/Up.h:3: \"game/ui/Screen.h\" is above level in the game's order"
  "game/level/Sneak.cpp:4: an include names its header through a macro"
  "game/misc/Lost.h: game/misc/ is in no step of the game's order"
  "engine/src/base/Climb.h:2: the engine includes no path with"
  "engine/src/base/Words.h:2: \"Zombie\" is a game word"
  "engine/src/base/Words.h:2: \"level config\" is a game word"
  "engine/src/base/Words.h:3: \"horde\" is a game word"
  "engine/src/base/Words.h:3: \"undead\" is a game word"
  "engine/src/base/Words.h:3: \"coins\" is a game word"
  "engine/src/base/Words.h:4: \"Shooter\" is a game word"
  "game/core/Recipe.h:6: the recipe calls Bake(), which is not in the code"
  "game/core/Recipe.h:7: the recipe names Recipe::OnServe, which is not in the code"
  "app/Ugly.cpp: differs from .clang-format")
# The faults only the preprocessor shows: each route of Routes.cpp by its real path, a level
# unit reaching a screen through a macro (the fixture's one game root would let it compile, as a
# link to an upper target would), and the engine climbing to the game through a macro.
set(resolved_faults
  "game/core/Routes.cpp: opens /usr/include/sqlite3.h after the preprocessor, which is not for game/"
  "game/core/Routes.cpp: opens /usr/include/recastnavigation/DetourCrowd.h after the preprocessor, which is not for game/"
  "game/core/Routes.cpp: opens engine/src/nav/AgentGrid.h after the preprocessor, which is not for game/"
  "game/core/Routes.cpp: opens engine/src/physics/BulletHeap.h after the preprocessor, which is not for game/"
  "game/level/Sneak.cpp: opens game/ui/Screen.h after the preprocessor, which is above level in the game's order"
  "engine/src/base/Reach.cpp: opens game/core/Beside.h after the preprocessor, which is not for engine/")

# expect_faults(OUT COUNT LINES...): OUT says each of LINES and "COUNT fault(s)", and nothing of
# what is allowed (Good.*, the recipe lines that name what exists)
function(expect_faults out count)
  foreach(expected ${ARGN} "check-house: ${count} fault(s)")
    string(FIND "${out}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "check-house did not say \"${expected}\":\n${out}")
    endif()
  endforeach()
  foreach(allowed "Good." "Recipe.h:5:" "Recipe.h:8:")
    string(FIND "${out}" "${allowed}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "check-house faulted what the house allows (${allowed}):\n${out}")
    endif()
  endforeach()
endfunction()

execute_process(COMMAND "${SOURCE}/scripts/check-house" "${tree}" "${build}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "check-house passed a tree full of faults:\n${out}")
endif()
list(LENGTH text_faults text_count)
list(LENGTH resolved_faults resolved_count)
math(EXPR count "${text_count} + ${resolved_count}")
expect_faults("${out}" ${count} ${text_faults} ${resolved_faults})

file(REMOVE_RECURSE "${build}")
execute_process(COMMAND "${SOURCE}/scripts/check-house" "${tree}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "check-house passed a tree full of faults, without a build:\n${out}")
endif()
expect_faults("${out}" ${text_count} ${text_faults} "includes after the preprocessor not checked")
