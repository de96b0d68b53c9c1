/*
 * Follows an armed press turned drag as a rectangle anchored at the press's cell, reporting only
 * changes.
 */
#include "app/views/area_tracker.h"

namespace tevix {

TFaceArea TAreaTracker::Start() {
  FActive = true;
  // Without an arm, the previous anchor is kept.
  FAnchor = FArmed.value_or(FAnchor);
  FArmed.reset();
  FArea = AreaBetween(FAnchor, FAnchor);
  return FArea;
}

std::optional<TFaceArea> TAreaTracker::MoveTo(QPointF aPoint, const TPickOnFace& aPick) {
  if (!FActive) return std::nullopt;
  const std::optional<TCellAddress> cell = aPick(aPoint, FAnchor.Face);
  if (!cell) return std::nullopt;
  const TFaceArea area = AreaBetween(FAnchor, *cell);
  if (area == FArea) return std::nullopt;
  FArea = area;
  return area;
}

}  // namespace tevix
