#pragma once
// A stroke of the pointer across the cells of a view: from the press on,
// the cells under the pointer's path in the order it passes them, each
// reported when it comes under the path (never twice in a row). Between two
// pointer positions the path is sampled every quarter of a pixel (more
// coarsely only past a thousand pixels a move), so a fast stroke leaves no
// gaps. Knows no widget: a view gives it the way it picks a cell at a point.

#include <QList>
#include <QPointF>

#include <functional>
#include <optional>

#include "engine/geometry/cube_geometry.h"

namespace tevix {

class TStrokeTracker {
 public:
  using TPick = std::function<std::optional<TCellAddress>(QPointF)>;

  // The stroke starts at aPoint; the cell under it, if any.
  [[nodiscard]] QList<TCellAddress> Start(QPointF aPoint, const TPick& aPick);
  // The cells newly passed on the way to aPoint.
  [[nodiscard]] QList<TCellAddress> MoveTo(QPointF aPoint, const TPick& aPick);
  void End() { FActive = false; }
  [[nodiscard]] bool Active() const { return FActive; }

 private:
  void Visit(QPointF aPoint, const TPick& aPick, QList<TCellAddress>& aCells);

  bool FActive = false;
  QPointF FLast;
  std::optional<TCellAddress> FLastCell;
};

}  // namespace tevix
