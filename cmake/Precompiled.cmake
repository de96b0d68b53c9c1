# Precompiled headers. The Qt and GoogleTest headers are most of what a file
# of the window or of a test compiles (4.4 s of the 6.9 s of a window test);
# precompiled, they are parsed once per library in place of once per file.
# The rooms of a layer share one: the first room compiles it and the others
# reuse it, which GCC allows between targets of the same flags (a header it
# cannot use it skips, with a warning, and parses the headers as usual). Only
# system headers go in, so editing the project's own headers rebuilds none.
# Off by default with other compilers: clang refuses a header precompiled
# with other macros, and the rooms of a layer differ in Qt's.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(default_pch ON)
else()
  set(default_pch OFF)
endif()
option(TEVIX_PRECOMPILED_HEADERS "Precompile the system headers that each layer includes most" ${default_pch})

# The sets, each the one below it and what its layer adds.
set(TEVIX_PCH_STD
  <algorithm> <array> <cstdint> <functional> <memory> <optional> <stdexcept> <string> <string_view> <vector>)
set(TEVIX_PCH_QT_CORE ${TEVIX_PCH_STD} <QDir> <QFile> <QFileInfo> <QString>)
set(TEVIX_PCH_QT_GUI ${TEVIX_PCH_QT_CORE} <QColor> <QImage> <QPainter>)
set(TEVIX_PCH_QT_WIDGETS ${TEVIX_PCH_QT_GUI}
  <QAction> <QApplication> <QCheckBox> <QDoubleSpinBox> <QFileDialog> <QLabel> <QLineEdit> <QPushButton> <QTimer>
  <QWidget>)

# tevix_precompile(<target> <header set>|FROM <target>): the headers of one
# of the sets above (TEVIX_PCH_...), or those another target compiled.
function(tevix_precompile target)
  if(NOT TEVIX_PRECOMPILED_HEADERS)
    return()
  endif()
  if(ARGV1 STREQUAL "FROM")
    target_precompile_headers(${target} REUSE_FROM ${ARGV2})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()
