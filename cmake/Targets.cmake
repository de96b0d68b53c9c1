# How the project's libraries and tests are declared. Every header is
# included by its path from the project's root ("engine/grid/grid_step.h"),
# so an include names the layer and the room it comes from; tests/layers.cmake
# checks that no room includes one above it. The asan preset compiles each
# target's files in batches (CMAKE_UNITY_BUILD), so the names in the anonymous
# namespaces of one target's files must differ.

# tevix_add_library(<name> [QT] <sources>...): one room's library. QT runs
# Qt's moc over it (widgets, objects with signals).
function(tevix_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "QT" "" "")
  add_library(${name} STATIC ${arg_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE tevix_warnings)
  if(NOT arg_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  endif()
endfunction()

# tevix_add_tests(<test program> <sources>...): a room's tests, kept beside
# it and compiled into its layer's test program.
function(tevix_add_tests target)
  if(BUILD_TESTING)
    target_sources(${target} PRIVATE ${ARGN})
  endif()
endfunction()
