#pragma once
// A panel's background image as the cube painter keeps it: the picture as
// loaded and turned a quarter turn clockwise (for faces 2 and 4), and which
// load of the file it is, so pictures drawn from it can be kept while the
// same load lasts.

#include <QImage>

#include <cstdint>

namespace tevix {

struct TPanelBackground {
  QImage Plain;
  QImage Turned;
  std::uint64_t Load = 0;  // which load of the file this pair is; 0 for none
};

}  // namespace tevix
