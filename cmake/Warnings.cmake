# Warnings for the project's own targets; third-party code never links this.
add_library(tevix_warnings INTERFACE)
target_compile_options(tevix_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
  -Woverloaded-virtual)
