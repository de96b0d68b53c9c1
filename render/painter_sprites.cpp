#include "render/painter_sprites.h"

namespace tevix {

// The bounding box of the pixels that are not fully transparent.
QRect VisibleBox(const QImage& anImage) {
  const int width = anImage.width();
  const int height = anImage.height();
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(anImage.constScanLine(y));
    for (int x = 0; x < width; ++x)
      if (line[x] != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = y;
      }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The bounding box of the pixels where two images of one size differ.
QRect DifferenceBox(const QImage& anImage, const QImage& anOther) {
  const int width = anImage.width();
  const int height = anImage.height();
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(anImage.constScanLine(y));
    const auto* other = reinterpret_cast<const QRgb*>(anOther.constScanLine(y));
    for (int x = 0; x < width; ++x)
      if (line[x] != other[x]) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = y;
      }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The visible part of a picture painted on a transparent image, whose
// top-left sits at anOrigin.
TSprite Cropped(const QImage& anImage, QPoint anOrigin) {
  const QRect box = VisibleBox(anImage);
  if (box.isEmpty()) return {};
  const QRect placed = box.translated(anOrigin);
  return {anImage.copy(box), placed.topLeft(), placed};
}

bool IsOpaque(const QImage& anImage) {
  const int width = anImage.width();
  const int height = anImage.height();
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(anImage.constScanLine(y));
    for (int x = 0; x < width; ++x)
      if (qAlpha(line[x]) != 255) return false;
  }
  return true;
}

}  // namespace tevix
