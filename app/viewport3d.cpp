/*
 * Hosts the cube's 3D view: when a GL context can be made, a TCubeGlWidget child, given FCubeView
 * and the background colour, covers the widget; otherwise only the background is painted. Face
 * pictures reach the child through SetFaceImage, which first brings them to its size and layout.
 * Presses and moves are picked against FCubeView with PickFace, so they work with or without GL.
 */
#include "viewport3d.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>

#include "cube_gl_widget.h"

namespace tevix {

TViewport3D::TViewport3D(QWidget* aParent) : QWidget(aParent) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // The background fill covers every pixel, so Qt need not clear the widget first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (OpenGLAvailable()) {
    // Made only when a context works here; otherwise FGlWidget stays null and the GL calls below
    // are skipped.
    FGlWidget = new TCubeGlWidget(FCubeView, QColor::fromRgba(BackgroundColor), this);
    FGlWidget->setGeometry(rect());
  }
}

TViewport3D::~TViewport3D() = default;

void TViewport3D::SetFaceImage(int aFace, const QImage& anImage) {
  if (aFace < 0 || aFace >= CubeFaceCount || anImage.isNull()) return;
  if (FGlWidget == nullptr) return;
  QImage image = anImage;
  if (image.size() != QSize(FaceImageSize, FaceImageSize))
    image = image.scaled(FaceImageSize, FaceImageSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // RGB32 lies in memory as premultiplied ARGB32 with full alpha.
  if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_RGB32)
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
  // Rows must follow each other without padding for the texture upload.
  if (image.bytesPerLine() != FaceImageSize * 4) image = image.copy();
  FGlWidget->SetFaceImage(aFace, image);
}

QOpenGLWidget* TViewport3D::GlWidget() const { return FGlWidget; }

bool TViewport3D::OpenGLAvailable() {
  // A function-local static: the probe runs on the first call only, and its answer holds for the
  // process.
  static const bool available = [] {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!surface.isValid() || !context.create()) return false;
    // A context that cannot be made current counts as unavailable; one that can is released at
    // once.
    const bool current = context.makeCurrent(&surface);
    if (current) context.doneCurrent();
    return current;
  }();
  return available;
}

void TViewport3D::paintEvent(QPaintEvent* /*anEvent*/) {
  if (FGlWidget != nullptr) FGlWidget->update();
  // With GL the child covers everything; this shows while it cannot draw.
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgba(BackgroundColor));
}

void TViewport3D::resizeEvent(QResizeEvent* anEvent) {
  QWidget::resizeEvent(anEvent);
  if (FGlWidget != nullptr) FGlWidget->setGeometry(rect());
}

void TViewport3D::mousePressEvent(QMouseEvent* anEvent) {
  const auto hit = PickFace(FCubeView, anEvent->position(), size());
  if (!hit) {
    // No face under the press: the base class handles it, leaving the event to the parent.
    QWidget::mousePressEvent(anEvent);
    return;
  }
  anEvent->accept();
  emit FaceMouseDown(hit->Face, anEvent->button(), anEvent->modifiers(), hit->X, hit->Y);
}

void TViewport3D::mouseMoveEvent(QMouseEvent* anEvent) {
  // Cross cursor only over a face.
  if (PickFace(FCubeView, anEvent->position(), size()))
    setCursor(Qt::CrossCursor);
  else
    unsetCursor();
  QWidget::mouseMoveEvent(anEvent);
}

}  // namespace tevix
