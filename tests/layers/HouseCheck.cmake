# Runs scripts/check-house on a small tree made from tests/layers/house (files named *.in, so the
# real check does not read them) and checks it names each fault, and only the faults.
set(tree "${WORK}/tree")
file(REMOVE_RECURSE "${tree}")
file(GLOB_RECURSE inputs RELATIVE "${FIXTURE}" "${FIXTURE}/*.in")
foreach(input ${inputs})
  string(REGEX REPLACE "\\.in$" "" name "${input}")
  configure_file("${FIXTURE}/${input}" "${tree}/${name}" COPYONLY)
endforeach()
configure_file("${SOURCE}/.clang-format" "${tree}/.clang-format" COPYONLY)
execute_process(COMMAND "${SOURCE}/scripts/check-house" "${tree}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "check-house passed a tree full of faults:\n${out}")
endif()
foreach(expected
    "game/core/Bad.h:2: <SDL.h> is not for game/"
    "game/core/Bad.h:3: \"app/Launch.h\" is not for game/"
    "game/core/Bad.h:4: \"engine/src/nav/AgentGrid.h\" is not for game/"
    "game/core/Bad.h:5: JSON goes through Engine::Json"
    "engine/src/base/Climb.h:2: the engine includes no path with"
    "engine/src/base/Words.h:2: \"Zombie\" is a game word"
    "engine/src/base/Words.h:2: \"level config\" is a game word"
    "app/Ugly.cpp: differs from .clang-format"
    "check-house: 8 fault(s)")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "check-house did not say \"${expected}\":\n${out}")
  endif()
endforeach()
string(FIND "${out}" "Good.h" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "check-house faulted what the house allows:\n${out}")
endif()
