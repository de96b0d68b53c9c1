# ccache, where it is installed and no other launcher is given. Rebuilds of
# files already compiled, in this tree or another clone (paths are hashed
# relative to the source), come from the cache; a cold cache costs a few per
# cent. A file that uses a precompiled header is cached only if ccache may
# ignore the macros and time stamps that the header was made with, which
# change no byte of what is compiled here.
find_program(TEVIX_CCACHE ccache)
if(TEVIX_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER
    ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
    CCACHE_NOHASHDIR=1 ${TEVIX_CCACHE})
endif()
