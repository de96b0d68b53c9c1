#include "render/area_marks.h"

#include <QColor>
#include <QPen>

#include <functional>

namespace tevix {

namespace {

QColor Faded(QRgb aColour, double anAlpha) {
  QColor colour = QColor::fromRgba(aColour);
  colour.setAlphaF(static_cast<float>(anAlpha));
  return colour;
}

// Both kinds of marks, whatever places the cells: aCellRect gives a cell's
// square on the picture.
void PaintMarks(QPainter& aPainter, int aSize, int aFace, const TAreaMarks& aMarks,
                const std::function<QRect(const TCellAddress&)>& aCellRect) {
  // The squares of an area's corner cells span it.
  const auto areaRect = [&](const TFaceArea& anArea) {
    return aCellRect({anArea.Face, anArea.Row, anArea.Column})
        .united(aCellRect({anArea.Face, anArea.Row + anArea.Height - 1, anArea.Column + anArea.Width - 1}));
  };
  const auto frame = [&](const QRect& aRect, QRgb aColour) {
    QPen pen(QColor::fromRgba(aColour), 2.0);
    pen.setJoinStyle(Qt::MiterJoin);
    aPainter.setPen(pen);
    aPainter.setBrush(Qt::NoBrush);
    aPainter.drawRect(QRectF(aRect).adjusted(1, 1, -1, -1));
  };
  aPainter.save();
  if (aMarks.Selection && aMarks.Selection->Face == aFace) {
    if (const TFaceArea area = ClippedArea(*aMarks.Selection, aSize); !area.Empty()) {
      const QRect rect = areaRect(area);
      aPainter.fillRect(rect, Faded(SelectionColour, SelectionTint));
      frame(rect, SelectionColour);
    }
  }
  if (aMarks.Preview && aMarks.Preview->TopLeft.Face == aFace) {
    const TPastePreview& preview = *aMarks.Preview;
    if (const TFaceArea box = ClippedArea(preview.Box(), aSize); !box.Empty()) {
      const QColor live = Faded(PreviewColour, PreviewTint);
      const QImage cells = preview.Cells.convertToFormat(QImage::Format_Grayscale8);
      for (int row = box.Row; row < box.Row + box.Height; ++row) {
        const uchar* line = cells.constScanLine(row - preview.TopLeft.Row);
        for (int column = box.Column; column < box.Column + box.Width; ++column)
          if (line[column - preview.TopLeft.Column] > 127) aPainter.fillRect(aCellRect({aFace, row, column}), live);
      }
      frame(areaRect(box), PreviewColour);
    }
  }
  aPainter.restore();
}

}  // namespace

void PaintFaceMarks(QPainter& aPainter, int aSize, int aFaceSide, int aFace, const TAreaMarks& aMarks) {
  PaintMarks(aPainter, aSize, aFace, aMarks, [aSize, aFaceSide](const TCellAddress& aCell) {
    const TPixelRect r = CellPixels(aSize, aFaceSide, aCell.Row, aCell.Column);
    return QRect(r.Left, r.Top, r.Width, r.Height);
  });
}

void PaintNetMarks(QPainter& aPainter, const TNetGeometry& aGeometry, const TAreaMarks& aMarks) {
  if (aGeometry.FaceSide <= 0) return;
  for (int face = 0; face < FaceCountOfCube; ++face)
    if (aMarks.On(face))
      PaintMarks(aPainter, aGeometry.CubeSize, face, aMarks,
                 [&aGeometry](const TCellAddress& aCell) { return aGeometry.CellRect(aCell); });
}

}  // namespace tevix
