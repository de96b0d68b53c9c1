# tevix_add_test_suites(<test program> [PREFIX <name prefix>] [PROPERTIES <test properties>...]):
# one CTest test for each GoogleTest suite of the program, which runs the
# suite's tests in one process ("<prefix><Suite>", --gtest_filter=<Suite>.*).
# One process per test would start the program, Qt and the sanitizers' run
# time some 450 times; one per suite does it some 130 times. The suites are
# listed when CTest starts, from the program as built (and again only when it
# is rebuilt), so building runs no test program. A failed suite's output names
# each of its tests and the failed ones; `ctest -V` shows every test's line.
function(tevix_add_test_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX" "PROPERTIES")
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites)
  set(include_file ${base}_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(program [==[$<TARGET_FILE:${target}>]==])
set(suites_file [==[${base}.cmake]==])
if(EXISTS \"\${program}\")
  if(NOT EXISTS \"\${suites_file}\" OR NOT \"\${suites_file}\" IS_NEWER_THAN \"\${program}\"
     OR NOT \"\${suites_file}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")
    include([==[${TEVIX_TEST_SUITES_SCRIPT}]==])
    tevix_list_test_suites(\"\${program}\" \"\${suites_file}\" [==[${arg_PREFIX}]==] [==[${arg_PROPERTIES}]==])
  endif()
  include(\"\${suites_file}\")
else()
  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

set(TEVIX_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestSuitesList.cmake)
