#pragma once
// The 3D view of the cube: owns the cube view's orientation, finds the face
// under a mouse press with the scene math, and draws through a GL child when
// the platform can give a GL context. Without GL (the offscreen platform, where
// a shown QOpenGLWidget cannot work) it shows only its background, and presses
// are still reported.

#include <QImage>
#include <QWidget>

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

  // The GL child, or null when this platform draws without GL.
  [[nodiscard]] QOpenGLWidget* GlWidget() const;

  // Whether a QOpenGLWidget can work here; asked once, then remembered.
  [[nodiscard]] static bool OpenGLAvailable();

 signals:
  // A press on a face: X and Y are its surface coordinates, 0..400, with
  // (0, 0) at the bitmap's top-left.
  void FaceMouseDown(int aFace, Qt::MouseButton aButton, Qt::KeyboardModifiers aModifiers, float X, float Y);

 protected:
  void paintEvent(QPaintEvent* anEvent) override;
  void resizeEvent(QResizeEvent* anEvent) override;
  void mousePressEvent(QMouseEvent* anEvent) override;
  void mouseMoveEvent(QMouseEvent* anEvent) override;

 private:
  TCubeView FCubeView;
  TCubeGlWidget* FGlWidget = nullptr;  // a child, owned through Qt's parent
};

}  // namespace tevix
