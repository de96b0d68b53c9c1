#include "neighbour_outline.h"

#include <QColor>
#include <QPen>

#include "cell_picture.h"
#include "palette.h"

namespace tevix {

namespace {

// Drawn inside the cell's square so that neighbouring outlines stay apart;
// the cell itself wider than its neighbours.
void DrawOutline(QPainter& aPainter, const QRect& aCell, bool aCentre) {
  QPen pen(QColor::fromRgba(OutlineColour), aCentre ? 3.0 : 2.0);
  pen.setJoinStyle(Qt::MiterJoin);
  aPainter.setPen(pen);
  const qreal inset = pen.widthF() / 2 + 1;
  aPainter.drawRect(QRectF(aCell).adjusted(inset, inset, -inset, -inset));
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

void PaintFaceOutlines(QPainter& aPainter, int aFace, const std::vector<TFaceOutline>& anOutlines) {
  aPainter.save();
  aPainter.setBrush(Qt::NoBrush);
  for (const TFaceOutline& outline : anOutlines)
    if (outline.Face == aFace) DrawOutline(aPainter, outline.Rect, outline.Centre);
  aPainter.restore();
}

void PaintNeighbourOutlines(QPainter& aPainter, const TNetGeometry& aGeometry, const TCubeCell& aCell) {
  if (aGeometry.FaceSide <= 0) return;
  aPainter.save();
  aPainter.setBrush(Qt::NoBrush);
  for (const TCubeCell* cell : Neighbourhood(aCell))
    DrawOutline(aPainter, aGeometry.CellRect(cell->Face(), cell->Panel(), cell->Cell()), cell == &aCell);
  aPainter.restore();
}

}  // namespace tevix
