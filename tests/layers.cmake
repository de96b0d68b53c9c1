# Checks that no room includes a room above it: the rooms from the floor up,
# each of its sources (tests and test helpers aside, which sit on top) may
# include only headers of its own room or of rooms below.
# Run: cmake -DSOURCE_DIR=<project root> -P tests/layers.cmake
set(rooms
  engine/support engine/rules engine/geometry engine/cube engine/lanes engine/grid engine/soups engine/cycles engine/surveys
  formats render python
  app/document app/views app/widgets app/commands app/workbench app/surveys app/window
  cli)

function(room_of path out)
  set(found -1)
  set(index 0)
  foreach(room IN LISTS rooms)
    string(LENGTH "${room}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${room}/")
      set(found ${index})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp ${SOURCE_DIR}/formats/*.h ${SOURCE_DIR}/formats/*.cpp
  ${SOURCE_DIR}/render/*.h ${SOURCE_DIR}/render/*.cpp ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp
  ${SOURCE_DIR}/cli/*.h ${SOURCE_DIR}/cli/*.cpp
  ${SOURCE_DIR}/python/*.h ${SOURCE_DIR}/python/*.cpp)
set(faults 0)
foreach(source IN LISTS sources)
  if(source MATCHES "/(tests|testing)/")
    continue()
  endif()
  room_of("${source}" own)
  if(own EQUAL -1)
    message(SEND_ERROR "${source} is in no room")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    room_of("${header}" other)
    if(other GREATER own)
      list(GET rooms ${own} own_name)
      list(GET rooms ${other} other_name)
      message(SEND_ERROR "${source} (${own_name}) includes ${header} (${other_name}, a room above it)")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} includes reach up")
endif()
