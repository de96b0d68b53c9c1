#pragma once
// A rectangle of cells dragged out on one face, for the selection: from the
// cell under the press to the cell under the pointer, always on the press's
// face; a view gives the cell of that face nearest the pointer, so a drag
// that leaves the face stops at its edge. Each change of the rectangle is
// reported once. A press with the selection's keys only arms the tracker:
// the area starts once the press becomes a drag, so a click with the same
// keys stays a click. Knows no widget: the 3D view and the net share it.

#include <QPointF>

#include <functional>
#include <optional>

#include "engine/geometry/face_area.h"

namespace tevix {

class TAreaTracker {
 public:
  // The cell of face aFace nearest a point; none where the view cannot tell.
  using TPickOnFace = std::function<std::optional<TCellAddress>(QPointF aPoint, int aFace)>;

  // A press on aCell that starts an area if it becomes a drag.
  void Arm(const TCellAddress& aCell) { FArmed = aCell; }
  void Disarm() { FArmed.reset(); }
  [[nodiscard]] bool Armed() const { return FArmed.has_value(); }
  // The armed press became a drag: the area of its one cell.
  [[nodiscard]] TFaceArea Start();
  // The area reaching to the pointer at aPoint, when it changed.
  [[nodiscard]] std::optional<TFaceArea> MoveTo(QPointF aPoint, const TPickOnFace& aPick);
  void End() { FActive = false; }
  [[nodiscard]] bool Active() const { return FActive; }

 private:
  std::optional<TCellAddress> FArmed;
  bool FActive = false;
  TCellAddress FAnchor;
  TFaceArea FArea;
};

}  // namespace tevix
