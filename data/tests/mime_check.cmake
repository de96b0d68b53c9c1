# Builds a scratch MIME database from our type alone and checks that it maps
# "*.cubesettings" to the settings type (update-mime-database rejects a bad file).
find_program(UPDATE_MIME_DATABASE update-mime-database REQUIRED)  # Debian: shared-mime-info
file(REMOVE_RECURSE ${WORK_DIR})
set(mime_dir ${WORK_DIR}/mime)
file(MAKE_DIRECTORY ${mime_dir}/packages)
file(COPY ${MIME_FILE} DESTINATION ${mime_dir}/packages)
# With the scratch folder on the search path, anything on stderr is a complaint about our file.
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_DIRS=${WORK_DIR} XDG_DATA_HOME=${WORK_DIR}
                        ${UPDATE_MIME_DATABASE} ${mime_dir}
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "update-mime-database failed (${result}): ${errors}")
endif()
file(READ ${mime_dir}/globs2 globs)
if(NOT globs MATCHES "application/x-tevix3d-cubesettings:\\*\\.cubesettings")
  message(FATAL_ERROR "no glob for *.cubesettings in:\n${globs}")
endif()
