#pragma once
// Tells a click from a drag. A view feeds it the press, the moves and the
// release of the mouse; a press becomes a drag once the pointer has moved
// aDragDistance or more (Qt's Manhattan length) from where the button went
// down, and from then on every move reports how far it went. A release of a
// press that never became a drag is a click, reported with the press's point,
// button and modifiers, so the click acts on what was under the pointer when
// it went down. Knows no widget: the 3D view and the net view share it.

#include <QPointF>
#include <optional>

namespace tevix {

struct TClick {
  QPointF Point;
  Qt::MouseButton Button = Qt::NoButton;
  Qt::KeyboardModifiers Modifiers;
};

class TPressTracker {
 public:
  // Pass QApplication::startDragDistance().
  explicit TPressTracker(int aDragDistance) : FDragDistance(aDragDistance) {}

  // A second button pressed while one is down is ignored.
  void Press(QPointF aPoint, Qt::MouseButton aButton, Qt::KeyboardModifiers aModifiers);
  // The movement since the last one reported, once the press is a drag;
  // the first one counts from the press point. Nothing otherwise.
  [[nodiscard]] std::optional<QPointF> Move(QPointF aPoint);
  // The click, if the released button's press never became a drag. A drag's
  // last stretch comes from Move(aPoint) before Release.
  [[nodiscard]] std::optional<TClick> Release(QPointF aPoint, Qt::MouseButton aButton);
  // Forgets the press (the view lost the mouse).
  void Cancel() { FPressed = false; }

  [[nodiscard]] bool Pressed() const { return FPressed; }
  [[nodiscard]] bool Dragging() const { return FPressed && FDragging; }

 private:
  int FDragDistance;
  bool FPressed = false;
  bool FDragging = false;
  TClick FPress;
  QPointF FLast;
};

}  // namespace tevix
