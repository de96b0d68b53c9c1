#include "app/views/stroke_tracker.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace tevix {

namespace {

constexpr qreal SampleStep = 0.25;
constexpr int MostSamples = 4096;

}  // namespace

QList<TCellAddress> TStrokeTracker::Start(QPointF aPoint, const TPick& aPick) {
  FActive = true;
  FLast = aPoint;
  FLastCell.reset();
  QList<TCellAddress> cells;
  Visit(aPoint, aPick, cells);
  return cells;
}

QList<TCellAddress> TStrokeTracker::MoveTo(QPointF aPoint, const TPick& aPick) {
  QList<TCellAddress> cells;
  if (!FActive) return cells;
  const qreal length = QLineF(FLast, aPoint).length();
  const int samples = std::clamp(static_cast<int>(std::ceil(length / SampleStep)), 1, MostSamples);
  for (int i = 1; i <= samples; ++i) Visit(FLast + (aPoint - FLast) * (static_cast<qreal>(i) / samples), aPick, cells);
  FLast = aPoint;
  return cells;
}

void TStrokeTracker::Visit(QPointF aPoint, const TPick& aPick, QList<TCellAddress>& aCells) {
  const std::optional<TCellAddress> cell = aPick(aPoint);
  if (!cell || cell == FLastCell) return;
  FLastCell = cell;
  aCells.append(*cell);
}

}  // namespace tevix
