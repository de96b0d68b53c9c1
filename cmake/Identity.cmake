# The program's identity in one place: its name, the version (from project()),
# the reverse-domain id that names the desktop entry, the AppStream file and
# the icon, and the release date the AppStream file announces. Everything that
# shows or installs them takes them from here.
set(TEVIX_PROGRAM_NAME "tevix3d")
set(TEVIX_DISPLAY_NAME "Tevix 3D")
set(TEVIX_ORGANIZATION_DOMAIN "tevix3d.org")
set(TEVIX_APP_ID "org.tevix3d.tevix3d")
set(TEVIX_RELEASE_DATE "2026-12-16")
set(TEVIX_SUMMARY "Two-layer Life-like cellular automaton on the surface of a turning cube")
set(TEVIX_HOMEPAGE "https://tevix3d.org/")

# A header with the version for every layer, the runner included: standard
# library only, so the engine-level executables can use it without Qt.
configure_file(${CMAKE_CURRENT_LIST_DIR}/identity_config.h.in
               ${PROJECT_BINARY_DIR}/generated/identity_config.h @ONLY)
add_library(tevix_identity_config INTERFACE)
target_include_directories(tevix_identity_config INTERFACE ${PROJECT_BINARY_DIR}/generated)
