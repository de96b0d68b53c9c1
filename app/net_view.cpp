/*
 * Shows the unfolded cube and turns mouse input on it into signals for the window. The painted net
 * is cached as one picture for the current face size: Refresh clears and repaints it, while
 * NetPicture repaints it lazily after a resize. NetGeometry puts the net below the optional note,
 * and painting and picking both use it, so the cell drawn under the mouse is the cell reported.
 * Presses go through FPress, which decides on release whether there was a click; hover changes
 * drive both the outlines and the hover signals.
 */
#include "net_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "neighbour_outline.h"

namespace tevix {

// FPress is given the platform's start-drag distance as its threshold.
TNetView::TNetView(TCubePainter& aPainter, QColor aBackground, QWidget* aParent)
    : QWidget(aParent),
      FNet(aPainter),
      FBackground(aBackground),
      FPress(QApplication::startDragDistance()) {
  setMouseTracking(true);
  // Opaque painting is allowed because paintEvent first fills the whole rectangle with the
  // background.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(64, 48);
}

void TNetView::Refresh() {
  FPicture = {};
  // A side of zero or less, as in a view too small for the net, leaves the picture null, so
  // nothing is drawn; painter errors propagate from here, unlike in NetPicture.
  const int side = NetGeometry().FaceSide;
  if (side > 0) FPicture = FNet.Picture(side);
  update();
}

void TNetView::SetHighlight(const std::optional<TCellAddress>& aCell) {
  if (aCell == FHighlight) return;
  FHighlight = aCell;
  update();
}

void TNetView::SetNote(const QString& aNote) {
  FNote = aNote;
  update();
}

// The note band is one line of text plus 8 pixels, so a font height of 16 gives 24; with no note
// the net gets the full height.
int TNetView::NoteHeight() const { return FNote.isEmpty() ? 0 : fontMetrics().height() + 8; }

TNetGeometry TNetView::NetGeometry() const {
  const int note = NoteHeight();
  // The net is centred in the area below the note and then moved down by the note's height: in a
  // 400x300 view with a 24-pixel note it is centred in 400x276 and its origin is lowered by 24.
  TNetGeometry geometry = TNetGeometry::Centred(size() - QSize(0, note));
  geometry.Origin.ry() += note;
  return geometry;
}

const QImage& TNetView::NetPicture() {
  const int side = NetGeometry().FaceSide;
  // Four faces span the picture's width, so a face side of 50 needs a picture 200 pixels wide; any
  // other width, including a null picture, is repainted.
  if (side > 0 && FPicture.width() != 4 * side) {
    // Painting errors were reported by the window's Refresh; a paint event
    // shows what can be painted and reports nothing.
    try {
      FPicture = FNet.Picture(side);
    } catch (const EBitmapLoadError&) {
      FPicture = {};
    }
  }
  return FPicture;
}

QImage TNetView::Picture() {
  // Painted off screen at the widget's size, with the same background and origin as on screen.
  QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
  picture.fill(FBackground);
  QPainter painter(&picture);
  painter.drawImage(NetGeometry().Origin, NetPicture());
  return picture;
}

void TNetView::paintEvent(QPaintEvent* /*anEvent*/) {
  QPainter painter(this);
  painter.fillRect(rect(), FBackground);
  const TNetGeometry geometry = NetGeometry();
  painter.drawImage(geometry.Origin, NetPicture());
  if (FHighlight) PaintNeighbourOutlines(painter, geometry, *FHighlight);
  if (!FNote.isEmpty()) {
    painter.setPen(NoteColour);
    painter.drawText(QRect(8, 4, width() - 16, NoteHeight() - 4), Qt::AlignTop | Qt::AlignLeft | Qt::TextSingleLine,
                     FNote);
  }
}

void TNetView::mousePressEvent(QMouseEvent* anEvent) {
  FPress.Press(anEvent->position(), anEvent->button(), anEvent->modifiers());
  anEvent->accept();
}

void TNetView::mouseReleaseEvent(QMouseEvent* anEvent) {
  // A release far from the press ends a drag even when no move came first.
  if (FPress.Pressed()) (void)FPress.Move(anEvent->position());
  // Only a press that FPress judges a click goes on: a right click asks for the menu at the global
  // point, and any other click reports the cell under the click point, if there is one.
  const auto click = FPress.Release(anEvent->position(), anEvent->button());
  anEvent->accept();
  if (!click) return;
  if (click->Button == Qt::RightButton) {
    emit MenuAsked(mapToGlobal(click->Point).toPoint());
    return;
  }
  if (const auto cell = NetGeometry().CellAt(click->Point.toPoint())) emit CellClicked(*cell, click->Modifiers);
}

void TNetView::mouseMoveEvent(QMouseEvent* anEvent) {
  (void)FPress.Move(anEvent->position());
  // Hover emits signals only when the cell under the mouse changes.
  Hover(NetGeometry().CellAt(anEvent->position().toPoint()));
  QWidget::mouseMoveEvent(anEvent);
}

void TNetView::leaveEvent(QEvent* anEvent) {
  // Leaving the widget clears the outline and emits HoverCleared, unless nothing was highlighted.
  Hover(std::nullopt);
  QWidget::leaveEvent(anEvent);
}

void TNetView::Hover(const std::optional<TCellAddress>& aCell) {
  // A highlight that the window set through SetHighlight counts as a match too, so moving onto
  // that same cell emits nothing.
  if (aCell == FHighlight) return;
  SetHighlight(aCell);
  if (aCell)
    emit CellHovered(*aCell);
  else
    emit HoverCleared();
}

}  // namespace tevix
