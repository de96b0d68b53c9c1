# Run by CTest (see TestSuites.cmake): writes the CTest file of a test program,
# one test a GoogleTest suite. Suites are the lines of --gtest_list_tests that
# do not start with a space ("Suite." or "Instance/Suite.").
function(tevix_list_test_suites program suites_file prefix properties)
  get_filename_component(directory "${suites_file}" DIRECTORY)
  execute_process(COMMAND "${program}" --gtest_list_tests
    WORKING_DIRECTORY "${directory}" TIMEOUT 300
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${program} --gtest_list_tests failed (${result}):\n${listing}${errors}")
  endif()

  set(quoted_properties "")
  foreach(property IN LISTS properties)
    string(APPEND quoted_properties " [==[${property}]==]")
  endforeach()
  string(REGEX MATCHALL "\n[A-Za-z_][A-Za-z0-9_/]*\\." suites "\n${listing}")
  set(content "")
  foreach(suite IN LISTS suites)
    string(REGEX REPLACE "^\n(.*)\\.$" "\\1" suite "${suite}")
    set(name "${prefix}${suite}")
    string(APPEND content
      "add_test([==[${name}]==] [==[${program}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${directory}]==]${quoted_properties})\n")
  endforeach()
  if(content STREQUAL "")
    message(FATAL_ERROR "${program} lists no test")
  endif()
  file(WRITE "${suites_file}" "${content}")
endfunction()
