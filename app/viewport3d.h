#pragma once
// The 3D view of the cube: owns the cube view's orientation and the camera's
// distance, finds the face under a click with the scene math, and draws
// through a GL child when the platform can give a GL context. Without GL (the
// offscreen platform, where a shown QOpenGLWidget cannot work) it shows only
// its background, and the mouse still works.
//
// A press that comes up within the platform's drag distance is a click on the
// face under the press point, reported on release; a press that moves farther
// is a drag and reports turns instead. The wheel zooms. Moving without a
// button reports the face point under the pointer, for the hover outlines,
// which the GL child draws over the faces, never into their pictures.

#include <QImage>
#include <QWidget>
#include <vector>

#include "neighbour_outline.h"

#include "press_tracker.h"
#include "scene_math.h"

class QOpenGLWidget;

namespace tevix {

class TCubeGlWidget;

class TViewport3D : public QWidget {
  Q_OBJECT

 public:
  static constexpr QRgb BackgroundColor = 0xFF312F2F;
  static constexpr int FaceImageSize = 512;

  explicit TViewport3D(QWidget* aParent = nullptr);
  ~TViewport3D() override;

  // Angle writes show at the next repaint; call update() after them.
  [[nodiscard]] TCubeView& CubeView() { return FCubeView; }
  [[nodiscard]] const TCubeView& CubeView() const { return FCubeView; }

  // Shows anImage (512 x 512, ideally premultiplied ARGB32) on face aFace at
  // the next drawing; other formats and sizes are converted. The image is
  // shared, not copied: painting into the caller's copy afterwards detaches it.
  // A bad face or a null image is ignored.
  void SetFaceImage(int aFace, const QImage& anImage);

  // The camera's distance from the cube's centre, kept from the nearest to
  // the farthest distance; not a setting that lasts.
  [[nodiscard]] float CameraDistance() const { return FCameraDistance; }
  void SetCameraDistance(float aDistance);

  // Outlines aCell and its neighbours over the faces; null clears.
  void SetHighlight(const TCubeCell* aCell);
  // The outlines drawn, in face picture pixels (512 a side).
  [[nodiscard]] const std::vector<TFaceOutline>& Outlines() const { return FOutlines; }

  // The frame as shown, without outlines; the background alone without GL.
  [[nodiscard]] QImage Picture();

  // The GL child, or null when this platform draws without GL.
  [[nodiscard]] QOpenGLWidget* GlWidget() const;

  // Whether a QOpenGLWidget can work here; asked once, then remembered.
  [[nodiscard]] static bool OpenGLAvailable();

 signals:
  // A click on a face: X and Y are the press point's surface coordinates,
  // 0..400, with (0, 0) at the bitmap's top-left.
  void FaceClicked(int aFace, Qt::MouseButton aButton, Qt::KeyboardModifiers aModifiers, float X, float Y);
  // A stretch of a drag as turns about the cube's own axes, in degrees, half
  // a degree a pixel.
  void DragTurned(float aDegreesX, float aDegreesY, float aDegreesZ);
  // The pointer, no button down, is over a face at this surface point.
  void FaceHovered(int aFace, float X, float Y);
  // The pointer left the faces or the view.
  void HoverLeft();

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
  void UpdateCursor(QPointF aPoint);

  TCubeView FCubeView;
  float FCameraDistance = tevix::CameraDistance;
  TPressTracker FPress;
  const TCubeCell* FHighlight = nullptr;
  std::vector<TFaceOutline> FOutlines;
  TCubeGlWidget* FGlWidget = nullptr;  // a child, owned through Qt's parent
};

}  // namespace tevix
