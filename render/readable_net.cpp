#include "readable_net.h"

#include <QPainter>

#include <algorithm>
#include <cstddef>

#include "cell_picture.h"

namespace tevix {

TNetGeometry TNetGeometry::Centred(QSize aSize) {
  const int a = std::min(aSize.width() / 4, aSize.height() / 3) / 4 * 4;
  if (a <= 0) return {};
  return {QPoint((aSize.width() - 4 * a) / 2, (aSize.height() - 3 * a) / 2), a};
}

QRect TNetGeometry::CellRect(int aFace, int aPanel, int aCell) const {
  const int p = FaceSide / 2;
  const int s = p / 2;
  const TNetPosition at = NetPositions[static_cast<std::size_t>(aFace)];
  return {Origin + QPoint(at.Column * FaceSide, at.Row * FaceSide) + QuarterOrigin(aPanel, p) + QuarterOrigin(aCell, s),
          QSize(s, s)};
}

TCubeCell* TNetGeometry::CellAt(const TCubeLife& aCube, QPoint aPoint) const {
  if (FaceSide <= 0) return nullptr;
  return aCube.MouseToCell(aPoint.x() - Origin.x(), aPoint.y() - Origin.y(), PictureBounds());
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
