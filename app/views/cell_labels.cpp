/*
 * Decides where cell labels go and paints them. In the 3D view, CellLabels samples the viewport on
 * a grid finer than the needed side, picks the face cell under each sample, projects that cell's
 * square to the screen and keeps it once if wide enough; in the net the cell rectangles come
 * straight from the geometry. NeededCellSide sets that threshold from the widest label's text.
 */
#include "app/views/cell_labels.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace tevix {

namespace {

using TCorners = std::array<QPointF, 4>;

double Length(QPointF aVector) { return std::hypot(aVector.x(), aVector.y()); }

// Twice the area of the quad, positive where it runs clockwise on screen
// (y down), as a face seen from the front shows its top-left, top-right,
// bottom-right and bottom-left corners.
double SignedArea(const TCorners& aCorners) {
  // The shoelace sum: for (0,0), (1,0), (1,1), (0,1) the terms are 0, 1, 1 and 0, giving 2, twice
  // the unit square's area.
  double sum = 0.0;
  for (std::size_t i = 0; i < aCorners.size(); ++i) {
    const QPointF a = aCorners[i];
    const QPointF b = aCorners[(i + 1) % aCorners.size()];
    sum += a.x() * b.y() - b.x() * a.y();
  }
  return sum;
}

// The corners of the square from surface point (aLeft, aTop) aWidth by
// aHeight on face aFace, on screen; none when one is behind the camera.
std::optional<TCorners> Projected(const TCubeView& aView, int aFace, QSize aViewport, float aDistance, double aLeft,
                                  double aTop, double aWidth, double aHeight) {
  // Corners go top-left, top-right, bottom-right, bottom-left, the order SignedArea's sign assumes
  // for a front face.
  const std::array<QPointF, 4> surface{QPointF(aLeft, aTop), QPointF(aLeft + aWidth, aTop),
                                       QPointF(aLeft + aWidth, aTop + aHeight), QPointF(aLeft, aTop + aHeight)};
  TCorners corners;
  for (std::size_t i = 0; i < surface.size(); ++i) {
    const auto point = SurfaceToViewport(aView, aFace, surface[i], aViewport, aDistance);
    if (!point) return std::nullopt;
    corners[i] = *point;
  }
  return corners;
}

// The narrower way across a quad: its shortest side, or less where it is
// seen slanting.
double Across(const TCorners& aCorners) {
  double shortest = std::numeric_limits<double>::max();
  double longest = 0.0;
  for (std::size_t i = 0; i < aCorners.size(); ++i) {
    const double side = Length(aCorners[(i + 1) % aCorners.size()] - aCorners[i]);
    shortest = std::min(shortest, side);
    longest = std::max(longest, side);
  }
  // Area over the longest side is the height across to it: a 10 by 4 rectangle gives 40 / 10 = 4,
  // while a flattened parallelogram gives less than its shortest side.
  return longest > 0.0 ? std::min(shortest, std::abs(SignedArea(aCorners)) / 2.0 / longest) : 0.0;
}

// The corners' mean: the exact middle of a parallelogram, and near it under perspective.
QPointF Centre(const TCorners& aCorners) {
  QPointF sum;
  for (const QPointF& corner : aCorners) sum += corner;
  return sum / 4.0;
}

}  // namespace

QString CellLabelText(const TCellAddress& aCell) { return QStringLiteral("%1,%2").arg(aCell.Row).arg(aCell.Column); }

// 28 percent of the cell side, clamped to 7..14: a side of 30 gives 8, one of 100 gives 14.
int LabelFontPixels(double aCellSide) { return std::clamp(static_cast<int>(std::lround(aCellSide * 0.28)), 7, 14); }

int NeededCellSide(int aCubeSize, const QFont& aFont) {
  // Remembered per cube size and font key, since the search measures text at every step.
  static std::map<std::pair<int, QString>, int> known;
  const auto key = std::make_pair(aCubeSize, aFont.key());
  if (const auto found = known.find(key); found != known.end()) return found->second;
  // The label built from aCubeSize - 1 for both numbers is taken as the widest.
  const QString widest = CellLabelText({0, aCubeSize - 1, aCubeSize - 1});
  int side = 8;
  for (QFont font = aFont;; ++side) {
    font.setPixelSize(LabelFontPixels(side));
    // The side grows by one pixel until the text plus the 4-pixel margin that PaintCellLabels
    // gives its box fits, or stops at 400.
    if (QFontMetrics(font).horizontalAdvance(widest) + 4 <= side || side >= 400) break;
  }
  known.emplace(key, side);
  return side;
}

double LargestCellSide(const TCubeView& aView, int aCubeSize, QSize aViewport, float aCameraDistance) {
  double largest = 0.0;
  const double surface = SurfaceSize;
  for (int face = 0; face < FaceCountOfCube; ++face) {
    const auto corners = Projected(aView, face, aViewport, aCameraDistance, 0.0, 0.0, surface, surface);
    // Faces behind the camera or turned away, with no positive area, do not count.
    if (!corners || SignedArea(*corners) <= 0.0) continue;
    for (std::size_t i = 0; i < corners->size(); ++i)
      largest = std::max(largest, Length((*corners)[(i + 1) % corners->size()] - (*corners)[i]) / aCubeSize);
  }
  return largest;
}

std::vector<TCellLabel> CellLabels(const TCubeView& aView, int aCubeSize, QSize aViewport, float aCameraDistance,
                                   int aNeededSide) {
  std::vector<TCellLabel> labels;
  // A quick no when even the widest cell is too narrow.
  if (LargestCellSide(aView, aCubeSize, aViewport, aCameraDistance) < aNeededSide) return labels;
  // Every cell wide enough has a point of this grid inside it.
  const int spacing = std::max(4, aNeededSide / 2);
  std::set<std::tuple<int, int, int>> seen;
  const int picture = PickingPictureSize(aCubeSize);
  const double scale = static_cast<double>(SurfaceSize) / picture;
  for (int y = spacing / 2; y < aViewport.height(); y += spacing)
    for (int x = spacing / 2; x < aViewport.width(); x += spacing) {
      const auto hit = PickFace(aView, QPointF(x, y), aViewport, aCameraDistance);
      if (!hit) continue;
      const auto cell = CellAtSurface(aCubeSize, hit->Face, hit->X, hit->Y);
      if (!cell || !seen.emplace(cell->Face, cell->Row, cell->Column).second) continue;
      const TPixelRect pixels = CellPixels(aCubeSize, picture, cell->Row, cell->Column);
      // The cell's pixels in the picking picture, scaled to surface units, give the square to
      // project.
      const auto corners = Projected(aView, cell->Face, aViewport, aCameraDistance, pixels.Left * scale,
                                     pixels.Top * scale, pixels.Width * scale, pixels.Height * scale);
      if (!corners) continue;
      const double side = Across(*corners);
      // Judged by the narrower way across, so cells seen at a slant may go unlabelled while
      // flatter ones nearby show.
      if (side >= aNeededSide) labels.push_back({*cell, Centre(*corners), side, CellLabelText(*cell)});
    }
  return labels;
}

std::vector<TCellLabel> CellLabels(const TNetGeometry& aGeometry, const QRect& aVisible, int aNeededSide) {
  std::vector<TCellLabel> labels;
  if (aGeometry.FaceSide < aNeededSide * aGeometry.CubeSize) return labels;
  const int side = aGeometry.FaceSide / aGeometry.CubeSize;
  const QRect area = aVisible & QRect(aGeometry.Origin, aGeometry.Size());
  std::set<std::tuple<int, int, int>> seen;
  // Samples every half side from a quarter side in, so each visible cell is met: at side 32 the
  // offsets are 8, 24, 40 and on.
  for (int y = area.top() + side / 4; y <= area.bottom(); y += side / 2)
    for (int x = area.left() + side / 4; x <= area.right(); x += side / 2) {
      const auto cell = aGeometry.CellAt(QPoint(x, y));
      if (!cell || !seen.emplace(cell->Face, cell->Row, cell->Column).second) continue;
      labels.push_back({*cell, QRectF(aGeometry.CellRect(*cell)).center(), static_cast<double>(side),
                        CellLabelText(*cell)});
    }
  return labels;
}

void PaintCellLabels(QPainter& aPainter, const std::vector<TCellLabel>& aLabels, const QFont& aFont) {
  if (aLabels.empty()) return;
  aPainter.save();
  aPainter.setRenderHint(QPainter::Antialiasing);
  QFont font = aFont;
  for (const TCellLabel& label : aLabels) {
    font.setPixelSize(LabelFontPixels(label.Side));
    aPainter.setFont(font);
    const QFontMetricsF metrics(font);
    // The box is the text's advance plus 4 pixels wide and one line high, centred on the cell, on
    // black at alpha 150.
    QRectF box(QPointF(), QSizeF(metrics.horizontalAdvance(label.Text) + 4, metrics.height()));
    box.moveCenter(label.Centre);
    aPainter.setPen(Qt::NoPen);
    aPainter.setBrush(QColor(0, 0, 0, 150));
    aPainter.drawRoundedRect(box, 2, 2);
    aPainter.setPen(QColor(235, 235, 235));
    aPainter.drawText(box, Qt::AlignCenter, label.Text);
  }
  aPainter.restore();
}

QString CellNumbersTip(int aCubeSize, std::optional<double> aLargestSide, int aNeededSide) {
  // The cube of the default size has its own panel and cell numbers instead.
  if (aCubeSize == DefaultCubeSize) return QObject::tr("Write each cell's and each panel's number on the faces");
  const QString what = QObject::tr("Write each cell's row and column in it once the cells are %1 pixels wide on "
                                   "screen (the status line names the cell under the pointer at any size)")
                           .arg(aNeededSide);
  if (!aLargestSide) return what;
  const auto largest = static_cast<int>(std::floor(*aLargestSide));
  // Floored first: a largest side of 27.6 against a need of 30 reads 27, and the reason is
  // appended.
  if (largest >= aNeededSide) return what;
  return what + QObject::tr(".\nNothing shows now: at size %1 the cells are at most %2 pixels wide. Zoom in with the "
                            "wheel, or halve the cube's size ([).")
                    .arg(aCubeSize)
                    .arg(largest);
}

}  // namespace tevix
