#pragma once
// The cube unfolded as the cross net: a widget that shows the net (4:3,
// centred, as large as fits: placed exactly as the runner's "paint --net
// WxH" places it for the view's size), picks cells through the net
// geometry, and outlines a cell and its neighbours over the picture while
// the mouse is on it (or while the window asks, when the mouse is on the 3D
// view). The cube of size 4 shows the readable net of the cube painter;
// other sizes the grid painter's net, painted for the part in view only.
//
// The wheel zooms toward the pointer; a drag with the middle button, or
// with Space held, moves the net; ResetZoom brings it back. Clicks and drags
// are told apart as on the 3D view (TPressTracker): a release of a press
// that never became a drag is a click, with any button, on the cell under
// the press; a drag clicks nothing. A press of the left button with Shift
// (without Ctrl) starts a stroke: the cells the pointer passes until the
// button comes up. With Ctrl and Shift a drag from a cell drags out an area
// of its face (the selection) that stops at the face's edge; a click stays
// a click. Space tapped without a drag is reported, so the window
// can do what Space does elsewhere. The view changes no cell itself: it
// reports clicks, strokes and hovers in the 3D view's terms, and the window
// flips, records undo and calls Refresh.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <optional>

#include "engine/geometry/cube_geometry.h"
#include "engine/grid/cube_grid.h"
#include "render/area_marks.h"
#include "render/cube_painter.h"
#include "render/grid_painter.h"
#include "app/views/area_tracker.h"
#include "app/views/press_tracker.h"
#include "render/readable_net.h"
#include "app/views/stroke_tracker.h"

namespace tevix {

class TNetView : public QWidget {
  Q_OBJECT

 public:
  // Cells of a cell side up to this, at the most zoom.
  static constexpr int MostCellSide = 96;

  // aPainter (the window's, so palette and backgrounds are the faces') must
  // outlive the view.
  TNetView(TCubePainter& aPainter, QColor aBackground, QWidget* aParent = nullptr);
  ~TNetView() override;

  // The cells of a cube of another size than 4, owned by the caller and
  // kept while the view lives (the window's model); the view shows them
  // whenever they are of such a size, else the painter's cube of size 4.
  void SetGrid(const TCubeGrid* aGrid);
  void SetPalette(TPalette aPalette);
  // "use numbers": at sizes other than 4 each cell's row and column, once
  // the cells are wide enough on screen (cell_labels.h).
  void SetShowNumbers(bool aShow);
  // The widest a cell shows, in pixels; none while the view is hidden.
  [[nodiscard]] std::optional<double> LargestCellSide() const;

  // Paints the net afresh from the cube; call after every change of the
  // cube or the painter's palette. Throws EBitmapLoadError as the painter
  // does, for the window's event boundary to report.
  void Refresh();

  // Outlines aCell and its neighbours; none clears. Emits nothing.
  void SetHighlight(const std::optional<TCellAddress>& aCell);
  [[nodiscard]] const std::optional<TCellAddress>& Highlight() const { return FHighlight; }
  // The selection and a paste's preview, drawn over the net.
  void SetMarks(const TAreaMarks& aMarks);
  [[nodiscard]] const TAreaMarks& Marks() const { return FMarks; }

  // A line written across the top, e.g. why the 3D view is missing, with
  // the net below it; the empty text for none.
  void SetNote(const QString& aNote);
  [[nodiscard]] const QString& Note() const { return FNote; }

  // The part of the view the net is placed in: all of it below the note.
  [[nodiscard]] QRect NetArea() const;
  // Where the net lies in the view at its current size, zoom and place.
  [[nodiscard]] TNetGeometry NetGeometry() const;
  // Where it lies without zoom: centred in the view below the note.
  [[nodiscard]] TNetGeometry CentredGeometry() const;
  [[nodiscard]] bool Zoomed() const { return FZoomSide > 0; }
  // Zooms by anAngleDelta (120 a notch, a quarter larger a notch) keeping
  // the net's point under aPoint where it is.
  void ZoomAt(QPoint aPoint, int anAngleDelta);
  // Moves the net by aDelta pixels (some of it always stays in view).
  void MoveBy(QPoint aDelta);
  void ResetZoom();

  // The view as shown, without outlines or note: for pictures and animations.
  [[nodiscard]] QImage Picture();

 signals:
  // A right click that did not drag: the context menu, at a point of the screen.
  void MenuAsked(const QPoint& aGlobal);
  void CellClicked(const TCellAddress& aCell, Qt::KeyboardModifiers aModifiers);
  void CellHovered(const TCellAddress& aCell);
  void HoverCleared();
  void StrokeBegan();
  void StrokeCells(const QList<TCellAddress>& aCells);
  void StrokeEnded();
  // A drag with Ctrl and Shift: the area from the pressed cell to the
  // pointer, at the press and at each change.
  void AreaDragged(const TFaceArea& anArea);
  void SpaceTapped();

 protected:
  bool eventFilter(QObject* anObject, QEvent* anEvent) override;
  void paintEvent(QPaintEvent* anEvent) override;
  void resizeEvent(QResizeEvent* anEvent) override;
  void mousePressEvent(QMouseEvent* anEvent) override;
  void mouseReleaseEvent(QMouseEvent* anEvent) override;
  void mouseMoveEvent(QMouseEvent* anEvent) override;
  void wheelEvent(QWheelEvent* anEvent) override;
  void leaveEvent(QEvent* anEvent) override;

 private:
  // Light on the dark background, as the help panel writes.
  static constexpr QRgb NoteColour = 0xFFE6E6E6;
  [[nodiscard]] int NoteHeight() const;
  [[nodiscard]] int CubeSize() const;
  [[nodiscard]] bool ShowsGrid() const;
  // The view's picture at its current size, zoom and place, painted when
  // it is missing.
  const QImage& ViewPicture();
  void Invalidate();
  void Hover(const std::optional<TCellAddress>& aCell);
  [[nodiscard]] std::optional<TCellAddress> CellAt(QPointF aPoint) const;
  // The cell of aFace nearest aPoint, beyond the face's square too.
  [[nodiscard]] std::optional<TCellAddress> CellOnFace(QPointF aPoint, int aFace) const;
  // Keeps some of the zoomed net in view.
  void KeepInView();

  TReadableNet FNet;
  TGridPainter FGridPainter;
  const TCubeGrid* FGrid = nullptr;
  QColor FBackground;
  QImage FPicture;  // the view's picture, or null to paint
  std::optional<TCellAddress> FHighlight;
  QString FNote;
  TPressTracker FPress;
  TStrokeTracker FStroke;
  TAreaTracker FArea;
  TAreaMarks FMarks;
  // The zoom: the face side and the net's top-left from the view's centre;
  // a side of 0 for none.
  int FZoomSide = 0;
  QPoint FZoomOrigin;
  std::optional<QPointF> FMoving;  // the last point of a drag that moves the net
  bool FSpaceHeld = false;
  bool FShowNumbers = false;
  bool FMovedWithSpace = false;
};

}  // namespace tevix
