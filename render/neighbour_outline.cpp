#include "neighbour_outline.h"

#include <QColor>
#include <QPen>

#include "cell_picture.h"
#include "palette.h"

namespace tevix {

namespace {

// Drawn inside the cell's square so that neighbouring outlines stay apart.
QRectF Inside(const QRect& aRect, qreal aPenWidth) {
  const qreal inset = aPenWidth / 2 + 1;
  return QRectF(aRect).adjusted(inset, inset, -inset, -inset);
}

}  // namespace

std::vector<const TCubeCell*> Neighbourhood(const TCubeCell& aCell) {
  std::vector<const TCubeCell*> cells{&aCell};
  for (int i = 0; i < aCell.NeighbourCount(); ++i) cells.push_back(aCell.Neighbour(i));
  return cells;
}

std::vector<TFaceOutline> NeighbourFaceOutlines(const TCubeCell& aCell, int aFaceSide) {
  const int p = aFaceSide / 2;
  const int s = p / 2;
  std::vector<TFaceOutline> outlines;
  for (const TCubeCell* cell : Neighbourhood(aCell))
    outlines.push_back(
        {cell->Face(), QRect(QuarterOrigin(cell->Panel(), p) + QuarterOrigin(cell->Cell(), s), QSize(s, s)),
         cell == &aCell});
  return outlines;
}

QPen OutlinePen(bool aCentre) {
  QPen pen(QColor::fromRgba(OutlineColour), aCentre ? 3.0 : 2.0);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

void PaintNeighbourOutlines(QPainter& aPainter, const TNetGeometry& aGeometry, const TCubeCell& aCell) {
  if (aGeometry.FaceSide <= 0) return;
  aPainter.save();
  aPainter.setBrush(Qt::NoBrush);
  for (const TCubeCell* cell : Neighbourhood(aCell)) {
    const QPen pen = OutlinePen(cell == &aCell);
    aPainter.setPen(pen);
    aPainter.drawRect(Inside(aGeometry.CellRect(cell->Face(), cell->Panel(), cell->Cell()), pen.widthF()));
  }
  aPainter.restore();
}

}  // namespace tevix
