#pragma once
// The picture of one cell, the digits and the scratch images the cube
// painter composes its faces from. Internal to the painting library.

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRectF>
#include <QRgb>

#include "render/palette.h"
#include "engine/geometry/rect.h"

namespace tevix {

inline constexpr int CellDigitSize = 21;
inline constexpr int PanelDigitSize = 27;
inline constexpr int FaceDigitSize = 33;
// Digits of panels and faces take the canvas's initial fill colour.
inline constexpr QRgb PlainTextColour = 0xFFFFFFFF;

// The cell picture's colours besides the layers' are palette.h's
// CellBackgroundColour, FrameColour and RingColour.

// For the cell picture without disc, or without digit.
inline constexpr int NoDisc = -1;
inline constexpr int NoDigit = -1;

// A transparent square image of aSide pixels.
[[nodiscard]] QImage MakeScratch(int aSide);
// The decimal digit in Arial of aPixelSize, centred in (0, 0, aWidth, aHeight).
void WriteDigit(QPainter& aPainter, int aDigit, int aPixelSize, QRgb aColour, int aWidth, int aHeight);
[[nodiscard]] inline QPoint QuarterOrigin(int anIndex, int aSide) {
  return {aSide * (anIndex % 2), aSide * (anIndex / 2)};
}

// The cell picture of TCubePainter::PaintCellOn, from the values it takes of
// the cell: a state value 0 to 3 (or NoDisc) and the digit to write (or
// NoDigit).
void PaintCellPicture(QImage& aCanvas, const TRect& aBounds, bool aClear, int aState, int aDigit,
                      TPalette aPalette);
// The same with the disc in aDisc inside a ring of aRingWidth centred on its
// edge (none for an empty aDisc), as the grid painter's cells have it.
void PaintCellPicture(QImage& aCanvas, const TRect& aBounds, bool aClear, int aState, int aDigit,
                      TPalette aPalette, const QRectF& aDisc, qreal aRingWidth);

}  // namespace tevix
