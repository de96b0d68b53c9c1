#include "render/grid_painter.h"

#include <QColor>
#include <QRect>
#include <QRectF>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/cell_picture.h"

namespace tevix {

namespace {


QRgb Mix(QRgb aFrom, QRgb aTo, double aWeight) {
  const auto mix = [&](int a, int b) { return static_cast<int>(a + (b - a) * aWeight + 0.5); };
  return qRgb(mix(qRed(aFrom), qRed(aTo)), mix(qGreen(aFrom), qGreen(aTo)), mix(qBlue(aFrom), qBlue(aTo)));
}

QImage MakeCellPicture(int aSide, int aState, TPalette aPalette) {
  const QRgb disc = DiscColoursOf(aPalette, aState).Disc;
  const int side = std::max(aSide, 1);
  QImage cell(side, side, QImage::Format_ARGB32_Premultiplied);
  if (aSide < DiscCellSide) {
    cell.fill(QColor::fromRgba(disc));
    if (aSide > LastCellSideWithoutLines) {
      const double weight =
          static_cast<double>(aSide - LastCellSideWithoutLines) / (DiscCellSide - LastCellSideWithoutLines);
      const QRgb line = Mix(disc, FrameColour, weight);
      for (int i = 0; i < side; ++i) {
        cell.setPixel(i, 0, line);
        cell.setPixel(0, i, line);
      }
    }
    return cell;
  }
  // The cell of size 4 with its disc scaled.
  const qreal scale = side / LookCellSide;
  const qreal diameter = std::max(LookDisc * scale, std::min(side / 2.0, SmallestDisc));
  const qreal corner = LookDiscCentre * scale - diameter / 2;
  PaintCellPicture(cell, TRect{1, 1, side, side}, true, aState, NoDigit, aPalette,
                   QRectF(corner, corner, diameter, diameter), std::max(1.0, LookRing * scale));
  return cell;
}

bool IsPaintable(const QImage& aCanvas) {
  const QImage::Format format = aCanvas.format();
  return !aCanvas.isNull() && (format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_ARGB32 ||
                               format == QImage::Format_RGB32);
}

// A stretch of canvas pixels along a row that shows one cell column.
struct TRun {
  int X;
  int Length;
  int Column;
  int Offset;  // of its first pixel in the cell's picture
};

}  // namespace

void TGridPainter::SetPalette(TPalette aPalette) {
  if (aPalette == FPalette) return;
  FPalette = aPalette;
  FSide = -1;
}

const std::array<QImage, 4>& TGridPainter::Cells(int aSide) {
  if (aSide != FSide) {
    for (int state = 0; state < 4; ++state)
      FCells[static_cast<std::size_t>(state)] = MakeCellPicture(aSide, state, FPalette);
    FSide = aSide;
  }
  return FCells;
}

const QImage& TGridPainter::CellPicture(int aSide, int aState) {
  return Cells(aSide)[static_cast<std::size_t>(aState & 3)];
}

void TGridPainter::PaintFace(const TCubeGrid& aGrid, int aFace, int aFaceSide, QImage& aCanvas, QPoint anAt) {
  if (aFace < 0 || aFace >= FaceCountOfCube || aFaceSide < 2 || !IsPaintable(aCanvas)) return;
  const QRect area = aCanvas.rect() & QRect(anAt, QSize(aFaceSide, aFaceSide));
  if (area.isEmpty()) return;
  const int size = aGrid.Size();
  const std::array<QImage, 4>& cells = Cells(CellSide(size, aFaceSide));

  std::vector<TRun> runs;
  for (int x = area.left(); x <= area.right();) {
    const int local = x - anAt.x();
    const auto column = CellAlong(size, aFaceSide, local);
    if (!column) {
      ++x;
      continue;
    }
    const TPixelSpan span = CellSpan(size, aFaceSide, *column);
    const int length = std::min(span.Start + span.Length, area.right() + 1 - anAt.x()) - local;
    runs.push_back({x, length, *column, local - span.Start});
    x += length;
  }

  // Cells of a pixel or less: one colour a run.
  const bool onePixel = cells[0].width() == 1;
  const auto green = aGrid.GreenWords();
  const auto red = aGrid.RedWords();
  uchar* const bits = aCanvas.bits();
  const auto stride = static_cast<std::size_t>(aCanvas.bytesPerLine());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const int local = y - anAt.y();
    const auto row = CellAlong(size, aFaceSide, local);
    if (!row) continue;
    const int offset = local - CellSpan(size, aFaceSide, *row).Start;
    std::array<const QRgb*, 4> pictures{};
    for (std::size_t state = 0; state < pictures.size(); ++state)
      pictures[state] = reinterpret_cast<const QRgb*>(cells[state].constScanLine(offset));
    const std::size_t start = aGrid.RowStart(aFace, *row);
    const std::uint64_t* greenRow = green.data() + start;
    const std::uint64_t* redRow = red.data() + start;
    auto* line = reinterpret_cast<QRgb*>(bits + static_cast<std::size_t>(y) * stride);
    const auto stateOf = [&](int aColumn) {
      const auto word = static_cast<std::size_t>(aColumn / 64);
      const int bit = aColumn % 64;
      return static_cast<std::size_t>(((greenRow[word] >> bit) & 1U) | (((redRow[word] >> bit) & 1U) << 1));
    };
    if (onePixel) {
      const std::array<QRgb, 4> colours{pictures[0][0], pictures[1][0], pictures[2][0], pictures[3][0]};
      for (const TRun& run : runs) line[run.X] = colours[stateOf(run.Column)];
      continue;
    }
    for (const TRun& run : runs) std::copy_n(pictures[stateOf(run.Column)] + run.Offset, run.Length, line + run.X);
  }
}

void TGridPainter::PaintNet(const TCubeGrid& aGrid, const TNetGeometry& aGeometry, QImage& aCanvas,
                            QPoint aViewOrigin) {
  if (aGeometry.CubeSize != aGrid.Size() || aGeometry.FaceSide <= 0) return;
  const int a = aGeometry.FaceSide;
  for (int face = 0; face < FaceCountOfCube; ++face) {
    const TNetPosition at = NetPositions[static_cast<std::size_t>(face)];
    PaintFace(aGrid, face, a, aCanvas, aGeometry.Origin + QPoint(at.Column * a, at.Row * a) - aViewOrigin);
  }
}

}  // namespace tevix
