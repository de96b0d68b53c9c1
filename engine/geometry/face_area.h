#pragma once
// A rectangle of cells on one face: what a selection covers, or the box of
// a pattern laid on a face. Rows Row to Row + Height - 1 and columns Column
// to Column + Width - 1 of face Face; an area never runs across an edge onto
// another face.

#include <algorithm>

#include "engine/geometry/cube_geometry.h"

namespace tevix {

struct TFaceArea {
  int Face = 0;
  int Row = 0;
  int Column = 0;
  int Height = 0;
  int Width = 0;

  [[nodiscard]] constexpr bool Empty() const { return Height <= 0 || Width <= 0; }
  [[nodiscard]] constexpr bool Contains(const TCellAddress& aCell) const {
    return aCell.Face == Face && aCell.Row >= Row && aCell.Row < Row + Height && aCell.Column >= Column &&
           aCell.Column < Column + Width;
  }
  friend constexpr bool operator==(const TFaceArea&, const TFaceArea&) = default;
};

// The area with aCorner and anOpposite at two of its corners, in either
// order, on aCorner's face (anOpposite's face is not looked at).
[[nodiscard]] constexpr TFaceArea AreaBetween(const TCellAddress& aCorner, const TCellAddress& anOpposite) {
  const int top = std::min(aCorner.Row, anOpposite.Row);
  const int left = std::min(aCorner.Column, anOpposite.Column);
  return {aCorner.Face, top, left, std::max(aCorner.Row, anOpposite.Row) - top + 1,
          std::max(aCorner.Column, anOpposite.Column) - left + 1};
}

// The part of anArea that lies on its face of a cube of aSize; empty when
// none does.
[[nodiscard]] constexpr TFaceArea ClippedArea(const TFaceArea& anArea, int aSize) {
  const int top = std::max(anArea.Row, 0);
  const int left = std::max(anArea.Column, 0);
  const int bottom = std::min(anArea.Row + anArea.Height, aSize);
  const int right = std::min(anArea.Column + anArea.Width, aSize);
  if (anArea.Face < 0 || anArea.Face >= FaceCountOfCube || bottom <= top || right <= left)
    return {anArea.Face, top, left, 0, 0};
  return {anArea.Face, top, left, bottom - top, right - left};
}

}  // namespace tevix
