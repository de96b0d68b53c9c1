#include "app/views/press_tracker.h"

namespace tevix {

void TPressTracker::Press(QPointF aPoint, Qt::MouseButton aButton, Qt::KeyboardModifiers aModifiers) {
  if (FPressed) return;
  FPressed = true;
  FDragging = false;
  FPress = TClick{aPoint, aButton, aModifiers};
  FLast = aPoint;
}

std::optional<QPointF> TPressTracker::Move(QPointF aPoint) {
  if (!FPressed) return std::nullopt;
  if (!FDragging && (aPoint - FPress.Point).manhattanLength() < FDragDistance) return std::nullopt;
  FDragging = true;
  const QPointF delta = aPoint - FLast;
  FLast = aPoint;
  return delta;
}

std::optional<TClick> TPressTracker::Release(QPointF aPoint, Qt::MouseButton aButton) {
  if (!FPressed || aButton != FPress.Button) return std::nullopt;
  FPressed = false;
  if (FDragging || (aPoint - FPress.Point).manhattanLength() >= FDragDistance) return std::nullopt;
  return FPress;
}

}  // namespace tevix
