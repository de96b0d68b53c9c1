#include "app/views/viewport3d.h"

#include <QApplication>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "app/views/cell_labels.h"
#include "app/views/cube_gl_widget.h"

namespace tevix {

TViewport3D::TViewport3D(QWidget* aParent)
    : QWidget(aParent), FPress(QApplication::startDragDistance()) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (OpenGLAvailable()) {
    FGlWidget = new TCubeGlWidget(FCubeView, QColor::fromRgba(BackgroundColor), this);
    FGlWidget->setGeometry(rect());
  }
}

TViewport3D::~TViewport3D() = default;

void TViewport3D::SetFaceImage(int aFace, const QImage& anImage) {
  if (aFace < 0 || aFace >= FaceCountOfCube || anImage.isNull()) return;
  if (FGlWidget == nullptr) return;
  QImage image = anImage;
  if (image.size() != QSize(FacePictureSize, FacePictureSize))
    image = image.scaled(FacePictureSize, FacePictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // RGB32 lies in memory as premultiplied ARGB32 with full alpha.
  if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_RGB32)
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
  // Rows must follow each other without padding for the texture upload.
  if (image.bytesPerLine() != FacePictureSize * 4) image = image.copy();
  FGlWidget->SetFaceImage(aFace, image);
}

void TViewport3D::SetCameraDistance(float aDistance) {
  const float distance = std::clamp(aDistance, NearestCameraDistanceFor(FCubeSize), FarthestCameraDistance);
  if (distance == FCameraDistance) return;
  FCameraDistance = distance;
  if (FGlWidget != nullptr) FGlWidget->SetCameraDistance(distance);
  update();
}

QOpenGLWidget* TViewport3D::GlWidget() const { return FGlWidget; }

bool TViewport3D::OpenGLAvailable() {
  static const bool available = [] {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!surface.isValid() || !context.create()) return false;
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
  anEvent->accept();
  const Qt::KeyboardModifiers modifiers = anEvent->modifiers();
  if (FArea.Active()) return;
  const bool idle = !FPress.Pressed() && !FStroke.Active() && anEvent->button() == Qt::LeftButton;
  if (idle && modifiers.testFlag(Qt::ShiftModifier) && !modifiers.testFlag(Qt::ControlModifier)) {
    emit StrokeBegan();
    Stroke(FStroke.Start(anEvent->position(), [this](QPointF aPoint) { return CellAt(aPoint); }));
    return;
  }
  if (FStroke.Active()) return;
  // With Ctrl and Shift a drag from a cell selects; a click stays a click.
  if (idle && modifiers.testFlag(Qt::ShiftModifier) && modifiers.testFlag(Qt::ControlModifier))
    if (const auto cell = CellAt(anEvent->position())) FArea.Arm(*cell);
  FPress.Press(anEvent->position(), anEvent->button(), modifiers);
}

void TViewport3D::Stroke(const QList<TCellAddress>& aCells) {
  if (!aCells.isEmpty()) emit StrokeCells(aCells);
}

void TViewport3D::DragTo(QPointF aPoint) {
  const auto delta = FPress.Move(aPoint);
  if (!delta) return;
  const float degrees = DegreesPerPixel * DragScale(FCubeView, FCameraDistance);
  const QVector3D turn = ScreenTurnInCubeAxes(FCubeView, static_cast<float>(delta->x()) * degrees,
                                              static_cast<float>(delta->y()) * degrees);
  emit DragTurned(turn.x(), turn.y(), turn.z());
}

void TViewport3D::mouseMoveEvent(QMouseEvent* anEvent) {
  if (FArea.Armed() && FPress.Pressed() && FPress.Move(anEvent->position())) {
    FPress.Cancel();
    emit AreaDragged(FArea.Start());
  }
  if (FArea.Active()) {
    const auto pick = [this](QPointF aPoint, int aFace) { return CellOnFace(aPoint, aFace); };
    if (const auto area = FArea.MoveTo(anEvent->position(), pick)) emit AreaDragged(*area);
    QWidget::mouseMoveEvent(anEvent);
    return;
  }
  if (FStroke.Active()) {
    Stroke(FStroke.MoveTo(anEvent->position(), [this](QPointF aPoint) { return CellAt(aPoint); }));
    QWidget::mouseMoveEvent(anEvent);
    return;
  }
  DragTo(anEvent->position());
  UpdateCursor(anEvent->position());
  if (!FPress.Pressed()) Hover(CellAt(anEvent->position()));
  QWidget::mouseMoveEvent(anEvent);
}

std::optional<TCellAddress> TViewport3D::CellAt(QPointF aPoint) const {
  const auto hit = PickFace(FCubeView, aPoint, size(), FCameraDistance);
  if (!hit) return std::nullopt;
  return CellAtSurface(FCubeSize, hit->Face, hit->X, hit->Y);
}

std::optional<TCellAddress> TViewport3D::CellOnFace(QPointF aPoint, int aFace) const {
  const auto surface = SurfacePointOnPlane(FCubeView, aFace, aPoint, size(), FCameraDistance);
  if (!surface) return std::nullopt;
  return NearestCellOnFace(FCubeSize, aFace, *surface);
}

void TViewport3D::Hover(const std::optional<TCellAddress>& aCell) {
  if (aCell == FHovered) return;
  FHovered = aCell;
  if (aCell)
    emit CellHovered(*aCell);
  else
    emit HoverCleared();
}

void TViewport3D::SetShowNumbers(bool aShow) {
  if (FGlWidget != nullptr) FGlWidget->SetShowNumbers(aShow);
}

std::optional<double> TViewport3D::LargestCellSide() const {
  if (FGlWidget == nullptr || !isVisible()) return std::nullopt;
  return tevix::LargestCellSide(FCubeView, FCubeSize, size(), FCameraDistance);
}

void TViewport3D::SetCubeSize(int aSize) {
  if (aSize == FCubeSize) return;
  FCubeSize = aSize;
  FHovered.reset();
  SetHighlight(std::nullopt);
  SetCameraDistance(FCameraDistance);  // within the new size's range
  if (FGlWidget != nullptr) FGlWidget->SetCubeSize(aSize);
}

void TViewport3D::SetCubeGrid(const TCubeGrid& aGrid) {
  SetCubeSize(aGrid.Size());
  if (FGlWidget != nullptr) FGlWidget->SetCubeGrid(aGrid);
}

void TViewport3D::SetPalette(TPalette aPalette) {
  if (FGlWidget != nullptr) FGlWidget->SetPalette(aPalette);
}

void TViewport3D::mouseReleaseEvent(QMouseEvent* anEvent) {
  if (FArea.Active()) {
    anEvent->accept();
    if (anEvent->button() != Qt::LeftButton) return;
    const auto pick = [this](QPointF aPoint, int aFace) { return CellOnFace(aPoint, aFace); };
    if (const auto area = FArea.MoveTo(anEvent->position(), pick)) emit AreaDragged(*area);
    FArea.End();
    return;
  }
  FArea.Disarm();
  if (FStroke.Active()) {
    anEvent->accept();
    if (anEvent->button() != Qt::LeftButton) return;
    Stroke(FStroke.MoveTo(anEvent->position(), [this](QPointF aPoint) { return CellAt(aPoint); }));
    FStroke.End();
    emit StrokeEnded();
    return;
  }
  // The last stretch of a drag, when no move came before the release.
  if (FPress.Pressed()) DragTo(anEvent->position());
  const auto click = FPress.Release(anEvent->position(), anEvent->button());
  UpdateCursor(anEvent->position());
  anEvent->accept();
  if (!click) return;
  if (click->Button == Qt::RightButton) {
    emit MenuAsked(mapToGlobal(click->Point).toPoint());
    return;
  }
  if (const auto cell = CellAt(click->Point)) emit CellClicked(*cell, click->Modifiers);
}

void TViewport3D::wheelEvent(QWheelEvent* anEvent) {
  SetCameraDistance(
      ZoomedCameraDistance(FCameraDistance, anEvent->angleDelta().y(), NearestCameraDistanceFor(FCubeSize)));
  anEvent->accept();
}

void TViewport3D::leaveEvent(QEvent* anEvent) {
  Hover(std::nullopt);
  QWidget::leaveEvent(anEvent);
}

void TViewport3D::SetHighlight(const std::optional<TCellAddress>& aCell) {
  if (aCell == FHighlight) return;
  FHighlight = aCell;
  FOutlines = aCell ? NeighbourFaceOutlines(FCubeSize, *aCell, FacePictureSize) : std::vector<TFaceOutline>{};
  if (FGlWidget == nullptr) return;
  // Outlines of cells under a pixel of the face pictures are drawn by the
  // cells' own shader.
  if (FCubeSize == DefaultCubeSize)
    FGlWidget->SetOutlines(FOutlines);
  else
    FGlWidget->SetHighlight(aCell ? Neighbourhood(FCubeSize, *aCell) : std::vector<TCellAddress>{});
}

void TViewport3D::SetMarks(const TAreaMarks& aMarks) {
  FMarks = aMarks;
  if (FGlWidget != nullptr) FGlWidget->SetMarks(aMarks);
}

QImage TViewport3D::Picture() {
  if (FGlWidget == nullptr || !FGlWidget->isVisible()) {
    QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor::fromRgba(BackgroundColor));
    return picture;
  }
  return FGlWidget->PictureWithoutOutlines();
}

void TViewport3D::UpdateCursor(QPointF aPoint) {
  if (FPress.Dragging())
    setCursor(Qt::ClosedHandCursor);
  else if (PickFace(FCubeView, aPoint, size(), FCameraDistance))
    setCursor(Qt::CrossCursor);
  else
    unsetCursor();
}

}  // namespace tevix
