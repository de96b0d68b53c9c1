#pragma once
// The cube unfolded as the cross net: a widget that shows the readable net
// (4:3, centred, as large as fits), picks cells through the net picking,
// and outlines a cell and its neighbours over the picture while the mouse
// is on it (or while the window asks, when the mouse is on the 3D view).
//
// Clicks and drags are told apart as on the 3D view (TPressTracker): a
// release of a press that never became a drag is a click, with any button,
// on the cell under the press; a drag clicks nothing. The view changes no
// cell itself: it reports clicks and hovers in the 3D view's terms, and the
// window flips, records undo and calls Refresh.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <optional>

#include "cube_geometry.h"
#include "cube_painter.h"
#include "press_tracker.h"
#include "readable_net.h"

namespace tevix {

class TNetView : public QWidget {
  Q_OBJECT

 public:
  // aPainter (the window's, so palette and backgrounds are the faces') must
  // outlive the view.
  TNetView(TCubePainter& aPainter, QColor aBackground, QWidget* aParent = nullptr);

  // Paints the net afresh from the cube; call after every change of the
  // cube or the painter's palette. Throws EBitmapLoadError as the painter
  // does, for the window's event boundary to report.
  void Refresh();

  // Outlines aCell and its neighbours; none clears. Emits nothing.
  void SetHighlight(const std::optional<TCellAddress>& aCell);
  [[nodiscard]] const std::optional<TCellAddress>& Highlight() const { return FHighlight; }

  // A line written across the top, e.g. why the 3D view is missing, with
  // the net below it; the empty text for none.
  void SetNote(const QString& aNote);
  [[nodiscard]] const QString& Note() const { return FNote; }

  // Where the net lies in the view at its current size.
  [[nodiscard]] TNetGeometry NetGeometry() const;
  // The view as shown, without outlines or note: for pictures and animations.
  [[nodiscard]] QImage Picture();

 signals:
  // A right click that did not drag: the context menu, at a point of the screen.
  void MenuAsked(const QPoint& aGlobal);
  void CellClicked(const TCellAddress& aCell, Qt::KeyboardModifiers aModifiers);
  void CellHovered(const TCellAddress& aCell);
  void HoverCleared();

 protected:
  void paintEvent(QPaintEvent* anEvent) override;
  void mousePressEvent(QMouseEvent* anEvent) override;
  void mouseReleaseEvent(QMouseEvent* anEvent) override;
  void mouseMoveEvent(QMouseEvent* anEvent) override;
  void leaveEvent(QEvent* anEvent) override;

 private:
  // Light on the dark background, as the help panel writes.
  static constexpr QRgb NoteColour = 0xFFE6E6E6;
  [[nodiscard]] int NoteHeight() const;
  // The net picture for the current size, painted when it is missing.
  const QImage& NetPicture();
  void Hover(const std::optional<TCellAddress>& aCell);

  TReadableNet FNet;
  QColor FBackground;
  QImage FPicture;  // the net at FPicture's face side, or null to repaint
  std::optional<TCellAddress> FHighlight;
  QString FNote;
  TPressTracker FPress;
};

}  // namespace tevix
