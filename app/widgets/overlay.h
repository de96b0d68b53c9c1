#pragma once
// A widget over its parent that follows the parent's size, kept above the
// parent's other children: the base of what is drawn over the 3D view (the
// status line, the help panel), so those are never painted into the face
// bitmaps. It covers the whole parent unless Placement says otherwise.

#include <QWidget>

namespace tevix {

class TOverlay : public QWidget {
  Q_OBJECT

 public:
  explicit TOverlay(QWidget* aParent);

  // Moves the overlay over another parent (the area that holds the 3D view
  // and the net, so it shows whichever is on screen).
  void MoveOver(QWidget* aParent);

 protected:
  [[nodiscard]] virtual QRect Placement(QSize aParentSize) const { return QRect(QPoint(0, 0), aParentSize); }
  // Places the overlay again; call it when what Placement depends on changes.
  void Place();

  bool eventFilter(QObject* aWatched, QEvent* anEvent) override;
};

}  // namespace tevix
