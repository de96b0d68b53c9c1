# Builds a scratch MIME database from our type alone and checks that it maps
# "*.cubesettings" to the settings type (update-mime-database rejects a bad file).
find_program(UPDATE_MIME_DATABASE update-mime-database REQUIRED)  # Debian: shared-mime-info
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/packages)
file(COPY ${MIME_FILE} DESTINATION ${WORK_DIR}/packages)
execute_process(COMMAND ${UPDATE_MIME_DATABASE} ${WORK_DIR} RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "update-mime-database failed (${result}): ${errors}")
endif()
file(READ ${WORK_DIR}/globs2 globs)
if(NOT globs MATCHES "application/x-tevix3d-cubesettings:\\*\\.cubesettings")
  message(FATAL_ERROR "no glob for *.cubesettings in:\n${globs}")
endif()
