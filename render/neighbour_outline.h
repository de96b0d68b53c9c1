#pragma once
// Outlines of a cell and its neighbours (7 or 8, across the cube's edges),
// drawn over a view and never into the pictures the painter keeps or that
// are saved. The net view paints them with PaintNeighbourOutlines; the 3D
// view gets the rectangles on the face pictures and draws them itself.

#include <QPainter>
#include <QRect>

#include <vector>

#include "engine/geometry/cube_geometry.h"
#include "render/readable_net.h"

namespace tevix {

// The cell first, then its neighbours (NeighboursOf) in a cube of aSize.
[[nodiscard]] std::vector<TCellAddress> Neighbourhood(int aSize, const TCellAddress& aCell);

// One outlined cell on a face picture of aFaceSide pixels (FacePictureSize
// in the window), at the squares the face painter paints the cells in.
struct TFaceOutline {
  int Face = 0;
  QRect Rect;
  bool Centre = false;  // the cell itself rather than a neighbour
};
[[nodiscard]] std::vector<TFaceOutline> NeighbourFaceOutlines(int aSize, const TCellAddress& aCell, int aFaceSide);

// Paints the outlines that lie on face aFace, in the face picture's
// coordinates: onto a transparent overlay of the face, or over a copy of it.
void PaintFaceOutlines(QPainter& aPainter, int aFace, const std::vector<TFaceOutline>& anOutlines);

// Outlines aCell and its neighbours on a net placed by aGeometry.
void PaintNeighbourOutlines(QPainter& aPainter, const TNetGeometry& aGeometry, const TCellAddress& aCell);

}  // namespace tevix
