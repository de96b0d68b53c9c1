# Builds the Debian package into WORK_DIR, unpacks it with dpkg -x and checks
# its control fields, where its files land and that the packaged programs run.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

execute_process(COMMAND cpack -G DEB -B ${WORK_DIR} WORKING_DIRECTORY ${BUILD_DIR}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${output}")
endif()
file(GLOB debs ${WORK_DIR}/tevix3d_*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${WORK_DIR}, found: ${debs}")
endif()

function(control_field name out)
  execute_process(COMMAND dpkg-deb --field ${debs} ${name} OUTPUT_VARIABLE value
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
control_field(Version version)
if(NOT version STREQUAL VERSION)
  message(FATAL_ERROR "package version \"${version}\", expected \"${VERSION}\"")
endif()
control_field(Depends depends)
set(needed_packages libqt6widgets6 libqt6openglwidgets6 libstdc\\+\\+6 qt6-qpa-plugins)
if(PYTHON_MODULE)
  list(APPEND needed_packages python3 python3-numpy)
endif()
foreach(needed IN LISTS needed_packages)
  if(NOT depends MATCHES "(^|, )${needed}( |,|$)")
    message(FATAL_ERROR "Depends lacks ${needed}: ${depends}")
  endif()
endforeach()

set(root ${WORK_DIR}/root)
execute_process(COMMAND dpkg -x ${debs} ${root} COMMAND_ERROR_IS_FATAL ANY)

set(expected
  usr/bin/tevix3d
  usr/bin/tevix3d-cli
  usr/share/applications/${APP_ID}.desktop
  usr/share/metainfo/${APP_ID}.metainfo.xml
  usr/share/mime/packages/${APP_ID}.xml
  usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg
  usr/share/man/man1/tevix3d.1.gz
  usr/share/man/man1/tevix3d-cli.1.gz
  usr/share/doc/tevix3d/README.md
  usr/share/doc/tevix3d/LICENSE
  usr/share/doc/tevix3d/copyright)
if(PYTHON_MODULE)
  list(APPEND expected usr/${PYTHON_MODULE})
endif()
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected usr/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(path IN LISTS expected)
  if(NOT EXISTS ${root}/${path} OR IS_DIRECTORY ${root}/${path})
    message(FATAL_ERROR "the package has no file ${path}")
  endif()
endforeach()

# Nothing else: every file of the package is one of those above.
file(GLOB_RECURSE packaged RELATIVE ${root} ${root}/*)
list(REMOVE_ITEM packaged ${expected})
if(packaged)
  message(FATAL_ERROR "files the package should not hold: ${packaged}")
endif()

foreach(program tevix3d tevix3d-cli)
  execute_process(COMMAND ${root}/usr/bin/${program} --version OUTPUT_VARIABLE said RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT said STREQUAL "tevix3d ${VERSION}\n")
    message(FATAL_ERROR "packaged ${program} --version gave ${result}: \"${said}\"")
  endif()
endforeach()

# Debian's python3 imports the packaged module from where it lies (a module
# built with the sanitizers with their runtimes preloaded, as its tests run).
if(PYTHON_MODULE)
  get_filename_component(module_dir ${root}/usr/${PYTHON_MODULE} DIRECTORY)
  set(preload "")
  if(PYTHON_PRELOAD)
    set(preload "LD_PRELOAD=${PYTHON_PRELOAD}" "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${preload} PYTHONPATH=${module_dir} ${PYTHON} -c
                          "import tevix3d; print(tevix3d.Cube.life(8).size)"
                  OUTPUT_VARIABLE said RESULT_VARIABLE result ERROR_VARIABLE said)
  if(NOT result EQUAL 0 OR NOT said STREQUAL "8\n")
    message(FATAL_ERROR "the packaged module does not import: ${said}")
  endif()
endif()
