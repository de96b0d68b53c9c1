#include "bench/baseline/baseline_painter.h"

#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <cstddef>

namespace tevix {

namespace {

// The cell, frame and ring colours are the palette's (palette.h).
// Digits of panels and faces take the canvas's initial fill colour.
constexpr QRgb PlainTextColour = 0xFFFFFFFF;

constexpr qreal RingWidth = 8.0;
constexpr int DiscInset = 50;
constexpr int CellDigitSize = 21;
constexpr int PanelDigitSize = 27;
constexpr int FaceDigitSize = 33;

struct TDiscColours {
  QRgb Disc;
  QRgb Text;
};
// Indexed by the cell state value Alive + 2 * Red.
constexpr std::array<TDiscColours, 4> DiscColours{{
    {0xFF252525, 0xFFFFFFFF},  // neither
    {0xFF00FF00, 0xFF000000},  // Alive
    {0xFFFF0000, 0xFFFFFFFF},  // Red
    {0xFFFFFF00, 0xFF000000},  // both
}};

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

QPoint QuarterOrigin(int anIndex, int aSide) { return {aSide * (anIndex % 2), aSide * (anIndex / 2)}; }

}  // namespace

TBaselinePainter::TBaselinePainter(TCubeLife& aCube) : FCube(aCube) {}

void TBaselinePainter::PaintCellOn(const TCubeCell& aCell, QImage& aCanvas, const TRect& aBounds, bool aClear) {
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
  painter.setRenderHint(QPainter::Antialiasing);

  const TDiscColours colours = DiscColours[static_cast<std::size_t>(aCell.State())];
  // The disc is inset from the canvas origin, whatever the Left and Top of
  // aBounds; in cells under 101 pixels it would be empty or inverted, and
  // nothing is drawn for it.
  const QRectF disc(DiscInset, DiscInset, w - 2 * DiscInset, h - 2 * DiscInset);
  if (disc.width() > 0 && disc.height() > 0) {
    // The fill covers the inner half of the ring's stroke.
    painter.setPen(QPen(QColor::fromRgba(RingColour), RingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(disc);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(colours.Disc));
    painter.drawEllipse(disc);
  }
  if (aCell.ShowNumbers()) WriteDigit(painter, aCell.Cell(), CellDigitSize, colours.Text, w, h);
}

void TBaselinePainter::PaintPanelOn(const TCubePanel& aPanel, QImage& aCanvas, const TRect& aBounds) {
  const int s = aBounds.Width() / 2;
  if (s <= 0 || aCanvas.isNull()) return;
  QImage scratch = MakeScratch(s);
  bool clear = true;
  const TBackground& background = KeepBackground(aPanel);

  QPainter painter(&aCanvas);
  if (!background.Plain.isNull()) {
    const QImage& image = aPanel.Face() == 2 || aPanel.Face() == 4 ? background.Turned : background.Plain;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(aBounds.Left, aBounds.Top, aBounds.Width(), aBounds.Height()), image,
                      QRectF(image.rect()));
    clear = false;
  }
  // Without a clear each cell draws over the last one's disc at the same
  // place, and the scratch's transparent rest lets the background through.
  const TRect cellBounds{1, 1, s, s};
  for (int i = 0; i < CellsPerPanel; ++i) {
    PaintCellOn(*aPanel.GetCell(i), scratch, cellBounds, clear);
    painter.drawImage(QuarterOrigin(i, s), scratch);
  }
  if (aPanel.ShowNumbers()) {
    painter.setRenderHint(QPainter::Antialiasing);
    WriteDigit(painter, aPanel.Panel(), PanelDigitSize, PlainTextColour, aBounds.Width(), aBounds.Height());
  }
}

void TBaselinePainter::PaintFaceOn(int aFace, QImage& aCanvas, const TRect& aBounds) {
  const TCubeFace* face = FCube.GetFace(aFace);
  const int p = aBounds.Width() / 2;
  if (face == nullptr || aCanvas.isNull() || p <= 0) return;
  QImage scratch = MakeScratch(p);
  QPainter painter(&aCanvas);
  const TRect panelBounds{0, 0, p, p};
  for (int j = 0; j < PanelsPerFace; ++j) {
    PaintPanelOn(*face->GetPanel(j), scratch, panelBounds);
    painter.drawImage(QuarterOrigin(j, p), scratch);
  }
  if (face->ShowNumbers()) {
    painter.setRenderHint(QPainter::Antialiasing);
    WriteDigit(painter, aFace, FaceDigitSize, PlainTextColour, aBounds.Width(), aBounds.Height());
  }
}

void TBaselinePainter::PaintOn(QImage* aCanvas, const TRect& aBounds) {
  if (aCanvas == nullptr || aCanvas->isNull() || aBounds.Width() <= 0 || aBounds.Height() <= 0) return;
  const int a = NarrowToNet(aBounds).Width() / 4;
  if (a <= 0) return;
  QImage scratch = MakeScratch(a);
  QPainter painter(aCanvas);
  const TRect faceBounds{0, 0, a, a};
  for (int k = 0; k < FaceCountOfCube; ++k) {
    PaintFaceOn(k, scratch, faceBounds);
    const TNetPosition at = NetPositions[static_cast<std::size_t>(k)];
    painter.drawImage(QPoint(at.Column * a, at.Row * a), scratch);
  }
}

bool TBaselinePainter::HasBackground(int aFace, int aPanel) const {
  if (aFace < 0 || aFace >= FaceCountOfCube || aPanel < 0 || aPanel >= PanelsPerFace) return false;
  return !FBackgrounds[static_cast<std::size_t>(aFace * PanelsPerFace + aPanel)].Plain.isNull();
}

// Loads the panel's pair when the name chain names an existing file and the
// pair is empty; releases it when the name no longer denotes one. A loaded
// pair is never re-read, so a changed file shows only after a release.
//
// A file that exists but cannot be decoded throws EBitmapLoadError once. The
// painter then remembers it by name, size and modification time and treats
// it as absent (no background, no throw) until it changes or a paint finds it
// gone: the animation repaints 20 times a second, and its caller can report
// the failure once and keep painting.
const TBaselinePainter::TBackground& TBaselinePainter::KeepBackground(const TCubePanel& aPanel) {
  TBackground& background = FBackgrounds[static_cast<std::size_t>(aPanel.Face() * PanelsPerFace + aPanel.Panel())];
  const std::string name = aPanel.GetBackgroundName();
  const QString file = QString::fromStdString(name);
  const bool exists = FileExists(file);
  if (!exists) {
    background = {};
    if (FFailedFile && FFailedFile->Name == file) FFailedFile.reset();
    return background;
  }
  if (!background.Plain.isNull() && !background.Turned.isNull()) return background;

  const QFileInfo info(file);
  if (FFailedFile && FFailedFile->Name == file && FFailedFile->Size == info.size() &&
      FFailedFile->Modified == info.lastModified())
    return background;
  QImage plain;
  if (!plain.load(file)) {
    FFailedFile = TFailedFile{file, info.size(), info.lastModified()};
    throw EBitmapLoadError(name);
  }
  FFailedFile.reset();
  plain = std::move(plain).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage turned = plain.transformed(QTransform().rotate(90));
  background = {std::move(plain), std::move(turned)};
  return background;
}

}  // namespace tevix
