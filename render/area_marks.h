#pragma once
// What the views draw over the cells besides the hover outlines: the
// selection, a rectangle of cells on one face, tinted and framed; and the
// pattern a paste would lay down, its live cells under the pointer, framed
// by its box. Drawn over a view only, never into the pictures the painter
// keeps or that are saved. The net view paints them with PaintNetMarks, the
// 3D view onto its face overlays with PaintFaceMarks (the cube of size 4)
// or in its cell shader (other sizes).

#include <QImage>
#include <QPainter>
#include <QRgb>

#include <optional>

#include "engine/geometry/face_area.h"
#include "render/readable_net.h"

namespace tevix {

// Neither is a layer colour of either palette, nor the outlines' magenta.
inline constexpr QRgb SelectionColour = 0xFF00E0FF;
inline constexpr QRgb PreviewColour = 0xFFFFB000;
// How much of the colour is laid over the cells: a tint over the selection,
// most of it over the live cells of a preview.
inline constexpr double SelectionTint = 0.25;
inline constexpr double PreviewTint = 0.8;

// The pattern a paste would lay down: its top-left cell on TopLeft, one
// pixel a cell (Format_Grayscale8, 255 live), at its whole size; the part
// beyond TopLeft's face is not drawn.
struct TPastePreview {
  TCellAddress TopLeft;
  QImage Cells;
  [[nodiscard]] TFaceArea Box() const {
    return {TopLeft.Face, TopLeft.Row, TopLeft.Column, Cells.height(), Cells.width()};
  }
};

struct TAreaMarks {
  std::optional<TFaceArea> Selection;
  std::optional<TPastePreview> Preview;
  [[nodiscard]] bool Empty() const { return !Selection && !Preview; }
  // Whether aFace has a mark on it.
  [[nodiscard]] bool On(int aFace) const {
    return (Selection && Selection->Face == aFace) || (Preview && Preview->TopLeft.Face == aFace);
  }
};

// The marks on face aFace of a cube of aSize, on its face picture of
// aFaceSide pixels (a transparent overlay of it, or a copy).
void PaintFaceMarks(QPainter& aPainter, int aSize, int aFaceSide, int aFace, const TAreaMarks& aMarks);

// The marks on a net placed by aGeometry.
void PaintNetMarks(QPainter& aPainter, const TNetGeometry& aGeometry, const TAreaMarks& aMarks);

}  // namespace tevix
