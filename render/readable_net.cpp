#include "render/readable_net.h"

#include <QPainter>

#include <algorithm>
#include <cstddef>

#include "render/cell_picture.h"

namespace tevix {

TNetGeometry TNetGeometry::Centred(QSize aSize, int aCubeSize) {
  const int most = std::min(aSize.width() / 4, aSize.height() / 3);
  const int a = most >= aCubeSize ? most / aCubeSize * aCubeSize : most / 2 * 2;
  if (a < MinCubeSize) return {};
  return {QPoint((aSize.width() - 4 * a) / 2, (aSize.height() - 3 * a) / 2), a, aCubeSize};
}

QRect TNetGeometry::CellRect(const TCellAddress& aCell) const {
  const TNetPosition at = NetPositions[static_cast<std::size_t>(aCell.Face)];
  const TPixelRect r = CellPixels(CubeSize, FaceSide, aCell.Row, aCell.Column);
  return {Origin + QPoint(at.Column * FaceSide + r.Left, at.Row * FaceSide + r.Top), QSize(r.Width, r.Height)};
}

std::optional<TCellAddress> TNetGeometry::CellAt(QPoint aPoint) const {
  if (FaceSide <= 0) return std::nullopt;
  const int x = aPoint.x() - Origin.x();
  const int y = aPoint.y() - Origin.y();
  if (x < 0 || y < 0 || x >= NetColumns * FaceSide || y >= NetRows * FaceSide) return std::nullopt;
  const int column = x / FaceSide;
  const int row = y / FaceSide;
  for (int face = 0; face < FaceCountOfCube; ++face) {
    const TNetPosition at = NetPositions[static_cast<std::size_t>(face)];
    if (at.Column != column || at.Row != row) continue;
    const auto cell = CellAtPixel(CubeSize, FaceSide, x - column * FaceSide, y - row * FaceSide);
    if (!cell) return std::nullopt;
    return TCellAddress{face, cell->Row, cell->Column};
  }
  return std::nullopt;
}

QImage TReadableNet::Picture(int aFaceSide) {
  if (aFaceSide < 1) return {};
  QImage net(4 * aFaceSide, 3 * aFaceSide, QImage::Format_ARGB32_Premultiplied);
  net.fill(Qt::transparent);
  if (aFaceSide >= ReadableFaceSide) {
    FPainter.PaintOn(&net, TRect{0, 0, net.width(), net.height()});
    return net;
  }
  QPainter painter(&net);
  for (int k = 0; k < FaceCountOfCube; ++k) {
    QImage& face = FFaces[static_cast<std::size_t>(k)];
    if (face.isNull()) face = MakeScratch(ReadableFaceSide);
    FPainter.PaintFaceOn(k, face, TRect{0, 0, ReadableFaceSide, ReadableFaceSide});
    const TNetPosition at = NetPositions[static_cast<std::size_t>(k)];
    painter.drawImage(QPoint(at.Column * aFaceSide, at.Row * aFaceSide),
                      face.scaled(aFaceSide, aFaceSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  return net;
}

}  // namespace tevix
