# The Debian package, made by CPack (scripts/package). Its dependencies are
# computed from the installed binaries by dpkg-shlibdeps (Debian: dpkg-dev).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "${TEVIX_PROGRAM_NAME}")
set(CPACK_PACKAGE_VENDOR "The Tevix 3D developers")
set(CPACK_PACKAGE_CONTACT "The Tevix 3D developers <developers@${TEVIX_ORGANIZATION_DOMAIN}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${TEVIX_SUMMARY}")
set(CPACK_PACKAGE_DESCRIPTION
  "A two-layer, Life-like cellular automaton on the surface of a cube (96 cells,\n\
each with a green and a red layer), shown turning in 3D, and tevix3d-cli, a\n\
runner of the same automaton for scripts.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TEVIX_HOMEPAGE}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its X11 platform plugin at run time, so dpkg-shlibdeps cannot see
# it; Mesa's drivers draw the cube where no other OpenGL driver is present.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
if(TEVIX_BUILD_PYTHON)
  # The module is built for one Python's ABI and imports NumPy.
  math(EXPR python_next_minor "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, \
python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}), \
python3 (<< ${Python3_VERSION_MAJOR}.${python_next_minor}), python3-numpy")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)

if(BUILD_TESTING AND TEVIX_BUILD_GUI)
  # Builds the package into a scratch folder, unpacks it with dpkg -x and
  # checks where its files land.
  add_test(NAME package.files_in_place
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DWORK_DIR=${PROJECT_BINARY_DIR}/package_check
            -DVERSION=${PROJECT_VERSION} -DAPP_ID=${TEVIX_APP_ID}
            "-DPYTHON_MODULE=$<$<BOOL:${TEVIX_BUILD_PYTHON}>:${TEVIX_PYTHON_INSTALL_DIR}/$<TARGET_FILE_NAME:tevix3d_python>>"
            -DPYTHON=${Python3_EXECUTABLE} "-DPYTHON_PRELOAD=${TEVIX_PYTHON_PRELOAD}"
            -P ${PROJECT_SOURCE_DIR}/data/tests/package_check.cmake)
  set_tests_properties(package.files_in_place PROPERTIES LABELS "package" RUN_SERIAL ON)
endif()

# scripts/package from a fresh copy of the tree: a full optimised build, so
# only on request.
option(TEVIX_TEST_PACKAGE_FROM_SCRATCH "Test scripts/package in a fresh copy of the tree (slow)" OFF)
if(BUILD_TESTING AND TEVIX_TEST_PACKAGE_FROM_SCRATCH)
  add_test(NAME package.from_a_fresh_copy COMMAND ${PROJECT_SOURCE_DIR}/data/tests/package_from_scratch.sh)
  set_tests_properties(package.from_a_fresh_copy PROPERTIES LABELS "package" TIMEOUT 3600 RUN_SERIAL ON)
endif()
