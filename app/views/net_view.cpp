#include "app/views/net_view.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "app/views/cell_labels.h"
#include "render/neighbour_outline.h"

namespace tevix {

namespace {

// Pixels of a moved net that always stay in view.
constexpr int KeptInView = 48;
constexpr double ZoomPerNotch = 1.25;

QPoint PixelAt(QPointF aPoint) {
  return {static_cast<int>(std::floor(aPoint.x())), static_cast<int>(std::floor(aPoint.y()))};
}

// Space goes to what types it.
bool TypesSpace(const QWidget* aWidget) {
  return qobject_cast<const QLineEdit*>(aWidget) != nullptr || qobject_cast<const QAbstractSpinBox*>(aWidget) != nullptr;
}

}  // namespace

TNetView::TNetView(TCubePainter& aPainter, QColor aBackground, QWidget* aParent)
    : QWidget(aParent),
      FNet(aPainter),
      FGridPainter(aPainter.Palette()),
      FBackground(aBackground),
      FPress(QApplication::startDragDistance()) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(64, 48);
  // Space held over the view moves the net, wherever the focus is.
  QCoreApplication::instance()->installEventFilter(this);
}

TNetView::~TNetView() { QCoreApplication::instance()->removeEventFilter(this); }

void TNetView::SetGrid(const TCubeGrid* aGrid) {
  FGrid = aGrid;
  Invalidate();
}

void TNetView::SetShowNumbers(bool aShow) {
  if (aShow == FShowNumbers) return;
  FShowNumbers = aShow;
  update();
}

std::optional<double> TNetView::LargestCellSide() const {
  if (!isVisible()) return std::nullopt;
  return static_cast<double>(NetGeometry().FaceSide) / CubeSize();
}

void TNetView::SetPalette(TPalette aPalette) {
  FGridPainter.SetPalette(aPalette);
  Invalidate();
}

int TNetView::CubeSize() const { return FGrid != nullptr ? FGrid->Size() : DefaultCubeSize; }

bool TNetView::ShowsGrid() const { return CubeSize() != DefaultCubeSize; }

void TNetView::Invalidate() {
  FPicture = {};
  update();
}

void TNetView::Refresh() {
  FPicture = {};
  update();
  // Paints now, so that a painting error reaches the caller.
  const TNetGeometry geometry = NetGeometry();
  if (!ShowsGrid() && geometry.FaceSide > 0) (void)FNet.Picture(std::min(geometry.FaceSide, ReadableFaceSide));
}

void TNetView::SetHighlight(const std::optional<TCellAddress>& aCell) {
  if (aCell == FHighlight) return;
  FHighlight = aCell;
  update();
}

void TNetView::SetMarks(const TAreaMarks& aMarks) {
  FMarks = aMarks;
  update();
}

void TNetView::SetNote(const QString& aNote) {
  FNote = aNote;
  Invalidate();
}

int TNetView::NoteHeight() const { return FNote.isEmpty() ? 0 : fontMetrics().height() + 8; }

QRect TNetView::NetArea() const {
  const int note = NoteHeight();
  return {0, note, width(), height() - note};
}

TNetGeometry TNetView::CentredGeometry() const {
  const QRect area = NetArea();
  TNetGeometry geometry = TNetGeometry::Centred(area.size(), CubeSize());
  geometry.Origin += area.topLeft();
  return geometry;
}

TNetGeometry TNetView::NetGeometry() const {
  TNetGeometry geometry = CentredGeometry();
  if (!Zoomed() || geometry.FaceSide <= 0) return geometry;
  geometry.FaceSide = FZoomSide;
  geometry.Origin = NetArea().center() + FZoomOrigin;
  return geometry;
}

void TNetView::ZoomAt(QPoint aPoint, int anAngleDelta) {
  const TNetGeometry now = NetGeometry();
  const TNetGeometry centred = CentredGeometry();
  if (now.FaceSide <= 0 || anAngleDelta == 0) return;
  const int size = CubeSize();
  const double wanted = now.FaceSide * std::pow(ZoomPerNotch, anAngleDelta / 120.0);
  int side = static_cast<int>(std::lround(wanted));
  if (side >= size) {
    // Whole pixels a cell once every cell has one.
    side = static_cast<int>(std::lround(wanted / size)) * size;
    if (side == now.FaceSide) side += anAngleDelta > 0 ? size : -size;
  } else {
    side = side / 2 * 2;
  }
  side = std::min(side, std::max(size * MostCellSide, centred.FaceSide));
  if (side <= centred.FaceSide) {
    ResetZoom();
    return;
  }
  // The point of the net under aPoint stays there.
  const QPointF on = QPointF(aPoint - now.Origin) / now.FaceSide;
  const QPoint origin = aPoint - (on * side).toPoint();
  FZoomSide = side;
  FZoomOrigin = origin - NetArea().center();
  KeepInView();
  Invalidate();
}

void TNetView::MoveBy(QPoint aDelta) {
  const TNetGeometry geometry = NetGeometry();
  if (geometry.FaceSide <= 0) return;
  FZoomSide = geometry.FaceSide;
  FZoomOrigin = geometry.Origin + aDelta - NetArea().center();
  KeepInView();
  Invalidate();
}

void TNetView::KeepInView() {
  const QRect area = NetArea();
  QPoint origin = area.center() + FZoomOrigin;
  const int a = FZoomSide;
  origin.setX(std::clamp(origin.x(), std::min(area.left() + KeptInView - 4 * a, area.left()),
                         std::max(area.right() - KeptInView, area.left())));
  origin.setY(std::clamp(origin.y(), std::min(area.top() + KeptInView - 3 * a, area.top()),
                         std::max(area.bottom() - KeptInView, area.top())));
  FZoomOrigin = origin - area.center();
}

void TNetView::ResetZoom() {
  if (!Zoomed()) return;
  FZoomSide = 0;
  FZoomOrigin = {};
  Invalidate();
}

const QImage& TNetView::ViewPicture() {
  if (!FPicture.isNull() && FPicture.size() == size()) return FPicture;
  FPicture = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  FPicture.fill(FBackground);
  const TNetGeometry geometry = NetGeometry();
  if (geometry.FaceSide <= 0) return FPicture;
  if (ShowsGrid()) {
    FGridPainter.PaintNet(*FGrid, geometry, FPicture);
    return FPicture;
  }
  // Painting errors were reported by the window's Refresh; a paint event
  // shows what can be painted and reports nothing.
  try {
    QPainter painter(&FPicture);
    if (!Zoomed() || geometry.FaceSide <= ReadableFaceSide) {
      painter.drawImage(geometry.Origin, FNet.Picture(geometry.FaceSide));
    } else {
      // Above the face pictures' own size the cube of size 4 is enlarged.
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(QRect(geometry.Origin, geometry.Size()), FNet.Picture(ReadableFaceSide));
    }
  } catch (const EBitmapLoadError&) {
    FPicture.fill(FBackground);
  }
  return FPicture;
}

QImage TNetView::Picture() { return ViewPicture(); }

void TNetView::paintEvent(QPaintEvent* /*anEvent*/) {
  QPainter painter(this);
  painter.drawImage(0, 0, ViewPicture());
  const TNetGeometry geometry = NetGeometry();
  if (!FMarks.Empty()) PaintNetMarks(painter, geometry, FMarks);
  if (FShowNumbers && ShowsGrid()) {
    const int needed = NeededCellSide(CubeSize(), font());
    PaintCellLabels(painter, CellLabels(geometry, rect(), needed), font());
  }
  if (FHighlight) PaintNeighbourOutlines(painter, geometry, *FHighlight);
  if (!FNote.isEmpty()) {
    painter.fillRect(QRect(0, 0, width(), NoteHeight()), FBackground);
    painter.setPen(NoteColour);
    painter.drawText(QRect(8, 4, width() - 16, NoteHeight() - 4), Qt::AlignTop | Qt::AlignLeft | Qt::TextSingleLine,
                     FNote);
  }
}

void TNetView::resizeEvent(QResizeEvent* anEvent) {
  QWidget::resizeEvent(anEvent);
  if (Zoomed()) KeepInView();
  FPicture = {};
}

std::optional<TCellAddress> TNetView::CellAt(QPointF aPoint) const { return NetGeometry().CellAt(PixelAt(aPoint)); }

std::optional<TCellAddress> TNetView::CellOnFace(QPointF aPoint, int aFace) const {
  const TNetGeometry geometry = NetGeometry();
  if (geometry.FaceSide <= 0) return std::nullopt;
  if (const auto cell = geometry.CellAt(PixelAt(aPoint)); cell && cell->Face == aFace) return cell;
  const TNetPosition at = NetPositions[static_cast<std::size_t>(aFace)];
  const QPointF corner = geometry.Origin + QPointF(at.Column * geometry.FaceSide, at.Row * geometry.FaceSide);
  const int size = geometry.CubeSize;
  const auto along = [&](qreal aPixels) {
    return std::clamp(static_cast<int>(std::floor(aPixels / geometry.FaceSide * size)), 0, size - 1);
  };
  return TCellAddress{aFace, along(aPoint.y() - corner.y()), along(aPoint.x() - corner.x())};
}

void TNetView::mousePressEvent(QMouseEvent* anEvent) {
  anEvent->accept();
  if (FStroke.Active() || FArea.Active() || FPress.Pressed() || FMoving) return;
  const Qt::KeyboardModifiers modifiers = anEvent->modifiers();
  // With Ctrl and Shift a drag from a cell selects; a click stays a click.
  const bool area = anEvent->button() == Qt::LeftButton && modifiers.testFlag(Qt::ShiftModifier) &&
                    modifiers.testFlag(Qt::ControlModifier) && !FSpaceHeld;
  if (const auto cell = area ? CellAt(anEvent->position()) : std::nullopt) FArea.Arm(*cell);
  if (anEvent->button() == Qt::MiddleButton || (anEvent->button() == Qt::LeftButton && FSpaceHeld)) {
    // A move of the net, or with the middle button a click if it stays put.
    FMoving = anEvent->position();
    FMovedWithSpace = FMovedWithSpace || FSpaceHeld;
    if (FSpaceHeld) return;
  } else if (anEvent->button() == Qt::LeftButton && modifiers.testFlag(Qt::ShiftModifier) &&
             !modifiers.testFlag(Qt::ControlModifier)) {
    emit StrokeBegan();
    const QList<TCellAddress> cells = FStroke.Start(anEvent->position(), [this](QPointF p) { return CellAt(p); });
    if (!cells.isEmpty()) emit StrokeCells(cells);
    return;
  }
  FPress.Press(anEvent->position(), anEvent->button(), modifiers);
}

void TNetView::mouseReleaseEvent(QMouseEvent* anEvent) {
  anEvent->accept();
  if (FArea.Active()) {
    if (anEvent->button() != Qt::LeftButton) return;
    if (const auto area = FArea.MoveTo(anEvent->position(), [this](QPointF p, int f) { return CellOnFace(p, f); }))
      emit AreaDragged(*area);
    FArea.End();
    return;
  }
  FArea.Disarm();
  if (FStroke.Active()) {
    if (anEvent->button() != Qt::LeftButton) return;
    const QList<TCellAddress> cells = FStroke.MoveTo(anEvent->position(), [this](QPointF p) { return CellAt(p); });
    if (!cells.isEmpty()) emit StrokeCells(cells);
    FStroke.End();
    emit StrokeEnded();
    return;
  }
  // A release far from the press ends a drag even when no move came first.
  if (FPress.Pressed()) (void)FPress.Move(anEvent->position());
  if (FMoving) {
    // With Space the press was never tracked; the middle button moves the
    // net only once its press is a drag.
    if (!FPress.Pressed() || FPress.Dragging()) MoveBy(PixelAt(anEvent->position()) - PixelAt(*FMoving));
    FMoving.reset();
    unsetCursor();
  }
  const auto click = FPress.Release(anEvent->position(), anEvent->button());
  if (!click) return;
  if (click->Button == Qt::RightButton) {
    emit MenuAsked(mapToGlobal(click->Point).toPoint());
    return;
  }
  if (const auto cell = CellAt(click->Point)) emit CellClicked(*cell, click->Modifiers);
}

void TNetView::mouseMoveEvent(QMouseEvent* anEvent) {
  if (FArea.Armed() && FPress.Pressed() && FPress.Move(anEvent->position())) {
    FPress.Cancel();
    emit AreaDragged(FArea.Start());
  }
  if (FArea.Active()) {
    if (const auto area = FArea.MoveTo(anEvent->position(), [this](QPointF p, int f) { return CellOnFace(p, f); }))
      emit AreaDragged(*area);
  } else if (FStroke.Active()) {
    const QList<TCellAddress> cells = FStroke.MoveTo(anEvent->position(), [this](QPointF p) { return CellAt(p); });
    if (!cells.isEmpty()) emit StrokeCells(cells);
  } else {
    const bool dragging = FPress.Pressed() && FPress.Move(anEvent->position()).has_value();
    if (FMoving && (dragging || FSpaceHeld || FPress.Dragging())) {
      setCursor(Qt::ClosedHandCursor);
      MoveBy(PixelAt(anEvent->position()) - PixelAt(*FMoving));
      FMoving = anEvent->position();
    }
    if (!FPress.Pressed() && !FMoving) Hover(CellAt(anEvent->position()));
  }
  QWidget::mouseMoveEvent(anEvent);
}

void TNetView::wheelEvent(QWheelEvent* anEvent) {
  ZoomAt(PixelAt(anEvent->position()), anEvent->angleDelta().y());
  anEvent->accept();
}

void TNetView::leaveEvent(QEvent* anEvent) {
  Hover(std::nullopt);
  QWidget::leaveEvent(anEvent);
}

bool TNetView::eventFilter(QObject* anObject, QEvent* anEvent) {
  const QEvent::Type type = anEvent->type();
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
    return QWidget::eventFilter(anObject, anEvent);
  auto* key = static_cast<QKeyEvent*>(anEvent);
  if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier) return false;
  if (type == QEvent::KeyRelease) {
    if (!FSpaceHeld) return false;
    if (key->isAutoRepeat()) return true;
    FSpaceHeld = false;
    const bool moved = FMovedWithSpace;
    FMovedWithSpace = false;
    if (!moved) emit SpaceTapped();
    return true;
  }
  // Only over the view, and not where Space is typed.
  if (!FSpaceHeld && (!isVisible() || !underMouse() || TypesSpace(QApplication::focusWidget()))) return false;
  if (type == QEvent::ShortcutOverride) {
    anEvent->accept();
    return true;
  }
  if (!key->isAutoRepeat() && !FSpaceHeld) {
    FSpaceHeld = true;
    FMovedWithSpace = false;
  }
  return true;
}

void TNetView::Hover(const std::optional<TCellAddress>& aCell) {
  if (aCell == FHighlight) return;
  SetHighlight(aCell);
  if (aCell)
    emit CellHovered(*aCell);
  else
    emit HoverCleared();
}

}  // namespace tevix
