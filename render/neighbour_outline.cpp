#include "render/neighbour_outline.h"

#include <QColor>
#include <QPen>

#include "render/palette.h"

namespace tevix {

namespace {

// Drawn inside the cell's square so that neighbouring outlines stay apart;
// the cell itself wider than its neighbours. A square too small to hold its
// outline (cells of a few pixels, or under one) is outlined round it.
void DrawOutline(QPainter& aPainter, const QRect& aCell, bool aCentre) {
  QPen pen(QColor::fromRgba(OutlineColour), aCentre ? 3.0 : 2.0);
  pen.setJoinStyle(Qt::MiterJoin);
  aPainter.setPen(pen);
  const qreal inset = pen.widthF() / 2 + 1;
  const QRectF inside = QRectF(aCell).adjusted(inset, inset, -inset, -inset);
  if (inside.width() >= 2 && inside.height() >= 2)
    aPainter.drawRect(inside);
  else
    aPainter.drawRect(QRectF(aCell).adjusted(-inset, -inset, inset, inset));
}

}  // namespace

std::vector<TCellAddress> Neighbourhood(int aSize, const TCellAddress& aCell) {
  const TNeighbours neighbours = NeighboursOf(aSize, aCell);
  std::vector<TCellAddress> cells{aCell};
  cells.insert(cells.end(), neighbours.Cells.begin(), neighbours.Cells.begin() + neighbours.Count);
  return cells;
}

std::vector<TFaceOutline> NeighbourFaceOutlines(int aSize, const TCellAddress& aCell, int aFaceSide) {
  std::vector<TFaceOutline> outlines;
  for (const TCellAddress& cell : Neighbourhood(aSize, aCell)) {
    const TPixelRect r = CellPixels(aSize, aFaceSide, cell.Row, cell.Column);
    outlines.push_back({cell.Face, QRect(r.Left, r.Top, r.Width, r.Height), cell == aCell});
  }
  return outlines;
}

void PaintFaceOutlines(QPainter& aPainter, int aFace, const std::vector<TFaceOutline>& anOutlines) {
  aPainter.save();
  aPainter.setBrush(Qt::NoBrush);
  for (const TFaceOutline& outline : anOutlines)
    if (outline.Face == aFace) DrawOutline(aPainter, outline.Rect, outline.Centre);
  aPainter.restore();
}

void PaintNeighbourOutlines(QPainter& aPainter, const TNetGeometry& aGeometry, const TCellAddress& aCell) {
  if (aGeometry.FaceSide <= 0) return;
  aPainter.save();
  aPainter.setBrush(Qt::NoBrush);
  for (const TCellAddress& cell : Neighbourhood(aGeometry.CubeSize, aCell))
    DrawOutline(aPainter, aGeometry.CellRect(cell), cell == aCell);
  aPainter.restore();
}

}  // namespace tevix
