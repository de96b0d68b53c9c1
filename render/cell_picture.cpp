#include "render/cell_picture.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QRect>
#include <QRectF>
#include <QString>

namespace tevix {

namespace {

constexpr qreal RingWidth = 8.0;
constexpr int DiscInset = 50;

}  // namespace

QImage MakeScratch(int aSide) {
  QImage scratch(aSide, aSide, QImage::Format_ARGB32_Premultiplied);
  scratch.fill(Qt::transparent);
  return scratch;
}

void WriteDigit(QPainter& aPainter, int aDigit, int aPixelSize, QRgb aColour, int aWidth, int aHeight) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(aPixelSize);
  aPainter.setFont(font);
  aPainter.setPen(QColor::fromRgba(aColour));
  aPainter.drawText(QRectF(0, 0, aWidth, aHeight), Qt::AlignCenter, QString::number(aDigit));
}

void PaintCellPicture(QImage& aCanvas, const TRect& aBounds, bool aClear, int aState, int aDigit,
                      TPalette aPalette) {
  // The disc is inset from the canvas origin, whatever the Left and Top of
  // aBounds; in cells under 101 pixels it would be empty or inverted, and
  // nothing is drawn for it.
  PaintCellPicture(aCanvas, aBounds, aClear, aState, aDigit, aPalette,
                   QRectF(DiscInset, DiscInset, aBounds.Width() - 2 * DiscInset, aBounds.Height() - 2 * DiscInset),
                   RingWidth);
}

void PaintCellPicture(QImage& aCanvas, const TRect& aBounds, bool aClear, int aState, int aDigit,
                      TPalette aPalette, const QRectF& aDisc, qreal aRingWidth) {
  const int w = aBounds.Width();
  const int h = aBounds.Height();
  if (aClear) aCanvas.fill(QColor::fromRgba(CellBackgroundColour));
  QPainter painter(&aCanvas);
  if (aClear && w > 0 && h > 0) {
    // The frame is the one-pixel border of the pixel area aBounds covers:
    // columns Left and Right - 1, rows Top and Bottom - 1, so that on the
    // cell scratch its right and bottom lines end at the scratch's edge.
    // Drawn aliased it lands whole on those pixels instead of smearing
    // half-grey over two; an aliased outline of a QRect covers one pixel more
    // than the rectangle's size.
    painter.setPen(QPen(QColor::fromRgba(FrameColour), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(aBounds.Left, aBounds.Top, w - 1, h - 1));
  }
  if (aState == NoDisc) return;
  painter.setRenderHint(QPainter::Antialiasing);

  const TCellColours colours = DiscColoursOf(aPalette, aState);
  if (aDisc.width() > 0 && aDisc.height() > 0) {
    // The fill covers the inner half of the ring's stroke.
    painter.setPen(QPen(QColor::fromRgba(RingColour), aRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(aDisc);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(colours.Disc));
    painter.drawEllipse(aDisc);
  }
  if (aDigit != NoDigit) WriteDigit(painter, aDigit, CellDigitSize, colours.Text, w, h);
}

}  // namespace tevix
