# cmake -DROOT=<source tree> -DLAYERS=<folder,folder,...> -P CheckGameLayers.cmake
# The game's folders form a chain, lowest first (LAYERS). Fails, naming each file and line, when a
# file under ROOT/game/<folder> includes "game/<other>/..." of a folder later in the chain, or when
# a folder under ROOT/game is not in the chain at all.
cmake_minimum_required(VERSION 3.25)
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
string(REPLACE "," ";" layers "${LAYERS}")
set(problems "")

file(GLOB entries RELATIVE "${ROOT}/game" "${ROOT}/game/*")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${ROOT}/game/${entry}" AND NOT entry IN_LIST layers)
    string(APPEND problems "\n  game/${entry} is not in the chain of game layers")
  endif()
endforeach()

foreach(layer IN LISTS layers)
  list(FIND layers "${layer}" own)
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/game/${layer}/*.h" "${ROOT}/game/${layer}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${ROOT}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/[^/\"]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"game/([^/\"]+)/.*$" "\\1" included "${line}")
      list(FIND layers "${included}" other)
      if(other GREATER own OR other EQUAL -1)
        string(APPEND problems "\n  ${file} includes game/${included}/, which is not below game/${layer}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  string(REPLACE ";" " " chain "${layers}")
  message(FATAL_ERROR "The game layers are out of order (the chain, lowest first: ${chain}):${problems}")
endif()
