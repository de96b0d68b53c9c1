#pragma once
// Pictures of a cube of any size from its grid: a face picture of any side,
// or the cross net, whole or any part of it at any zoom, as TNetGeometry
// places it. Every cell is painted where the cube geometry puts it
// (CellSpan, CellAlong), so the cell a pixel shows is the cell that picking
// finds there, at every size:
// - cells of DiscCellSide pixels or more have the look of the cube of size
//   4: black, a grey frame, a disc in the layer's colour inside a dark ring
//   (as in a cell of 128 pixels, but never under 14 pixels across, or half
//   the cell);
// - smaller cells are squares of the disc colour with a grid line along
//   their top and left, which fades into the square as cells shrink and is
//   gone from 3 pixels down;
// - cells under a pixel: each pixel shows the one cell picking finds there
//   (nearest sampling, never a blend of cells).
// Pixels that belong to no cell (beside the net's faces, or left over at a
// panel's edge) keep what the canvas held. The painter writes 32-bit pixels
// (Format_ARGB32_Premultiplied, ARGB32 or RGB32, every pixel opaque) and
// paints nothing into a canvas of another format.
//
// It runs along the bit planes a row at a time, copying from one picture of
// a cell per state, made once per cell side and palette: the six faces of a
// cube of size 256 at 512 pixels each take a few milliseconds.

#include <QImage>
#include <QPoint>

#include <array>

#include "engine/grid/cube_grid.h"
#include "render/palette.h"
#include "render/readable_net.h"

namespace tevix {

// From this cell side up, cells show discs.
inline constexpr int DiscCellSide = 16;
// Below DiscCellSide the grid lines fade; at this side and below they are gone.
inline constexpr int LastCellSideWithoutLines = 3;
// The disc of the cube of size 4's cells of 128 pixels: 27 across, its
// centre at 63.5, in a ring of 8; never under 14 pixels across, or half the
// cell.
inline constexpr double LookCellSide = 128;
inline constexpr double LookDisc = 27;
inline constexpr double LookDiscCentre = 50 + LookDisc / 2;
inline constexpr double LookRing = 8;
inline constexpr double SmallestDisc = 14;

class TGridPainter {
 public:
  explicit TGridPainter(TPalette aPalette = TPalette::Standard) : FPalette(aPalette) {}

  [[nodiscard]] TPalette Palette() const { return FPalette; }
  void SetPalette(TPalette aPalette);

  // Face aFace of aGrid as a face picture of aFaceSide pixels whose top-left
  // lies at anAt on aCanvas (anywhere, off the canvas too: only the
  // canvas's own pixels are painted).
  void PaintFace(const TCubeGrid& aGrid, int aFace, int aFaceSide, QImage& aCanvas, QPoint anAt = {});
  // The net placed by aGeometry in a view, onto a canvas that shows the
  // view from view point aViewOrigin on (its pixel (0, 0)): the whole net,
  // or the part of a zoomed one the view shows. Nothing for a geometry of
  // another cube size than the grid's.
  void PaintNet(const TCubeGrid& aGrid, const TNetGeometry& aGeometry, QImage& aCanvas, QPoint aViewOrigin = {});

  // The picture of a cell of aSide pixels (0: a cell under a pixel, shown
  // as one) whose state value is aState (green + 2 red).
  [[nodiscard]] const QImage& CellPicture(int aSide, int aState);

 private:
  const std::array<QImage, 4>& Cells(int aSide);

  TPalette FPalette;
  int FSide = -1;  // of the pictures held
  std::array<QImage, 4> FCells;
};

}  // namespace tevix
