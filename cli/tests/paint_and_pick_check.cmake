# tevix3d-cli paint and pick, end to end: exit codes, the size of the PNG
# written, the error text for an undecodable background, and picked cells.
# Run as: cmake -DCLI=<tevix3d-cli> -DWORK_DIR=<folder> -P paint_and_pick_check.cmake

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(fail message)
  message(SEND_ERROR "${message}")
endfunction()

# Runs the CLI with the arguments after EXPECT <code>; leaves its outputs in
# out and err in the caller's scope.
function(run_cli)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "EXPECT" "ARGS")
  execute_process(COMMAND "${CLI}" ${arg_ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL arg_EXPECT)
    fail("tevix3d-cli ${arg_ARGS}: exit ${code}, expected ${arg_EXPECT}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# Width and height from a PNG file's header.
function(expect_png file width height)
  if(NOT EXISTS "${file}")
    fail("no PNG written at ${file}")
    return()
  endif()
  file(READ "${file}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 8 w)
  string(SUBSTRING "${header}" 40 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT w EQUAL width OR NOT h EQUAL height)
    fail("${file}: signature ${signature}, ${w} x ${h}; expected a PNG of ${width} x ${height}")
  endif()
endfunction()

# Painting.
run_cli(EXPECT 0 ARGS paint --face 2 --size 300 --numbers --generations 1 --png "${WORK_DIR}/face.png")
expect_png("${WORK_DIR}/face.png" 300 300)
run_cli(EXPECT 0 ARGS paint --net 1000x600 --png "${WORK_DIR}/net.png")
expect_png("${WORK_DIR}/net.png" 1000 600)
run_cli(EXPECT 0 ARGS paint --net-cell-size 9 --colour-blind --png "${WORK_DIR}/readable.png")
expect_png("${WORK_DIR}/readable.png" 144 108)
run_cli(EXPECT 0 ARGS paint --face 4 --background "${WORK_DIR}/face.png" --png "${WORK_DIR}/back.png")
expect_png("${WORK_DIR}/back.png" 512 512)

file(WRITE "${WORK_DIR}/broken.bmp" "not a picture")
run_cli(EXPECT 1 ARGS paint --face 0 --background "${WORK_DIR}/broken.bmp" --png "${WORK_DIR}/broken.png")
string(FIND "${err}" "Loading bitmap failed (${WORK_DIR}/broken.bmp)." at)
if(at EQUAL -1)
  fail("undecodable background: no error text in \"${err}\"")
endif()
run_cli(EXPECT 1 ARGS paint --face 0 --background "${WORK_DIR}/missing.bmp" --png "${WORK_DIR}/missing.png")

foreach(bad IN ITEMS "--face 0" "--face 6 --png x.png" "--face 0 --net 8x6 --png x.png" "--net 800 --png x.png"
                     "--face 0 --size 0 --png x.png")
  separate_arguments(argv UNIX_COMMAND "${bad}")
  run_cli(EXPECT 2 ARGS paint ${argv})
endforeach()

# Picking: arguments, then the expected line.
set(picks
  "--face 0 --x 0 --y 0"                "0,0,0"
  "--face 1 --x 127 --y 0"              "1,0,0"
  "--face 1 --x 128 --y 0"              "1,0,1"
  "--face 0 --x 255 --y 255"            "0,0,3"
  "--face 5 --x 256 --y 256"            "5,3,0"
  "--face 0 --x 511 --y 511"            "0,3,3"
  "--face 0 --x 512 --y 100"            "none"
  "--face 0 --x -1 --y 10"              "none"
  "--face 3 --size 513 --x 512 --y 0"   "none"
  "--face 3 --size 256 --x 200 --y 10"  "3,1,1"
  "--net 800x600 --x 50 --y 50"         "none"
  "--net 800x600 --x 250 --y 50"        "0,0,3"
  "--net 800x600 --x 700 --y 300"       "4,3,0"
  "--net 800x600 --x 799 --y 599"       "none"
  "--net 1000x600 --x 700 --y 300"      "4,3,0"
  "--net 1000x600 --x 900 --y 300"      "none"
  "--net-cell-size 50 --x 700 --y 300"  "4,3,0")
list(LENGTH picks count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET picks ${i} args)
  list(GET picks ${j} expected)
  separate_arguments(argv UNIX_COMMAND "${args}")
  run_cli(EXPECT 0 ARGS pick ${argv})
  if(NOT out STREQUAL "${expected}\n")
    fail("pick ${args}: got \"${out}\", expected \"${expected}\"")
  endif()
endforeach()
run_cli(EXPECT 2 ARGS pick --face 0 --x 1)
