#pragma once
// The cross net painted readable at any size. The net painter draws the
// discs with a fixed inset, so below faces of about 400 pixels they vanish.
// This paints each face at the size of the window's face bitmaps
// (FacePictureSize, where the cell pictures hold), keeps those six pictures
// so the painter redraws only the cells that changed, and scales each
// smoothly down to the face side asked for. From that size up it is the net
// painter's own picture.
//
// The geometry places the net of a cube of any size in a view: its
// top-left, the face side and the rectangle of every cell, from the cube
// geometry's net layout and cell squares (at size 4 where the net picking of
// TCubeLife::MouseToCell finds them for bounds (0, 0, 4a, 3a)). A zoomed net
// is one with a larger face side and its origin moved, off the view if need
// be; the grid painter paints any part of it.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <optional>

#include "engine/geometry/cube_geometry.h"
#include "engine/cube/cube_life.h"
#include "render/cube_painter.h"
#include "engine/geometry/rect.h"

namespace tevix {

// Face pictures below this are painted at it and scaled down.
inline constexpr int ReadableFaceSide = FacePictureSize;
// Beyond this a picture would take gigabytes.
inline constexpr int MaxSide = 16384;
// Below this a readable cell of the cube of size 4 shows little but a blur.
inline constexpr int MinNetCellSize = 8;

struct TNetGeometry {
  QPoint Origin;     // top-left of the net's 4a x 3a rectangle
  int FaceSide = 0;  // a
  int CubeSize = DefaultCubeSize;

  // The largest net of a cube of aCubeSize centred in a view of aSize: its
  // face side a multiple of the cube size, so that cells are whole pixels
  // (at size 4 that is every net), or where not even one pixel a cell fits,
  // the largest even side, at least 4, whose cells share the pixels out (see
  // CellAlong). FaceSide 0 when none fits.
  [[nodiscard]] static TNetGeometry Centred(QSize aSize, int aCubeSize = DefaultCubeSize);
  [[nodiscard]] QSize Size() const { return {4 * FaceSide, 3 * FaceSide}; }
  // The picking bounds of the net picture, at its own origin.
  [[nodiscard]] TRect PictureBounds() const { return {0, 0, 4 * FaceSide, 3 * FaceSide}; }
  // Where a cell lies in the view.
  [[nodiscard]] QRect CellRect(const TCellAddress& aCell) const;
  // The same for the cell tree's address of a cell of the cube of size 4.
  [[nodiscard]] QRect CellRect(int aFace, int aPanel, int aCell) const {
    return CellRect(AddressOfCell(aFace, aPanel, aCell));
  }
  // The cell under a point of the view; none beside the net's faces.
  [[nodiscard]] std::optional<TCellAddress> CellAt(QPoint aPoint) const;
};

class TReadableNet {
 public:
  // The painter must outlive this; its palette and backgrounds apply.
  explicit TReadableNet(TCubePainter& aPainter) : FPainter(aPainter) {}

  // The net with faces aFaceSide pixels across, in a picture of 4a x 3a
  // whose squares without a face are transparent. A null picture for a
  // side below 1. Throws EBitmapLoadError as the painter does.
  [[nodiscard]] QImage Picture(int aFaceSide);

 private:
  TCubePainter& FPainter;
  std::array<QImage, FaceCountOfCube> FFaces;
};

}  // namespace tevix
