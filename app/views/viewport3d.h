#pragma once
// The 3D view of the cube: owns the cube view's orientation and the camera's
// distance, finds the face under a click with the scene math, and draws
// through a GL child when the platform can give a GL context. Without GL (the
// offscreen platform, where a shown QOpenGLWidget cannot work) it shows only
// its background, and the mouse still works.
//
// A press that comes up within the platform's drag distance is a click on the
// cell under the press point, reported on release; a press that moves farther
// is a drag and reports turns instead, slower as the camera comes near. A
// press of the left button with Shift (and without Ctrl) starts a stroke
// instead: the cells the pointer passes until the button comes up. With
// Ctrl and Shift a drag from a cell drags out an area of its face (the
// selection) that stops at the face's edge; a click stays a click. The
// wheel zooms, nearer for larger cubes. Moving without a button reports the
// cell under the pointer when it changes, for the hover outlines, which the
// GL child draws over the faces, never into their pictures. Cells are found
// as picking the face pictures finds them: the face under the point, its
// surface point, the pixel, the cell.
//
// The cube of size 4 shows its face pictures; cubes of other sizes show
// their cells from a state texture of one texel a cell (SetCubeGrid).

#include <QImage>
#include <QWidget>
#include <optional>
#include <vector>

#include "engine/geometry/cube_geometry.h"
#include "engine/grid/cube_grid.h"
#include "render/area_marks.h"
#include "render/neighbour_outline.h"
#include "render/palette.h"
#include "app/views/area_tracker.h"
#include "app/views/press_tracker.h"
#include "app/views/scene_math.h"
#include "app/views/stroke_tracker.h"

class QOpenGLWidget;

namespace tevix {

class TCubeGlWidget;

class TViewport3D : public QWidget {
  Q_OBJECT

 public:
  static constexpr QRgb BackgroundColor = 0xFF312F2F;

  explicit TViewport3D(QWidget* aParent = nullptr);
  ~TViewport3D() override;

  // Angle writes show at the next repaint; call update() after them.
  [[nodiscard]] TCubeView& CubeView() { return FCubeView; }
  [[nodiscard]] const TCubeView& CubeView() const { return FCubeView; }

  // Shows anImage (FacePictureSize square, ideally premultiplied ARGB32) on face aFace at
  // the next drawing; other formats and sizes are converted. The image is
  // shared, not copied: painting into the caller's copy afterwards detaches it.
  // A bad face or a null image is ignored.
  void SetFaceImage(int aFace, const QImage& anImage);

  // The camera's distance from the cube's centre, kept from the nearest
  // (for the cube's size) to the farthest distance; not a setting that lasts.
  [[nodiscard]] float CameraDistance() const { return FCameraDistance; }
  void SetCameraDistance(float aDistance);

  // The cube whose cells clicks and hovers name; 4 until told otherwise.
  // Other sizes show the cells SetCubeGrid gives.
  void SetCubeSize(int aSize);
  [[nodiscard]] int CubeSize() const { return FCubeSize; }
  // Both layers of every cell of a cube of a size other than 4, shown at
  // the next drawing; its size becomes the view's cube size.
  void SetCubeGrid(const TCubeGrid& aGrid);
  // The colours the cells of cubes other than size 4 are drawn in.
  void SetPalette(TPalette aPalette);
  // "use numbers": at sizes other than 4 each cell's row and column, once
  // the cells are wide enough on screen (cell_labels.h).
  void SetShowNumbers(bool aShow);
  // The widest a cell shows on screen, in pixels; none without GL.
  [[nodiscard]] std::optional<double> LargestCellSide() const;

  // Outlines aCell and its neighbours over the faces; none clears.
  void SetHighlight(const std::optional<TCellAddress>& aCell);
  [[nodiscard]] const std::optional<TCellAddress>& Highlight() const { return FHighlight; }
  // The outlines drawn, in face picture pixels (FacePictureSize a side).
  [[nodiscard]] const std::vector<TFaceOutline>& Outlines() const { return FOutlines; }
  // The selection and a paste's preview, drawn over the faces.
  void SetMarks(const TAreaMarks& aMarks);
  [[nodiscard]] const TAreaMarks& Marks() const { return FMarks; }

  // The frame as shown, without outlines; the background alone without GL.
  [[nodiscard]] QImage Picture();

  // The GL child, or null when this platform draws without GL.
  [[nodiscard]] QOpenGLWidget* GlWidget() const;

  // Whether a QOpenGLWidget can work here; asked once, then remembered.
  [[nodiscard]] static bool OpenGLAvailable();

 signals:
  // A click, with any button, on a cell; the rim of a face names none.
  // A right click that did not drag: the context menu, at a point of the screen.
  void MenuAsked(const QPoint& aGlobal);
  void CellClicked(const TCellAddress& aCell, Qt::KeyboardModifiers aModifiers);
  // A stretch of a drag as turns about the cube's own axes, in degrees, half
  // a degree a pixel (less when the camera is near).
  void DragTurned(float aDegreesX, float aDegreesY, float aDegreesZ);
  // A stroke: its start, the cells it passes as it goes (in order, at least
  // one each time), its end.
  void StrokeBegan();
  void StrokeCells(const QList<TCellAddress>& aCells);
  void StrokeEnded();
  // A drag with Ctrl and Shift: the area from the pressed cell to the
  // pointer, at the press and at each change.
  void AreaDragged(const TFaceArea& anArea);
  // The pointer, no button down, came over another cell.
  void CellHovered(const TCellAddress& aCell);
  // The pointer left the cells or the view.
  void HoverCleared();

 protected:
  void paintEvent(QPaintEvent* anEvent) override;
  void resizeEvent(QResizeEvent* anEvent) override;
  void mousePressEvent(QMouseEvent* anEvent) override;
  void mouseMoveEvent(QMouseEvent* anEvent) override;
  void mouseReleaseEvent(QMouseEvent* anEvent) override;
  void wheelEvent(QWheelEvent* anEvent) override;
  void leaveEvent(QEvent* anEvent) override;

 private:
  static constexpr float DegreesPerPixel = 0.5F;

  void DragTo(QPointF aPoint);
  void Stroke(const QList<TCellAddress>& aCells);
  void UpdateCursor(QPointF aPoint);
  [[nodiscard]] std::optional<TCellAddress> CellAt(QPointF aPoint) const;
  // The cell of aFace nearest aPoint, beyond the face too.
  [[nodiscard]] std::optional<TCellAddress> CellOnFace(QPointF aPoint, int aFace) const;
  void Hover(const std::optional<TCellAddress>& aCell);

  TCubeView FCubeView;
  float FCameraDistance = tevix::CameraDistance;
  TPressTracker FPress;
  TStrokeTracker FStroke;
  TAreaTracker FArea;
  int FCubeSize = DefaultCubeSize;
  std::optional<TCellAddress> FHovered;
  std::optional<TCellAddress> FHighlight;
  std::vector<TFaceOutline> FOutlines;
  TAreaMarks FMarks;
  TCubeGlWidget* FGlWidget = nullptr;  // a child, owned through Qt's parent
};

}  // namespace tevix
