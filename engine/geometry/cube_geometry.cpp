#include "engine/geometry/cube_geometry.h"

#include <algorithm>

namespace tevix {

namespace {

constexpr TVec3 Minus(TVec3 a, TVec3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
constexpr int Dot(TVec3 a, TVec3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
constexpr TVec3 Cross(TVec3 a, TVec3 b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

// A point of the cube's surface in the face grid of aFace: column and row,
// when the point lies on that face.
std::optional<TFaceCell> OnFace(int aSize, int aFace, TVec3 aPoint) {
  const TFaceFrame& frame = FaceFrames[static_cast<std::size_t>(aFace)];
  const TVec3 d = Minus(aPoint, {frame.O.X * aSize, frame.O.Y * aSize, frame.O.Z * aSize});
  if (Dot(d, Cross(frame.U, frame.V)) != 0) return std::nullopt;
  const int column = Dot(d, frame.U);
  const int row = Dot(d, frame.V);
  if (column < 0 || column > aSize || row < 0 || row > aSize) return std::nullopt;
  return TFaceCell{row, column};
}

}  // namespace

std::optional<TCellAddress> CellAcross(int aSize, int aFace, int aRow, int aColumn) {
  const bool rowOut = aRow == -1 || aRow == aSize;
  const bool columnOut = aColumn == -1 || aColumn == aSize;
  const bool rowIn = aRow >= 0 && aRow < aSize;
  const bool columnIn = aColumn >= 0 && aColumn < aSize;
  if (aFace < 0 || aFace >= FaceCountOfCube || !((rowOut && columnIn) || (columnOut && rowIn)))
    return std::nullopt;
  // The ends of the edge stretch the cell outside would share with the face.
  TVec3 a{};
  TVec3 b{};
  if (rowOut) {
    const int row = aRow < 0 ? 0 : aSize;
    a = CornerPoint(aSize, aFace, row, aColumn);
    b = CornerPoint(aSize, aFace, row, aColumn + 1);
  } else {
    const int column = aColumn < 0 ? 0 : aSize;
    a = CornerPoint(aSize, aFace, aRow, column);
    b = CornerPoint(aSize, aFace, aRow + 1, column);
  }
  for (int g = 0; g < FaceCountOfCube; ++g) {
    if (g == aFace) continue;
    const auto p = OnFace(aSize, g, a);
    const auto q = OnFace(aSize, g, b);
    if (!p || !q) continue;
    // The stretch runs along an edge of face g; the cell lies inside it.
    if (p->Row == q->Row)
      return TCellAddress{g, p->Row == 0 ? 0 : aSize - 1, std::min(p->Column, q->Column)};
    return TCellAddress{g, std::min(p->Row, q->Row), p->Column == 0 ? 0 : aSize - 1};
  }
  return std::nullopt;
}

TNeighbours NeighboursOf(int aSize, const TCellAddress& aCell) {
  TNeighbours result;
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc) {
      if (dr == 0 && dc == 0) continue;
      const TCellAddress at{aCell.Face, aCell.Row + dr, aCell.Column + dc};
      std::optional<TCellAddress> cell;
      if (IsInCube(aSize, at))
        cell = at;
      else
        cell = CellAcross(aSize, at.Face, at.Row, at.Column);
      if (cell) result.Cells[static_cast<std::size_t>(result.Count++)] = *cell;
    }
  return result;
}

}  // namespace tevix
